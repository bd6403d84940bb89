// Which material the reading exercise reads: SetResourceFile and a fresh start of the forms, only on a change.
#include "CMaterialSwitch.h"

#include <QApplication>
#include <QLibrary>
#include <QScreen>
#include <optional>

#include "CJournal.h"
#include "CMaterialChecks.h"
#include "CMaterialText.h"
#include "CMaterialTrial.h"
#include "CModuleLibrary.h"
#include "CPanelValues.h"
#include "RESDATFILE.h"

namespace {

// Points the exercise module at a chosen material and restarts its forms when the file or its text
// differs from what the module last read. Use compares the wanted path and checksum with the
// remembered ones, checks the material, hands over the path and carries the panel's values across
// the restart. FitLevels and KeepLevelOfMaterial then adjust the panel's level to the material in
// use; they rely on the state that Use or ModuleReadsShipped leaves, so they belong after one of
// these.
std::optional<std::string> MaterialTextOf(const QString& containerPath) {
  const RESDATFILE container(containerPath.toStdString());
  std::vector<char> bytes;
  if (container.Status() != 0 || !container.ReadEntry(container.FindEntry(kMaterialEntry), bytes)) return {};
  return std::string(bytes.begin(), bytes.end());
}

// An empty result means the text could not be read; Use relies on this to refuse a material.
QString TextChecksum(const QString& containerPath) {
  const std::optional<std::string> text = MaterialTextOf(containerPath);
  return text ? MaterialChecksum(*text) : QString();
}

bool IsShipped(const QString& name) { return name.isEmpty() || name == CMaterialStore::ShippedName(); }

// The level control of the panel as the closing snapshot holds it: where the next training would start.
std::optional<int> SnapshotLevel(const QByteArray& props) {
  static const QByteArray key = "OrlantaEPoziom=";
  for (qsizetype at = props.indexOf(key); at >= 0; at = props.indexOf(key, at + 1)) {
    // The key must open the snapshot or follow a space or semicolon, so a longer name that merely
    // ends in it is passed over.
    if (at > 0 && props.at(at - 1) != ' ' && props.at(at - 1) != ';') continue;
    qsizetype end = at + key.size();
    while (end < props.size() && props.at(end) >= '0' && props.at(end) <= '9') ++end;
    bool number = false;
    // For "OrlantaEPoziom=12;" the key takes 15 characters and `end` stops at 17, so "12" gives
    // level 12. With no digits, or a zero, the search goes on to the next occurrence.
    const int level = props.mid(at + key.size(), end - at - key.size()).toInt(&number);
    if (number && level > 0) return level;
  }
  return std::nullopt;
}

}  // namespace

QString CMaterialSwitch::ModuleCodeName() { return QStringLiteral("Orlanta"); }

bool CMaterialSwitch::Serves(const CModuleLibrary& module) const { return module.CodeName() == ModuleCodeName(); }

CMaterialIdentity CMaterialSwitch::IdentityOf(const QString& name) const {
  const bool shipped = IsShipped(name);
  return {shipped ? CMaterialStore::ShippedName() : name,
          TextChecksum(shipped ? store_.ShippedPath() : store_.PathOf(name))};
}

void CMaterialSwitch::FitLevels(CModuleLibrary& module) const {
  // An empty path_ stands for the shipped container.
  const std::optional<std::string> text = MaterialTextOf(path_.isEmpty() ? store_.ShippedPath() : path_);
  if (!text) return;
  const int levels = int(ReadMaterialText(*text).model.levels.size());
  if (levels <= 0) return;
  const CPanelValues values = ReadPanelValues(module.Panel());
  CPanelValues fitted;
  // The level of the whole material and the level within a part, each with its up-down.
  for (const auto& [edit, upDown] : {std::pair{"OrlantaEPoziom", "OrlantaUDPoziom"},
                                     std::pair{"OrlantaEPoziomMaterial", "OrlantaUDPoziomMaterial"}}) {
    bool number = false;
    // toInt has to run first, as it sets `number`. With 4 levels a 7 becomes 4 and a 3 stays.
    if (values.value(edit).toInt(&number) > levels && number) {
      // The field and its up-down get the same number, so the two controls do not disagree.
      fitted.insert(edit, QString::number(levels));
      fitted.insert(upDown, QString::number(levels));
    }
  }
  if (!fitted.isEmpty()) ApplyPanelValues(module.Panel(), fitted);
}

QString CMaterialSwitch::Problem(const QString& name) const {
  if (IsShipped(name)) return {};
  // The name is checked before Exists, so no path outside the folder is probed.
  if (!store_.NameProblem(name).isEmpty() || !store_.Exists(name))
    return "Pliku materiału „" + name + "” nie ma.";
  const CLoadedMaterial loaded = CMaterialStore::Load(store_.PathOf(name));
  if (!loaded.error.isEmpty()) return loaded.error;
  if (const QString obstacle = CMaterialTrial::Obstacle(loaded.model); !obstacle.isEmpty())
    return "Materiał „" + name + "”: " + obstacle;
  QList<CFinding> problems;
  // Findings of other kinds do not keep the material from being used.
  for (const CFinding& finding : CheckMaterial(loaded.model))
    if (finding.kind == CFindingKind::Problem) problems << finding;
  if (problems.isEmpty()) return {};
  return "Materiał „" + name + "” ma błędy (" + QString::number(problems.size()) + "), np. " +
         FindingPlace(problems.front()) + ": " + problems.front().text;
}

