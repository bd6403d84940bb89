// The host's main window: the groups, the training button and the tabs put together, and what ties them.
#include "TMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSqlDatabase>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "CAccessKeyFilter.h"
#include "CBackupActions.h"
#include "CDataPaths.h"
#include "CHostClock.h"
#include "CSettingsWriter.h"
#include "CMaterialSwitch.h"
#include "CRecordFormat.h"
#include "TDatabaseDialog.h"
#include "TManualWindow.h"
#include "TMaterialWindow.h"
#include "TModuleBox.h"
#include "TNoteDialog.h"
#include "TNoticeLabel.h"
#include "TPatientBox.h"
#include "TProgramSettingsDialog.h"
#include "TProgressView.h"
#include "TResultsView.h"
#include "TSettingsDialog.h"
#include "TWrapLabel.h"

namespace {

// A click on an answer only moves the cursor there; saying so spares the therapist waiting for a verdict.
const char* const kKeys =
    "W ćwiczeniu: spacja i strzałki – przesuń kursor, Enter lub G – zatwierdź, Tab – do odpowiedzi. "
    "Myszą: kliknięcie odpowiedzi ją wskazuje, GOTOWE lub TAK (klawisz T) zatwierdza, NIE (klawisz N) wraca "
    "do pierwszej odpowiedzi. * (klaw. numeryczna) – tempo, + (klaw. numeryczna) – pomiń zadanie, "
    "Pause – przerwa (w czasie odpowiadania), Esc – zakończ trening.";

// QSettings can be neither copied nor moved, so this has to stay a single return of a temporary,
// which C++17 builds directly in the caller's variable.
QSettings HostSettings() { return QSettings(CDataPaths::SettingsPath(), QSettings::IniFormat); }

// The button that goes ahead says what it does; Anuluj is the default, so Enter changes nothing.
bool AskWithMessageBox(QWidget* parent, const QString& title, const QString& text, const QString& goAhead) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(goAhead, QMessageBox::AcceptRole);
  QPushButton* no = box.addButton("Anuluj", QMessageBox::RejectRole);
  box.setDefaultButton(no);
  // Esc and the window's close button count as "Anuluj" too.
  box.setEscapeButton(no);
  box.exec();
  // With buttons added by hand the value of exec is not a standard button code, so the answer is
  // taken from the button clicked.
  return box.clickedButton() == yes;
}

}  // namespace

