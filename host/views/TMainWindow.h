// The host's main window: exercises, patients, the training button, the last results and the progress.
#pragma once

#include <QMainWindow>

#include "CJournal.h"
#include "CModuleCatalog.h"
#include "CTrainingRunner.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TProgressView;
class TResultsView;

class TMainWindow : public QMainWindow {
  Q_OBJECT
 public:
  TMainWindow(CModuleCatalog& catalog, CJournal& journal, QWidget* parent = nullptr);

  // Tells the therapist what happened to the journal at start: a database that cannot be written, results
  // brought back from the recovery file.
  void ReportJournalAtStart();

  void SelectModule(const QString& codeName);
  void SelectPatient(qint64 patientId);
  void StartTraining();
  void OpenSettings();

  QTreeWidget* ModuleList() const { return modules_; }
  QListWidget* PatientList() const { return patients_; }
  QPushButton* SettingsButton() const { return settingsButton_; }
  QPushButton* StartButton() const { return startButton_; }
  QTabWidget* Tabs() const { return tabs_; }
  TResultsView* Results() const { return results_; }
  TProgressView* Progress() const { return progress_; }

 private:
  QWidget* BuildModuleBox();
  QWidget* BuildPatientBox();
  QWidget* BuildTrainingBox();
  void FillModules();
  void FillPatients(qint64 selectId);
  void AddPatient();
  void EditPatient();
  void OnSelectionChanged();
  void UpdateControls();
  void UpdateModuleInfo();
  void ShowProgress();
  void ShowRecord(const CTrainingRecord& record);
  void ReportOutcome(const CTrainingOutcome& outcome);
  void ShowJournalProblem();

  CModuleLibrary* CurrentModule() const;
  std::optional<CPatient> CurrentPatient() const;
  QString ModuleName(const QString& codeName) const;

  CModuleCatalog& catalog_;
  CJournal& journal_;
  QList<CPatient> patientList_;
  QLabel* journalWarning_;
  QTreeWidget* modules_;
  QLabel* moduleInfo_;
  QListWidget* patients_;
  QPushButton* editPatientButton_;
  QPushButton* settingsButton_;
  QPushButton* startButton_;
  QLabel* startHint_;
  QTabWidget* tabs_;
  TResultsView* results_;
  TProgressView* progress_;
};
