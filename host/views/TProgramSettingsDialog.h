// "Program → Ustawienia programu…": what the program keeps for every patient, the names on the reports.
#pragma once

#include <QDialog>

#include "CProgramSettings.h"

class QCheckBox;
class QLineEdit;

class TProgramSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TProgramSettingsDialog(const CProgramSettings& settings, QWidget* parent = nullptr);

  CProgramSettings Settings() const;

  QLineEdit* PracticeEdit() const { return practice_; }
  QLineEdit* TherapistEdit() const { return therapist_; }
  QCheckBox* BackupReminder() const { return backupReminder_; }

 private:
  QLineEdit* practice_;
  QLineEdit* therapist_;
  QCheckBox* backupReminder_;
};