TMainWindow::TMainWindow(CModuleCatalog& catalog, CJournal& journal, QWidget* parent)
    : QMainWindow(parent),
      catalog_(catalog),
      journal_(journal),
      materials_(std::make_unique<CMaterialSwitch>(ReadingMaterialStore(catalog))) {
  setWindowTitle("Talvero");
  selectionWriter_ = std::make_unique<CSettingsWriter>(CDataPaths::SettingsPath());
  question_ = [this](const QString& title, const QString& text, const QString& goAhead) {
    return AskWithMessageBox(this, title, text, goAhead);
  };
  message_ = [this](const QString& title, const QString& text, bool problem) {
    if (problem)
      QMessageBox::warning(this, title, text);
    else
      QMessageBox::information(this, title, text);
  };
  journalWatch_ = new CJournalWatch(journal_, this);
  connect(journalWatch_, &CJournalWatch::changed, this, [this] {
    ShowJournalState();
    const auto patient = CurrentPatient();
    patients_->Fill(patient ? patient->id : 0);
    UpdateControls();
  });
  journalWarning_ = new TNoticeLabel(
      "QLabel { background: #fde2e1; color: #7a1010; padding: 6px; border-radius: 3px; }", QMargins(6, 6, 6, 6), this);
  journalWarning_->setWordWrap(true);

  modules_ = new TModuleBox(catalog_, this);
  patients_ = new TPatientBox(journal_, *materials_, this);
  patients_->SetQuestion([this](const QString& title, const QString& text, const QString& goAhead) {
    return question_(title, text, goAhead);
  });
  connect(modules_, &TModuleBox::selectionChanged, this, &TMainWindow::OnSelectionChanged);
  connect(patients_, &TPatientBox::selectionChanged, this, &TMainWindow::OnSelectionChanged);
  connect(patients_, &TPatientBox::statusMessage, this, &TMainWindow::ShowStatus);
  connect(patients_, &TPatientBox::patientDeleted, this, [this](qint64 patientId) {
    if (results_->Record() && results_->Record()->patientId == patientId)
      results_->ShowNothing("Tu pojawią się wyniki po zakończeniu treningu.");
  });
  auto* left = new QWidget(this);
  left->setMinimumWidth(300);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(modules_, 1);  // a practice has a few exercises and many patients
  leftLayout->addWidget(patients_, 3);
  leftLayout->addWidget(BuildTrainingBox());

  results_ = new TResultsView(this);
  connect(results_, &TResultsView::noteRequested, this, &TMainWindow::EditNote);
  connect(results_, &TResultsView::statusMessage, this, &TMainWindow::ShowStatus);
  tabs_ = new QTabWidget(this);
  tabs_->addTab(results_, "Wyn&iki treningu");
  results_->ShowNothing("Tu pojawią się wyniki po zakończeniu treningu.");  // laid out once, at the window's size
  // The first frame shows the results; the progress tab's chart, table and buttons wait until it is shown.
  progressPage_ = new QWidget(tabs_);
  tabs_->addTab(progressPage_, "Postęp&y pacjenta");
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (tabs_->widget(index) == progressPage_) Progress();
  });

  // The tabs answer to the keys of every tabbed window, wherever the focus is.
  const auto step = [this](int by) {
    tabs_->setCurrentIndex((tabs_->currentIndex() + by + tabs_->count()) % tabs_->count());
  };
  for (const auto& [keys, by] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                                 {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                 {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, [step, by] { step(by); });
  }
  // A letter held with Alt whose button is off would otherwise be typed into the field that has the focus.
  qApp->installEventFilter(new CAccessKeyFilter(this));
  // F1 in a dialog, whose keys the window's own shortcut does not reach, opens the dialog's section.
  qApp->installEventFilter(new CManualKey(this));

  auto* splitter = new QSplitter(this);
  splitter->addWidget(left);
  splitter->addWidget(tabs_);
  splitter->setStretchFactor(1, 1);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(journalWarning_);
  layout->addWidget(splitter, 1);
  setCentralWidget(central);

  waitingLabel_ =
      new TNoticeLabel("QLabel { background: #fff1c2; color: #5a4300; padding: 2px 6px; }", QMargins(6, 2, 6, 2), this);
  statusBar()->addPermanentWidget(waitingLabel_);
  waitingLabel_->hide();
  retryTimer_ = new QTimer(this);
  retryTimer_->setInterval(5000);
  connect(retryTimer_, &QTimer::timeout, this, &TMainWindow::RetryWaiting);
  // Every click and key of the program tries again, also in the exercise, while a result waits.
  qApp->installEventFilter(this);

  backups_ = new CBackupActions(
      journal_, this, statusBar(),
      [this](const QString& title, const QString& text, const QString& goAhead) {
        return question_(title, text, goAhead);
      },
      [this](const QString& title, const QString& text, bool problem) { message_(title, text, problem); });
  connect(backups_, &CBackupActions::journalReplaced, journalWatch_, &CJournalWatch::changed);

  BuildMenus();
  modules_->Fill();
  // Patients whose days in the bin are over are deleted for good at each start (and whenever the bin is shown).
  if (journal_.IsOpen() && !journal_.IsReadOnly()) journal_.ExpireBin(CHostClock::Now());
  patients_->Fill(0);
  RestoreSelection();
  OpenWithinScreen();
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::OpenWithinScreen() {
  // Room for a window manager's title bar and borders, which the window's own size leaves out.
  const QSize frame(16, 48);
  const QRect screen =
      (windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  resize(QSize(1180, 720).boundedTo(screen.size() - frame).expandedTo(minimumSizeHint()));
  move(screen.topLeft() + QPoint(std::max(0, (screen.width() - frame.width() - width()) / 2),
                                 std::max(0, (screen.height() - frame.height() - height()) / 2)));
}

QTreeWidget* TMainWindow::ModuleList() const { return modules_->ModuleList(); }
QListView* TMainWindow::PatientList() const { return patients_->PatientList(); }
QLineEdit* TMainWindow::PatientSearch() const { return patients_->PatientSearch(); }
QCheckBox* TMainWindow::ShowArchived() const { return patients_->ShowArchived(); }
QPushButton* TMainWindow::ArchiveButton() const { return patients_->ArchiveButton(); }
QPushButton* TMainWindow::DeleteButton() const { return patients_->DeleteButton(); }

QString TMainWindow::AboutText() {
  return QStringLiteral(
             "Talvero %1\n\nProgram do ćwiczeń terapii mowy i języka: ćwiczenia, pacjenci, wyniki "
             "treningów i ich postępy.\n\nBaza pacjentów i wyników:\n%2")
      .arg(QStringLiteral(TALVERO_VERSION), QDir::toNativeSeparators(CDataPaths::JournalPath()));
}

void TMainWindow::BuildMenus() {
  QMenu* program = menuBar()->addMenu("&Program");
  QAction* database = program->addAction("&Baza danych…");
  connect(database, &QAction::triggered, this, &TMainWindow::ChooseDatabase);
  QAction* repair = program->addAction("&Napraw dziennik…");
  connect(repair, &QAction::triggered, this, &TMainWindow::RepairJournal);
  QAction* material = program->addAction("&Materiał…");
  connect(material, &QAction::triggered, this, [this] {
    ShowMaterialWindow(catalog_, this, materials_.get(), &journal_);
    UpdateControls();
  });
  backups_->AddTo(program);
  QAction* settings = program->addAction("&Ustawienia programu…");
  connect(settings, &QAction::triggered, this, &TMainWindow::ChooseProgramSettings);
  program->addSeparator();
  QAction* quit = program->addAction("Zakończ");
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, &QWidget::close);
  addAction(quit);
  QMenu* menu = menuBar()->addMenu("Po&moc");
  QAction* manual = menu->addAction("&Podręcznik");
  manual->setShortcut(QKeySequence::HelpContents);
  connect(manual, &QAction::triggered, this, [this] { ShowManual(this); });
  QAction* about = menu->addAction("&O programie");
  connect(about, &QAction::triggered, this, [this] { QMessageBox::about(this, "O programie", AboutText()); });
}

QWidget* TMainWindow::BuildTrainingBox() {
  auto* box = new QGroupBox("3. Trening", this);
  settingsButton_ = new QPushButton("&Ustawienia…", box);
  startButton_ = new QPushButton("&Rozpocznij trening", box);
  QFont big = startButton_->font();
  big.setPointSizeF(big.pointSizeF() * 1.25);
  big.setBold(true);
  startButton_->setFont(big);
  startButton_->setMinimumHeight(44);
  startHint_ = new TWrapLabel(QString(), box);
  auto* keys = new TWrapLabel(kKeys, box);
  // Grey through the palette, not a style sheet, which would bring its own style to the first frame.
  QPalette grey = keys->palette();
  grey.setColor(QPalette::WindowText, QColor(0x44, 0x44, 0x44));
  keys->setPalette(grey);
  connect(settingsButton_, &QPushButton::clicked, this, &TMainWindow::OpenSettings);
  connect(startButton_, &QPushButton::clicked, this, &TMainWindow::StartTraining);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(settingsButton_);
  layout->addWidget(startButton_);
  layout->addWidget(startHint_);
  layout->addWidget(keys);
  return box;
}

CModuleLibrary* TMainWindow::CurrentModule() const { return modules_->CurrentModule(); }

std::optional<CPatient> TMainWindow::CurrentPatient() const { return patients_->CurrentPatient(); }

QString TMainWindow::ModuleName(const QString& codeName) const { return modules_->ModuleName(codeName); }

QString TMainWindow::PatientName(qint64 patientId) const { return patients_->PatientName(patientId); }

void TMainWindow::SelectModule(const QString& codeName) { modules_->SelectModule(codeName); }

void TMainWindow::SelectPatient(qint64 patientId) { patients_->SelectPatient(patientId); }

void TMainWindow::RememberSelection() const {
  if (restoring_) return;
  // Each write is synced to disk: on the writer's thread, not the window's.
  if (const CModuleLibrary* module = CurrentModule()) selectionWriter_->Set("lastModule", module->CodeName());
  if (const auto patient = CurrentPatient()) selectionWriter_->Set("lastPatient", patient->id);
}

void TMainWindow::RestoreSelection() {
  restoring_ = true;
  const QSettings settings = HostSettings();
  const QString module = settings.value("lastModule").toString();
  if (!module.isEmpty()) SelectModule(module);
  bool known = false;
  // known stays false when nothing was stored or the value is no number, and then nobody is
  // selected. A patient since deleted or archived matches no row and changes nothing either.
  const qint64 patient = settings.value("lastPatient").toLongLong(&known);
  if (known) SelectPatient(patient);
  restoring_ = false;
}

// The panel always holds the chosen patient's settings, so the dialog shows them and a training starts from them.
void TMainWindow::OnSelectionChanged() {
  CModuleLibrary* module = CurrentModule();
  const auto patient = CurrentPatient();
  const qint64 patientId = patient ? patient->id : 0;
  if (patientId != chosenPatientId_) statusBar()->clearMessage();
  chosenPatientId_ = patientId;
  // Another patient's training left on show would take a note meant for this one.
  if (results_->Record() && results_->Record()->patientId != patientId)
    results_->ShowNothing(patient ? CRecordFormat::PatientLine(patient->name, patient->id) +
                                        " — tu pojawią się wyniki po zakończeniu treningu. Wcześniejsze treningi "
                                        "są w zakładce „Postępy pacjenta”."
                                  : QStringLiteral("Tu pojawią się wyniki po zakończeniu treningu."));
  // A module that has not started yet is given the settings when it starts (StartModules).
  if (module && !module->StartPending() && module->IsAvailable() && patient)
    CTrainingRunner::LoadPatientSettings(journal_, *module, patient->id);
  ShowProgress();
  UpdateControls();
  RememberSelection();
}

void TMainWindow::UpdateControls() {
  CModuleLibrary* module = CurrentModule();
  // Until its start, a module is taken for one that can train; asking it would start it now.
  const bool pending = module && module->StartPending();
  const bool usable = module && (pending || module->IsAvailable());
  const bool ready = usable && CurrentPatient() && journal_.IsOpen();
  settingsButton_->setEnabled(ready && (pending || module->Panel()));
  startButton_->setEnabled(ready);
  const auto patient = CurrentPatient();
  if (!journal_.IsOpen())
    startHint_->setText("Baza pacjentów jest niedostępna (zob. komunikat u góry).");
  else if (journal_.IsReadOnly() && usable && patient)
    startHint_->setText(CRecordFormat::PatientLine(patient->name, patient->id) +
                        "\nBaza jest tylko do odczytu (zob. komunikat u góry): wynik treningu trafi do pliku "
                        "awaryjnego.");
  else if (!usable)
    startHint_->setText("Wybierz dostępne ćwiczenie.");
  else if (!patient)
    startHint_->setText(patients_->IsEmpty() ? "Dodaj pacjenta przyciskiem „Nowy pacjent…”." : "Wybierz pacjenta.");
  else
    startHint_->setText(CRecordFormat::PatientLine(patient->name, patient->id) +
                        QStringLiteral(" — trening nr %1").arg(journal_.NextTrainingNumber(patient->id)) +
                        MaterialHint(*module, *patient));
}

QString TMainWindow::MaterialHint(const CModuleLibrary& module, const CPatient& patient) const {
  if (patient.material.isEmpty() || !materials_->Serves(module)) return {};
  if (materials_->Store().Exists(patient.material)) return "\nMateriał: „" + patient.material + "”";
  // Said before the training, so the therapist can choose another material first.
  return "\nPliku materiału „" + patient.material +
         "” już nie ma: przed treningiem program zapyta, czy ćwiczyć na materiale programu. Inny materiał wybierzesz "
         "w „Zmień dane…”.";
}

void TMainWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // Once the first frame is on its way to the screen: the window did not wait for the modules.
  if (!startQueued_) {
    startQueued_ = true;
    QTimer::singleShot(0, this, &TMainWindow::StartModules);
  }
}

