// The host's main window: composes the exercise and patient groups, the training button, the results and the progress.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "CJournal.h"
#include "CJournalWatch.h"
#include "CModuleCatalog.h"
#include "CTrainingRunner.h"

class CBackupActions;
class CMaterialSwitch;
class CSettingsWriter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class TModuleBox;
class TPatientBox;
class TProgressView;
class TResultsView;

class TMainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // title, text, the label of the button that goes ahead → whether the therapist chose it; replaceable so tests
  // can answer.
  using CQuestion = std::function<bool(const QString& title, const QString& text, const QString& goAhead)>;

  TMainWindow(CModuleCatalog& catalog, CJournal& journal, QWidget* parent = nullptr);
  ~TMainWindow() override;

  // Tells the therapist what happened to the journal at start: a database that cannot be written, results
  // brought back from the recovery file.
  void ReportJournalAtStart();
  // The connection the start left to the background ended: reached, the patients and the rest are read from the
  // server and the status says so; else the window says the server is away, as at a start that waited for it.
  void JournalConnectEnded();

  void SelectModule(const QString& codeName);
  void SelectPatient(qint64 patientId);
  void StartTraining();
  // The system shuts down or the user logs out: a training on screen ends as broken off, the way closing its
  // window ends it, and its record is safe on this computer before the program ends.
  void EndForShutdown();
  // Results no file could take yet (a full disk) go to a file, and those in a file to the database: every few
  // seconds while any wait, and on every click or key.
  void RetryWaiting();
  // "1 wynik czeka na zapis", with the count's Polish form.
  static QString WaitingText(int count);
  QLabel* WaitingLabel() const { return waitingLabel_; }
  void OpenSettings();
  // Adds a patient after asking when the name is already taken; none when nothing was added.
  std::optional<qint64> AddPatientNamed(const QString& name, const QString& note);
  void ArchiveCurrentPatient();
  void DeleteCurrentPatient();
  void WriteNote(const CTrainingRecord& record, const QString& note);
  // Another computer may have changed the patients: their lists and the progress are read again, after the
  // server is reached again if it went away. Runs whenever the window is activated.
  void RefreshFromJournal();
  void ChooseDatabase();
  void ChooseProgramSettings();
  // "Program → Napraw dziennik…".
  void RepairJournal();
  void SetQuestion(CQuestion question) { question_ = std::move(question); }
  // title, text, whether it tells of a problem; replaceable so tests can read what the window says.
  void SetMessage(CJournalWatch::CMessage message) { message_ = std::move(message); }
  CJournalWatch& JournalWatch() const { return *journalWatch_; }
  // "Kopia zapasowa…", "Przywróć z kopii…" and the reminder.
  CBackupActions& Backups() const { return *backups_; }
  QLabel* JournalWarning() const { return journalWarning_; }
  // The text of the "O programie" box.
  static QString AboutText();

  TModuleBox* Modules() const { return modules_; }
  TPatientBox* Patients() const { return patients_; }
  QTreeWidget* ModuleList() const;
  QListView* PatientList() const;
  QLineEdit* PatientSearch() const;
  QCheckBox* ShowArchived() const;
  QPushButton* ArchiveButton() const;
  QPushButton* DeleteButton() const;
  QPushButton* SettingsButton() const { return settingsButton_; }
  QPushButton* StartButton() const { return startButton_; }
  QLabel* StartHint() const { return startHint_; }
  QTabWidget* Tabs() const { return tabs_; }
  TResultsView* Results() const { return results_; }
  // The progress tab is built when first shown, or when asked for here.
  TProgressView* Progress() const;
  // The material the reading exercise reads, switched before each training to the patient's.
  CMaterialSwitch& Materials() const { return *materials_; }

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildTrainingBox();
  // The usual size, smaller on a small screen, placed on the screen.
  void OpenWithinScreen();
  void BuildMenus();
  // The patient's own material under the start button, or that its file is gone; empty for the shipped one.
  QString MaterialHint(const CModuleLibrary& module, const CPatient& patient) const;
  void OnSelectionChanged();
  void RememberSelection() const;
  void RestoreSelection();
  void UpdateControls();
  // The modules whose start was left for after the first frame (CModuleCatalog::CStart::Later), started and
  // shown as they are.
  void StartModules();
  void UpdateModuleInfo();
  void BuildProgress();
  void ShowProgress();
  // waiting: still in the recovery file, so no note can be written to it yet.
  void ShowRecord(const CTrainingRecord& record, bool waiting);
  // In the status bar for a while; cleared sooner when another patient is chosen.
  void ShowStatus(const QString& text);
  void EditNote(const CTrainingRecord& record);
  void ReportOutcome(const CTrainingOutcome& outcome);
  bool AskAboutMaterial(CModuleLibrary& module, const CPatient& patient, CTrainingRunner& runner);
  void ShowJournalProblem();
  // The warning at the top for a journal that is only read; hidden for one that can be written.
  void ShowJournalState();

  CModuleLibrary* CurrentModule() const;
  std::optional<CPatient> CurrentPatient() const;
  QString ModuleName(const QString& codeName) const;
  QString PatientName(qint64 patientId) const;

  CModuleCatalog& catalog_;
  CJournal& journal_;
  std::unique_ptr<CMaterialSwitch> materials_;
  CQuestion question_;
  bool training_ = false;
  bool shuttingDown_ = false;
  bool retrying_ = false;
  QLabel* waitingLabel_;
  QTimer* retryTimer_;
  CJournalWatch::CMessage message_;
  CJournalWatch* journalWatch_;
  CBackupActions* backups_;
  bool restoring_ = false;
  std::unique_ptr<CSettingsWriter> selectionWriter_;  // the remembered choice; written out before the window ends
  bool startQueued_ = false;
  qint64 chosenPatientId_ = 0;
  QLabel* journalWarning_;
  TModuleBox* modules_;
  TPatientBox* patients_;
  QPushButton* settingsButton_;
  QPushButton* startButton_;
  QLabel* startHint_;
  QTabWidget* tabs_;
  TResultsView* results_;
  QWidget* progressPage_;  // stands in the progress tab until it is first shown
  TProgressView* progress_ = nullptr;
};
