// The program's own settings, set once under "Program → Ustawienia programu…" and kept in the host's settings file.
#pragma once

#include <QString>

struct CProgramSettings {
  QString practice;            // the practice's name, at the head of every report
  QString therapist;           // the therapist's name, on every report
  bool backupReminder = true;  // a word in the status bar when no backup was made for 30 days

  // The "program" group of the settings file (the reminder's switch beside the backup's own keys); empty names
  // when nothing was set.
  static CProgramSettings Load(const QString& settingsPath);
  // Each name as one line without blanks around it; false when the file could not be written.
  bool Save(const QString& settingsPath) const;

  bool operator==(const CProgramSettings&) const = default;
};