void TMainWindow::StartModules() {
  if (!catalog_.StartPending()) return;
  catalog_.StartAll();
  modules_->ShowAvailability();  // a choice moved off a module that cannot train comes through OnSelectionChanged
  CModuleLibrary* module = CurrentModule();
  const auto patient = CurrentPatient();
  if (module && module->IsAvailable() && patient) CTrainingRunner::LoadPatientSettings(journal_, *module, patient->id);
  UpdateControls();
}

TProgressView* TMainWindow::Progress() const {
  if (!progress_) const_cast<TMainWindow*>(this)->BuildProgress();
  return progress_;
}

void TMainWindow::BuildProgress() {
  progress_ = new TProgressView([this](const QString& code) { return ModuleName(code); }, tabs_);
  progress_->ReadExportsFrom(&journal_);
  progress_->ReadTasksFrom(&journal_);
  // The progress lists a result waiting in the recovery file without a journal row: id 0.
  connect(progress_, &TProgressView::trainingChosen, this,
          [this](const CTrainingRecord& record) { ShowRecord(record, record.id == 0); });
  connect(progress_, &TProgressView::noteRequested, this, &TMainWindow::EditNote);
  connect(progress_, &TProgressView::statusMessage, this, &TMainWindow::ShowStatus);
  ShowProgress();
  // The view takes the stand-in's place, and the tab stays chosen if it was.
  const int at = tabs_->indexOf(progressPage_);
  const bool chosen = tabs_->currentIndex() == at;
  const QString text = tabs_->tabText(at);
  tabs_->insertTab(at, progress_, text);
  tabs_->removeTab(tabs_->indexOf(progressPage_));
  if (chosen) tabs_->setCurrentWidget(progress_);
  progressPage_->deleteLater();
  progressPage_ = nullptr;
}

