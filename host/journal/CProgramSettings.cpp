// The practice's and the therapist's names in the "program" group of the host's settings file.
#include "CProgramSettings.h"

#include <QSettings>

namespace {

// A line break pasted into a name would break the report's head line in two.
QString OneLine(const QString& text) { return text.simplified(); }

}  // namespace

CProgramSettings CProgramSettings::Load(const QString& settingsPath) {
  const QSettings file(settingsPath, QSettings::IniFormat);
  return {OneLine(file.value("program/practice").toString()), OneLine(file.value("program/therapist").toString()),
          file.value("backup/remind", true).toBool()};
}

bool CProgramSettings::Save(const QString& settingsPath) const {
  QSettings file(settingsPath, QSettings::IniFormat);
  file.setValue("program/practice", OneLine(practice));
  file.setValue("program/therapist", OneLine(therapist));
  file.setValue("backup/remind", backupReminder);
  file.sync();
  return file.status() == QSettings::NoError;
}
