// A try-out of edited material through the module's optional SetResourceFile and a fresh start of its forms.
#include "CMaterialTrial.h"

#include <QApplication>
#include <QLibrary>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>

#include "CMaterialStore.h"
#include "CMaterialText.h"
#include "CModuleLibrary.h"
#include "CPanelValues.h"

namespace {

using SetResourceFileFunction = int (*)(const char*);

// The panel's level controls; the module copies them into its settings when a training starts.
CPanelValues LevelValues(int level) {
  const QString text = QString::number(level);
  return {{"OrlantaEPoziom", text}, {"OrlantaUDPoziom", text}};
}

void Restart(CModuleLibrary& module) {
  module.Finalize();
  module.Initialize(qobject_cast<QApplication*>(QCoreApplication::instance()), QGuiApplication::primaryScreen());
}

}  // namespace

QString CMaterialTrial::Obstacle(const CMaterialModel& model) {
  if (model.levels.isEmpty()) return QStringLiteral("Materiał nie ma jeszcze żadnego poziomu.");
  for (int level = 0; level < model.levels.size(); ++level)
    if (model.levels[level].sets.isEmpty())
      return "Poziom " + QString::number(level + 1) + " nie ma żadnego przykładu; dodaj go albo usuń poziom.";
  const CReadText read = ReadMaterialText(WriteMaterialText(model).text);
  if (!read.complete)
    return "Ćwiczenie przestałoby czytać materiał w wierszu " + QString::number(read.failedLine) +
           "; popraw przykłady wskazane w sprawdzeniu.";
  return {};
}

QString CMaterialTrial::Run(CModuleLibrary& module, const CMaterialStore& store, const CMaterialModel& model, int level,
                            const QString& restorePath) {
  // A failed start would leave the module unusable until the program restarts, so nothing unreadable is tried.
  if (const QString obstacle = Obstacle(model); !obstacle.isEmpty()) return obstacle;
  QLibrary library(module.FilePath());
  const auto setResourceFile = reinterpret_cast<SetResourceFileFunction>(library.resolve("SetResourceFile"));
  if (!setResourceFile)
    return QStringLiteral(
        "Ta wersja ćwiczenia czyta tylko materiał programu, więc nie można w niej wypróbować "
        "własnego materiału.");
  QTemporaryDir folder;
  if (!folder.isValid()) return QStringLiteral("Nie można utworzyć folderu tymczasowego.");
  const QString path = folder.filePath("wypróbuj.dat");
  if (const QString error = store.WriteContainer(model, path); !error.isEmpty()) return error;
  if (setResourceFile(path.toUtf8().constData()) != 0) return "Ćwiczenie nie może otworzyć pliku " + path + ".";

  // The panel's choices (the patient's, as the main window set them) live in the forms that start again.
  const CPanelValues kept = ReadPanelValues(module.Panel());
  Restart(module);
  QString error;
  if (module.IsAvailable()) {
    ApplyPanelValues(module.Panel(), kept);
    ApplyPanelValues(module.Panel(), LevelValues(std::clamp(level, 1, int(model.levels.size()))));
    module.SetCallback(nullptr);
    if (module.ShowExerForm(0, 0) != 0) error = QStringLiteral("Ćwiczenie nie dało się uruchomić.");
  } else {
    error = QStringLiteral("Ćwiczenie nie przeczytało materiału.");
  }
  setResourceFile(restorePath.isEmpty() ? nullptr : restorePath.toUtf8().constData());
  Restart(module);
  ApplyPanelValues(module.Panel(), kept);
  return error;
}