void TMainWindow::ShowProgress() {
  if (!progress_) return;  // BuildProgress shows the chosen patient's
  const auto patient = CurrentPatient();
  const qint64 id = patient ? patient->id : 0;
  progress_->ShowTrainingsReadBy(patient, [this, id] { return journal_.TrainingsWithoutTasks(id); });
}

void TMainWindow::ShowStatus(const QString& text) {
  // A message about one patient must not stay while the therapist goes on with others.
  constexpr int kStatusMilliseconds = 10000;
  statusBar()->showMessage(text, kStatusMilliseconds);
}

// waiting marks a result that is not in the database yet. The progress list passes it for id 0,
// ReportOutcome for any outcome other than Stored.
void TMainWindow::ShowRecord(const CTrainingRecord& record, bool waiting) {
  results_->ShowRecord(record, ModuleName(record.module), PatientName(record.patientId), waiting);
  tabs_->setCurrentWidget(results_);
}

void TMainWindow::EditNote(const CTrainingRecord& record) {
  TNoteDialog dialog(CRecordFormat::TrainingTitle(PatientName(record.patientId), record) + "\n" +
                         ModuleName(record.module) + ", " + CRecordFormat::DateTime(record),
                     record.note, this);
  // Cancelling the dialog leaves the stored note as it was; WriteNote is the step that touches the
  // journal.
  if (dialog.exec() == QDialog::Accepted) WriteNote(record, dialog.Note());
}

