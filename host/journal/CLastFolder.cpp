// The last folder per kind of file, in the "folders" keys of the host's settings file.
#include "CLastFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "CDataPaths.h"

namespace CLastFolder {

QString For(const char* kind) {
  const QString last =
      QSettings(CDataPaths::SettingsPath(), QSettings::IniFormat).value(QLatin1StringView(kind)).toString();
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void Remember(const char* kind, const QString& chosenFile) {
  if (chosenFile.isEmpty()) return;
  const QString folder = QFileInfo(chosenFile).absolutePath();
  QSettings settings(CDataPaths::SettingsPath(), QSettings::IniFormat);
  // Each write is synced to disk; the same folder again is not worth it.
  if (settings.value(QLatin1StringView(kind)).toString() != folder) settings.setValue(QLatin1StringView(kind), folder);
}

}  // namespace CLastFolder