// Expects the trainings oldest first and walks back from the newest. The closing snapshot wins
// over the recorded level; a training with neither is passed over for an older one, and 1 is the
// answer when none helps.
int CMaterialSwitch::LevelLeftOn(const QString& material, const QList<CTrainingRecord>& trainings) {
  for (auto it = trainings.crbegin(); it != trainings.crend(); ++it) {
    if (it->module != ModuleCodeName() || it->material != material) continue;
    if (const auto level = SnapshotLevel(it->props)) return *level;
    if (const auto level = it->LevelTo()) return *level;
  }
  return 1;
}

// Returns the level it set, or 0 when it left the panel alone. current_ must already name the
// material now in use, since the last training's material is compared with it.
int CMaterialSwitch::KeepLevelOfMaterial(CModuleLibrary& module, const QList<CTrainingRecord>& trainings) const {
  const CTrainingRecord* last = nullptr;
  for (const CTrainingRecord& training : trainings)
    if (training.module == ModuleCodeName()) last = &training;
  // Trainings from before materials were recorded name none; their level stands.
  if (!last || last->material.isEmpty() || last->material == current_.name) return 0;
  const int level = LevelLeftOn(current_.name, trainings);
  const QString text = QString::number(level);
  ApplyPanelValues(module.Panel(), {{"OrlantaEPoziom", text}, {"OrlantaUDPoziom", text}});
  return level;
}

// Records that the module started on its own container, so a later Use of the shipped material can
// compare checksums.
void CMaterialSwitch::ModuleReadsShipped() {
  path_.clear();
  current_ = IdentityOf({});
  known_ = true;
}

QString CMaterialSwitch::Use(CModuleLibrary& module, const QString& name) {
  const bool shipped = IsShipped(name);
  // The name comes from the journal, which another program may have written; it must not lead out of the folder.
  if (!shipped && !store_.NameProblem(name).isEmpty()) return "Nie można odczytać materiału „" + name + "”.";
  const QString path = shipped ? QString() : store_.PathOf(name);
  // The checksum comes from the file as it is now, so a material edited under the same name counts
  // as a change.
  const CMaterialIdentity wanted = IdentityOf(name);
  if (!shipped && wanted.checksum.isEmpty()) return "Nie można odczytać materiału „" + name + "”.";
  if (!shipped) {
    // A failed start would leave the exercise unavailable until the program restarts.
    const CLoadedMaterial loaded = CMaterialStore::Load(path);
    if (!loaded.error.isEmpty()) return loaded.error;
    if (const QString obstacle = CMaterialTrial::Obstacle(loaded.model); !obstacle.isEmpty())
      return "Materiał „" + name + "”: " + obstacle;
  }
  // The module read the shipped container at its first start; that needs no restart either.
  const bool same = path == path_ && (!known_ ? shipped : wanted.checksum == current_.checksum);
  // While known_ is unset there is no checksum to compare, and just the shipped material can count
  // as the same. An unavailable module gets a new start even for an unchanged material.
  if (same && module.IsAvailable()) {
    current_ = wanted;
    known_ = true;
    return {};
  }
  QLibrary library(module.FilePath());
  // resolve gives null when the module does not export the function, and nothing has been changed
  // by then.
  const auto setResourceFile = reinterpret_cast<int (*)(const char*)>(library.resolve("SetResourceFile"));
  if (!setResourceFile) return QStringLiteral("Ta wersja ćwiczenia czyta tylko materiał programu.");
  const QByteArray utf8 = path.toUtf8();
  // A null path selects the shipped container. On failure the forms keep running and the
  // remembered state stays, as neither has been touched yet.
  if (setResourceFile(path.isEmpty() ? nullptr : utf8.constData()) != 0)
    return "Ćwiczenie nie może otworzyć pliku " + path + ".";
  // The panel's choices live in the forms that start again.
  const CPanelValues kept = ReadPanelValues(module.Panel());
  // The new path must be set before this restart, and the panel's values go back in after
  // Initialize has built the forms anew.
  module.Finalize();
  module.Initialize(qobject_cast<QApplication*>(QCoreApplication::instance()), QGuiApplication::primaryScreen());
  ApplyPanelValues(module.Panel(), kept);
  // Recorded even if the start failed; the availability check above makes the next Use try again.
  path_ = path;
  current_ = wanted;
  known_ = true;
  return module.IsAvailable() ? QString() : "Ćwiczenie nie przeczytało materiału „" + current_.name + "”.";
}