void TMainWindow::WriteNote(const CTrainingRecord& record, const QString& note) {
  if (!journal_.SetNote(record, note)) {
    QMessageBox::warning(this, "Notatka do treningu", "Nie udało się zapisać notatki.\n\n" + journal_.LastError());
    return;
  }
  // The progress is read again because its list shows the old note. The results view keeps a
  // record of its own and is brought up to date separately below.
  ShowProgress();
  const auto& shown = results_->Record();
  // The training is recognised by these four values and not by its id, since results waiting in
  // the recovery file all have id 0 and could not be told apart by it.
  if (shown && shown->patientId == record.patientId && shown->module == record.module &&
      shown->startTime == record.startTime && shown->hostValue2 == record.hostValue2) {
    // shown refers to the view's own record, so the note goes into a copy that is then handed back
    // to the view.
    CTrainingRecord updated = *shown;
    updated.note = note;
    results_->ShowRecord(updated, ModuleName(updated.module), PatientName(updated.patientId));
  }
  ShowStatus("Zapisano notatkę: " + CRecordFormat::TrainingTitle(PatientName(record.patientId), record));
}

std::optional<qint64> TMainWindow::AddPatientNamed(const QString& name, const QString& note) {
  return patients_->AddPatientNamed(name, note);
}

void TMainWindow::ArchiveCurrentPatient() { patients_->ArchiveCurrentPatient(); }

void TMainWindow::DeleteCurrentPatient() { patients_->DeleteCurrentPatient(); }

void TMainWindow::OpenSettings() {
  CModuleLibrary* module = CurrentModule();
  const auto patient = CurrentPatient();
  if (!module || !module->Panel() || !patient) return;
  // Saving the defaults that stand in for settings nobody could read would overwrite the patient's real ones.
  if (CTrainingRunner::LoadPatientSettings(journal_, *module, patient->id) == CJournal::CSettingsSource::Unknown) {
    QMessageBox::information(this, "Ustawienia",
                             "Nie udało się odczytać ustawień pacjenta (" + journal_.LastError() +
                                 ").\nUstawienia można zmienić, gdy baza znów odpowie.");
    return;
  }
  TSettingsDialog dialog(
      module->Panel(), module->PropForm(),
      module->DisplayName() + ": ustawienia – " + CRecordFormat::PatientLine(patient->name, patient->id), this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!journal_.SaveSettings(patient->id, module->CodeName(), ReadPanelValues(module->Panel())))
    QMessageBox::warning(
        this, "Ustawienia",
        "Ustawienia obowiązują do końca pracy programu, ale nie udało się ich zapisać.\n\n" + journal_.LastError());
}

void TMainWindow::StartTraining() {
  CModuleLibrary* module = CurrentModule();
  const auto patient = CurrentPatient();
  if (!module || !module->IsAvailable() || !patient) return;
  // Said before it starts, so the therapist knows where its result goes.
  if (journal_.IsReadOnly() &&
      !question_("Trening bez zapisu w bazie", CJournalWatch::TrainingQuestion(journal_), "Rozpocznij trening"))
    return;
  CTrainingRunner runner(journal_, materials_.get());
  if (!AskAboutMaterial(*module, *patient, runner)) return;
  training_ = true;
  const CTrainingOutcome outcome = runner.Run(*module, patient->id);
  training_ = false;
  // The record went to the outbox inside the run; nobody is left to read a message.
  if (shuttingDown_) {
    QCoreApplication::quit();
    return;
  }
  ShowProgress();
  UpdateControls();
  RetryWaiting();
  ReportOutcome(outcome);
}

// Before the patient sits down: an own material that is gone or has errors is never trained on, and the shipped
// one stands in only when the therapist says so, at the level the patient left it at.
bool TMainWindow::AskAboutMaterial(CModuleLibrary& module, const CPatient& patient, CTrainingRunner& runner) {
  if (patient.material.isEmpty() || !materials_->Serves(module)) return true;
  const QString problem = materials_->Problem(patient.material);
  if (problem.isEmpty()) return true;
  const int level = CMaterialSwitch::LevelLeftOn(CMaterialStore::ShippedName(), journal_.Trainings(patient.id));
  if (!question_("Materiał pacjenta",
                 problem + "\n\nMożna teraz ćwiczyć na materiale programu od poziomu " + QString::number(level) +
                     " (tam pacjent ostatnio na nim skończył, a gdy jeszcze na nim nie ćwiczył, od pierwszego); "
                     "poziom w materiale „" +
                     patient.material + "” zostaje bez zmian. Albo anuluj i popraw materiał w „Program → Materiał…”.",
                 "Ćwicz na materiale programu"))
    return false;
  runner.UseShippedInstead();
  return true;
}

void TMainWindow::EndForShutdown() {
  shuttingDown_ = true;
  journal_.SecureWaiting();
  // A material's unsaved edits are kept for its next opening, so its window closes without asking.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* material = qobject_cast<TMaterialWindow*>(window)) material->KeepUnsavedForShutdown();
  // The exercise's window and any message over it; the training loop returns into StartTraining, which quits.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible()) window->close();
  if (!training_) QCoreApplication::quit();
}

void TMainWindow::ReportOutcome(const CTrainingOutcome& outcome) {
  if (outcome.record) ShowRecord(*outcome.record, outcome.stored != CJournal::CStoreOutcome::Stored);
  if (!outcome.notStarted.isEmpty()) {
    results_->ShowNothing(outcome.notStarted);
    tabs_->setCurrentWidget(results_);
    return;
  }
  if (!outcome.record) {
    results_->ShowNothing(outcome.showResult < 0 ? "Nie udało się uruchomić ćwiczenia."
                                                 : "Ćwiczenie nie przekazało wyników tego treningu.");
    tabs_->setCurrentWidget(results_);
    return;
  }
  // One message for everything that went wrong, each with the database's own reason.
  QStringList problems;
  if (!outcome.settingsNote.isEmpty()) problems.append(outcome.settingsNote);
  if (!outcome.materialProblem.isEmpty())
    problems.append(outcome.materialProblem +
                    "\nTrening odbył się na materiale programu. Materiał pacjenta można "
                    "wybrać przyciskiem „Zmień dane…”.");
  // Asked for before the training: a journal only read keeps neither the result nor the level reached.
  const bool expected = journal_.IsReadOnly() && outcome.stored == CJournal::CStoreOutcome::KeptInRecovery;
  if (expected)
    ShowStatus("Wynik zachowano w pliku awaryjnym " + journal_.RecoveryPath() + "; baza jest tylko do odczytu.");
  if (outcome.stored == CJournal::CStoreOutcome::KeptInRecovery && !expected)
    problems.append("Nie udało się zapisać wyniku w bazie (" + outcome.storeError +
                    ").\nWynik nie przepadł: zachowano go w pliku\n" + journal_.RecoveryPath() +
                    "\ni zostanie przeniesiony do bazy, gdy ta znów odpowie (najpóźniej przy następnym uruchomieniu"
                    " programu).\nMożna dalej prowadzić treningi.");
  if (outcome.stored == CJournal::CStoreOutcome::KeptInMemory)
    problems.append("Nie udało się jeszcze zapisać wyniku ani w bazie, ani w pliku awaryjnym\n" +
                    journal_.RecoveryPath() + "\n(" + outcome.storeError +
                    ").\nProgram trzyma wynik w pamięci i zapisze go sam, gdy tylko zwolni się miejsce na dysku.\n"
                    "Nie zamykaj programu, dopóki wynik czeka na zapis.");
  if (!outcome.settingsSaved && !expected)
    problems.append("Nie udało się zapisać ustawień pacjenta (" + outcome.settingsError +
                    ");\nnastępny trening zacznie się od poprzednio zapisanego poziomu.");
  if (problems.isEmpty()) return;
  // The result itself was kept when the material was the only thing amiss.
  const QString title =
      problems.size() == 1 && !outcome.materialProblem.isEmpty() ? "Materiał pacjenta" : "Zapis wyniku";
  if (outcome.stored == CJournal::CStoreOutcome::KeptInMemory)
    QMessageBox::critical(this, title, problems.join("\n\n"));
  else
    QMessageBox::warning(this, title, problems.join("\n\n"));
}

QString TMainWindow::WaitingText(int count) {
  const int tens = count % 100, ones = count % 10;
  if (count == 1) return "1 wynik czeka na zapis";
  if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
    return QStringLiteral("%1 wyniki czekają na zapis").arg(count);
  return QStringLiteral("%1 wyników czeka na zapis").arg(count);
}

void TMainWindow::RetryWaiting() {
  if (retrying_) return;
  retrying_ = true;
  const bool inMemory = journal_.UnsafeCount() > 0;
  // Safe in a file first; then the database may take them, the journal's own file being writable again too.
  if (journal_.SecureWaiting() && inMemory && journal_.IsOpen()) journal_.ImportRecovery();
  const int unsafe = journal_.UnsafeCount();
  waitingLabel_->setVisible(unsafe > 0);
  if (unsafe > 0) {
    waitingLabel_->setText(WaitingText(unsafe));
    waitingLabel_->setToolTip(
        "Na dysku zabrakło miejsca. Program trzyma te wyniki w pamięci i zapisze je sam, gdy "
        "tylko miejsce się zwolni.");
    if (!retryTimer_->isActive()) retryTimer_->start();
  } else {
    retryTimer_->stop();
  }
  retrying_ = false;
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) && journal_.UnsafeCount() > 0)
    RetryWaiting();
  return QMainWindow::eventFilter(watched, event);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  RetryWaiting();
  const int unsafe = journal_.UnsafeCount();
  if (unsafe > 0 && !shuttingDown_ &&
      !question_("Wyniki czekają na zapis",
                 WaitingText(unsafe) +
                     ": na dysku zabrakło miejsca, więc program trzyma je w pamięci i zapisze je "
                     "sam, gdy tylko miejsce się zwolni.\n\nJeśli zamkniesz program teraz, te wyniki przepadną.",
                 "Zamknij mimo to")) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TMainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Not while a dialog or a training of ours is still on the way back.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !QApplication::activeModalWidget())
    RefreshFromJournal();
}

void TMainWindow::RefreshFromJournal() {
  const bool wasOpen = journal_.IsOpen();
  if (!journal_.Reconnect()) {
    if (!wasOpen) return;
    journalWarning_->setText("Serwer bazy " + journal_.DatabasePath() +
                             " nie odpowiada. Program działa dalej: wyniki treningów zapisuje w pliku awaryjnym " +
                             journal_.RecoveryPath() + " i wyśle je do bazy, gdy serwer znów odpowie.");
    journalWarning_->show();
    return;
  }
  ShowJournalState();
  const auto patient = CurrentPatient();
  patients_->Fill(patient ? patient->id : 0);
  // Only the records that were new count; a repeat of one already stored just leaves the file.
  if (const int sent = journal_.LastImport().imported; sent > 0)
    ShowStatus(QStringLiteral("Wyniki z pliku awaryjnego przeniesione do bazy: %1.").arg(sent));
}

void TMainWindow::ChooseDatabase() {
  TDatabaseDialog dialog(CDatabaseSettings::Load(CDataPaths::SettingsPath()), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Only the settings file changes here; the open journal stays in use until the program is
  // started again, as the dialog says.
  if (!dialog.Settings().Save(CDataPaths::SettingsPath()))
    QMessageBox::warning(this, "Baza danych", "Nie udało się zapisać ustawień w pliku " + CDataPaths::SettingsPath());
}

void TMainWindow::ChooseProgramSettings() {
  TProgramSettingsDialog dialog(CProgramSettings::Load(CDataPaths::SettingsPath()), this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!dialog.Settings().Save(CDataPaths::SettingsPath()))
    QMessageBox::warning(this, "Ustawienia programu",
                         "Nie udało się zapisać ustawień w pliku " + CDataPaths::SettingsPath());
  backups_->CheckReminder();
}

void TMainWindow::ShowJournalProblem() {
  // A server comes back by itself; RefreshFromJournal connects again whenever the window is activated.
  const bool server = journal_.DatabasePath().startsWith("postgresql://") && QSqlDatabase::isDriverAvailable("QPSQL");
  // Still being reached in the background: there is no reason yet why not.
  const QString away = journal_.Connecting()
                           ? "Program łączy się z serwerem bazy " + journal_.DatabasePath() +
                                 ", który jeszcze nie odpowiedział"
                           : "Serwer bazy " + journal_.DatabasePath() + " nie odpowiada: " + journal_.LastError();
  if (const std::optional<QDateTime> copied = journal_.LocalCopyTime(); server && copied) {
    journalWarning_->setText(away +
                             ". Program pracuje na kopii danych z tego komputera z " +
                             CRecordFormat::DateTime(*copied) +
                             ": pacjenci, ich ustawienia i ostatnie treningi są takie, jakie były wtedy. Treningi "
                             "można prowadzić; ich wyniki czekają w pliku awaryjnym " +
                             journal_.RecoveryPath() +
                             " i trafią do bazy, gdy serwer znów odpowie (program sprawdza to przy każdym powrocie "
                             "do tego okna). Dodawanie i zmiany pacjentów poczekają na serwer.");
    journalWarning_->show();
    return;
  }
  if (server) {
    journalWarning_->setText(away +
                             ". Program połączy się sam, gdy serwer odpowie (sprawdza to przy każdym powrocie do "
                             "tego okna); wyniki czekające w pliku awaryjnym " +
                             journal_.RecoveryPath() + " zostaną wtedy wysłane do bazy.");
    journalWarning_->show();
    return;
  }
  journalWarning_->setText("Baza pacjentów i wyników jest niedostępna: " + journal_.LastError() +
                           ". Zamknij program, usuń przyczynę i uruchom go ponownie.");
  journalWarning_->show();
}

void TMainWindow::ShowJournalState() {
  const QString warning = CJournalWatch::Warning(journal_);
  journalWarning_->setText(warning);
  journalWarning_->setVisible(!warning.isEmpty());
}

void TMainWindow::RepairJournal() { journalWatch_->Repair(question_, message_); }

void TMainWindow::JournalConnectEnded() {
  if (!journal_.IsOpen()) {
    ShowJournalProblem();
    return;
  }
  ShowJournalState();
  backups_->CheckReminder();
  const auto patient = CurrentPatient();
  patients_->Fill(patient ? patient->id : 0);
  QString text = "Połączono z serwerem bazy " + journal_.DatabasePath() + "; pacjenci i wyniki są teraz z bazy.";
  // Only the records that were new count; a repeat of one already stored just leaves the file.
  if (const int sent = journal_.LastImport().imported; sent > 0)
    text += QStringLiteral(" Wyniki z pliku awaryjnego przeniesione do bazy: %1.").arg(sent);
  ShowStatus(text);
}

void TMainWindow::ReportJournalAtStart() {
  if (!journal_.IsOpen()) {
    ShowJournalProblem();
    return;
  }
  ShowJournalState();
  // A file too large to check before the window showed is checked now, without holding the window up.
  journalWatch_->CheckInBackground();
  backups_->CheckReminder();
  const CRecoveryImport& import = journal_.LastImport();
  if (import.imported > 0)
    QMessageBox::information(
        this, "Wyniki odzyskane",
        QStringLiteral("Wyniki przeniesione do bazy z pliku awaryjnego: %1.").arg(import.imported));
  if (import.waiting > 0 || import.unreadable > 0)
    QMessageBox::warning(this, "Plik awaryjny",
                         QStringLiteral("Plik %1 zostaje na miejscu.\n\nWyniki, których nie udało się przenieść "
                                        "do bazy: %2.\nWiersze nie do odczytania: %3.")
                             .arg(journal_.RecoveryPath())
                             .arg(import.waiting)
                             .arg(import.unreadable));
}
