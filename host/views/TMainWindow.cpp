// The host's main window: exercises, patients, the training button, the last results and the progress.
#include "TMainWindow.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "CDataPaths.h"
#include "TPatientDialog.h"
#include "TProgressView.h"
#include "TResultsView.h"
#include "TSettingsDialog.h"

namespace {

constexpr int kModuleRole = Qt::UserRole;
constexpr int kPatientRole = Qt::UserRole;

// A click on an answer only moves the cursor there; saying so spares the therapist waiting for a verdict.
const char* const kKeys =
    "W ćwiczeniu: spacja i strzałki – przesuń kursor, Enter lub G – zatwierdź, Tab – do odpowiedzi. "
    "Myszą: kliknięcie odpowiedzi ją wskazuje, GOTOWE lub TAK (klawisz T) zatwierdza, NIE (klawisz N) wraca "
    "do pierwszej odpowiedzi. * (klaw. numeryczna) – tempo, + (klaw. numeryczna) – pomiń zadanie, "
    "Pause – przerwa (w czasie odpowiadania), Esc – zakończ trening.";

}  // namespace

TMainWindow::TMainWindow(CModuleCatalog& catalog, CJournal& journal, QWidget* parent)
    : QMainWindow(parent), catalog_(catalog), journal_(journal) {
  setWindowTitle("Talvero");
  journalWarning_ = new QLabel(this);
  journalWarning_->setWordWrap(true);
  journalWarning_->setStyleSheet("QLabel { background: #fde2e1; color: #7a1010; padding: 6px; border-radius: 3px; }");
  journalWarning_->hide();

  auto* left = new QWidget(this);
  left->setMinimumWidth(380);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(BuildModuleBox(), 1);
  leftLayout->addWidget(BuildPatientBox(), 1);
  leftLayout->addWidget(BuildTrainingBox());

  results_ = new TResultsView(this);
  progress_ = new TProgressView([this](const QString& code) { return ModuleName(code); }, this);
  connect(progress_, &TProgressView::trainingChosen, this, &TMainWindow::ShowRecord);
  tabs_ = new QTabWidget(this);
  tabs_->addTab(results_, "Wyniki treningu");
  tabs_->addTab(progress_, "Postępy pacjenta");

  auto* splitter = new QSplitter(this);
  splitter->addWidget(left);
  splitter->addWidget(tabs_);
  splitter->setStretchFactor(1, 1);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(journalWarning_);
  layout->addWidget(splitter, 1);
  setCentralWidget(central);

  auto* quit = new QAction("Zakończ", this);
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, &QWidget::close);
  addAction(quit);

  FillModules();
  FillPatients(0);
  resize(1180, 720);
}

QWidget* TMainWindow::BuildModuleBox() {
  auto* box = new QGroupBox("1. Ćwiczenie", this);
  modules_ = new QTreeWidget(box);
  modules_->setHeaderHidden(true);
  modules_->setRootIsDecorated(false);
  modules_->setIndentation(18);
  moduleInfo_ = new QLabel(box);
  moduleInfo_->setWordWrap(true);
  moduleInfo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  connect(modules_, &QTreeWidget::currentItemChanged, this, &TMainWindow::OnSelectionChanged);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(modules_, 1);
  layout->addWidget(moduleInfo_);
  return box;
}

QWidget* TMainWindow::BuildPatientBox() {
  auto* box = new QGroupBox("2. Pacjent", this);
  patients_ = new QListWidget(box);
  connect(patients_, &QListWidget::currentRowChanged, this, &TMainWindow::OnSelectionChanged);
  auto* add = new QPushButton("&Nowy pacjent…", box);
  editPatientButton_ = new QPushButton("&Zmień dane…", box);
  connect(add, &QPushButton::clicked, this, &TMainWindow::AddPatient);
  connect(editPatientButton_, &QPushButton::clicked, this, &TMainWindow::EditPatient);
  connect(patients_, &QListWidget::itemDoubleClicked, this, &TMainWindow::EditPatient);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(editPatientButton_);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(patients_, 1);
  layout->addLayout(buttons);
  return box;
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
  startHint_ = new QLabel(box);
  startHint_->setWordWrap(true);
  auto* keys = new QLabel(kKeys, box);
  keys->setWordWrap(true);
  // Wrapped texts take the column's width; left to themselves they would widen it at the tabs' cost.
  startHint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  keys->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  keys->setStyleSheet("QLabel { color: #444; }");
  connect(settingsButton_, &QPushButton::clicked, this, &TMainWindow::OpenSettings);
  connect(startButton_, &QPushButton::clicked, this, &TMainWindow::StartTraining);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(settingsButton_);
  layout->addWidget(startButton_);
  layout->addWidget(startHint_);
  layout->addWidget(keys);
  return box;
}

void TMainWindow::FillModules() {
  modules_->clear();
  QTreeWidgetItem* group = nullptr;
  QTreeWidgetItem* first = nullptr;
  for (const auto& module : catalog_.Modules()) {
    if (!group || group->text(0) != module->Group()) {
      group = new QTreeWidgetItem(modules_, {module->Group().isEmpty() ? "Inne" : module->Group()});
      group->setFlags(Qt::ItemIsEnabled);
      QFont bold = group->font(0);
      bold.setBold(true);
      group->setFont(0, bold);
    }
    const QString name = module->IsAvailable() ? module->DisplayName() : module->DisplayName() + " (niedostępne)";
    auto* item = new QTreeWidgetItem(group, {name});
    item->setData(0, kModuleRole, QVariant::fromValue<void*>(module.get()));
    if (!module->IsAvailable()) {
      item->setForeground(0, Qt::gray);
      item->setToolTip(0, module->UnavailableReason());
    }
    if (!first && module->IsAvailable()) first = item;
  }
  modules_->expandAll();
  if (first) modules_->setCurrentItem(first);
  UpdateModuleInfo();
}

void TMainWindow::FillPatients(qint64 selectId) {
  const QSignalBlocker block(patients_);
  patientList_ = journal_.Patients();
  patients_->clear();
  for (const CPatient& patient : patientList_) {
    QString text = QStringLiteral("%1  (nr %2)").arg(patient.name).arg(patient.id);
    if (!patient.note.isEmpty()) text += "\n    " + patient.note.section(u'\n', 0, 0);
    auto* item = new QListWidgetItem(text, patients_);
    item->setData(kPatientRole, patient.id);
    item->setToolTip(patient.note);
    if (patient.id == selectId) patients_->setCurrentItem(item);
  }
  OnSelectionChanged();
}

CModuleLibrary* TMainWindow::CurrentModule() const {
  const QTreeWidgetItem* item = modules_->currentItem();
  return item ? static_cast<CModuleLibrary*>(item->data(0, kModuleRole).value<void*>()) : nullptr;
}

std::optional<CPatient> TMainWindow::CurrentPatient() const {
  const QListWidgetItem* item = patients_->currentItem();
  if (!item) return std::nullopt;
  const qint64 id = item->data(kPatientRole).toLongLong();
  for (const CPatient& patient : patientList_)
    if (patient.id == id) return patient;
  return std::nullopt;
}

QString TMainWindow::ModuleName(const QString& codeName) const {
  const CModuleLibrary* module = catalog_.FindByCodeName(codeName);
  return module ? module->DisplayName() : codeName;
}

void TMainWindow::SelectModule(const QString& codeName) {
  for (QTreeWidgetItemIterator it(modules_); *it; ++it) {
    auto* module = static_cast<CModuleLibrary*>((*it)->data(0, kModuleRole).value<void*>());
    if (module && module->CodeName() == codeName) modules_->setCurrentItem(*it);
  }
}

void TMainWindow::SelectPatient(qint64 patientId) {
  for (int row = 0; row < patients_->count(); ++row)
    if (patients_->item(row)->data(kPatientRole).toLongLong() == patientId) patients_->setCurrentRow(row);
}

// The panel always holds the chosen patient's settings, so the dialog shows them and a training starts from them.
void TMainWindow::OnSelectionChanged() {
  CModuleLibrary* module = CurrentModule();
  const auto patient = CurrentPatient();
  if (module && module->IsAvailable() && patient) CTrainingRunner::LoadPatientSettings(journal_, *module, patient->id);
  ShowProgress();
  UpdateControls();
}

// Every module that cannot train is named with its reason, chosen or not, so nobody has to hunt for it.
void TMainWindow::UpdateModuleInfo() {
  QStringList lines;
  if (catalog_.Modules().empty())
    lines.append("Nie znaleziono żadnego ćwiczenia w folderze programu " +
                 CDataPaths::ExecutableFolder().toHtmlEscaped() + ". Zainstaluj program ponownie.");
  for (const auto& module : catalog_.Modules())
    if (!module->IsAvailable())
      lines.append("<b>" + module->DisplayName().toHtmlEscaped() + "</b> jest niedostępne. " +
                   module->UnavailableReason().toHtmlEscaped());
  moduleInfo_->setText(lines.join("<br><br>"));
  moduleInfo_->setVisible(!lines.isEmpty());
}

void TMainWindow::UpdateControls() {
  CModuleLibrary* module = CurrentModule();
  const bool ready = module && module->IsAvailable() && CurrentPatient() && journal_.IsOpen();
  settingsButton_->setEnabled(ready && module->Panel());
  startButton_->setEnabled(ready);
  editPatientButton_->setEnabled(CurrentPatient().has_value());
  if (!journal_.IsOpen())
    startHint_->setText("Baza pacjentów jest niedostępna (zob. komunikat u góry).");
  else if (!module || !module->IsAvailable())
    startHint_->setText("Wybierz dostępne ćwiczenie.");
  else if (!CurrentPatient())
    startHint_->setText(patientList_.isEmpty() ? "Dodaj pacjenta przyciskiem „Nowy pacjent…”." : "Wybierz pacjenta.");
  else
    startHint_->setText(QStringLiteral("Trening nr %1 pacjenta %2.")
                            .arg(journal_.NextTrainingNumber(CurrentPatient()->id))
                            .arg(CurrentPatient()->name));
}

void TMainWindow::ShowProgress() {
  const auto patient = CurrentPatient();
  progress_->ShowTrainings(patient ? patient->name : QString(),
                           patient ? journal_.Trainings(patient->id) : QList<CTrainingRecord>{});
}

void TMainWindow::ShowRecord(const CTrainingRecord& record) {
  QString patientName = QStringLiteral("pacjent nr %1").arg(record.patientId);
  for (const CPatient& patient : patientList_)
    if (patient.id == record.patientId) patientName = patient.name;
  results_->ShowRecord(record, ModuleName(record.module), patientName);
  tabs_->setCurrentWidget(results_);
}

void TMainWindow::AddPatient() {
  TPatientDialog dialog("Nowy pacjent", QString(), QString(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  const auto id = journal_.AddPatient(dialog.Name(), dialog.Note());
  if (!id) {
    QMessageBox::warning(this, "Nowy pacjent", "Nie udało się zapisać pacjenta.\n\n" + journal_.LastError());
    return;
  }
  FillPatients(*id);
}

void TMainWindow::EditPatient() {
  auto patient = CurrentPatient();
  if (!patient) return;
  TPatientDialog dialog("Dane pacjenta", patient->name, patient->note, this);
  if (dialog.exec() != QDialog::Accepted) return;
  patient->name = dialog.Name();
  patient->note = dialog.Note();
  if (!journal_.UpdatePatient(*patient))
    QMessageBox::warning(this, "Dane pacjenta", "Nie udało się zapisać zmian.\n\n" + journal_.LastError());
  FillPatients(patient->id);
}

void TMainWindow::OpenSettings() {
  CModuleLibrary* module = CurrentModule();
  const auto patient = CurrentPatient();
  if (!module || !module->Panel() || !patient) return;
  TSettingsDialog dialog(module->Panel(), module->PropForm(),
                         QStringLiteral("%1: ustawienia – %2").arg(module->DisplayName(), patient->name), this);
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
  CTrainingRunner runner(journal_);
  const CTrainingOutcome outcome = runner.Run(*module, patient->id);
  ShowProgress();
  UpdateControls();
  ReportOutcome(outcome);
}

void TMainWindow::ReportOutcome(const CTrainingOutcome& outcome) {
  if (outcome.record) ShowRecord(*outcome.record);
  if (!outcome.record) {
    results_->ShowNothing(outcome.showResult < 0 ? "Nie udało się uruchomić ćwiczenia."
                                                 : "Ćwiczenie nie przekazało wyników tego treningu.");
    tabs_->setCurrentWidget(results_);
    return;
  }
  // One message for everything that went wrong, each with the database's own reason.
  QStringList problems;
  if (outcome.stored == CJournal::CStoreOutcome::KeptInRecovery)
    problems.append("Nie udało się zapisać wyniku w bazie (" + outcome.storeError +
                    ").\nWynik nie przepadł: zachowano go w pliku\n" + journal_.RecoveryPath() +
                    "\ni zostanie przeniesiony do bazy przy następnym uruchomieniu programu.");
  if (outcome.stored == CJournal::CStoreOutcome::Lost)
    problems.append("Nie udało się zapisać wyniku ani w bazie, ani w pliku awaryjnym\n" + journal_.RecoveryPath() +
                    "\n(" + outcome.storeError + ").\nPrzepisz wyniki z ekranu, zanim zamkniesz program.");
  if (!outcome.settingsSaved)
    problems.append("Nie udało się zapisać ustawień pacjenta (" + outcome.settingsError +
                    ");\nnastępny trening zacznie się od poprzednio zapisanego poziomu.");
  if (problems.isEmpty()) return;
  if (outcome.stored == CJournal::CStoreOutcome::Lost)
    QMessageBox::critical(this, "Zapis wyniku", problems.join("\n\n"));
  else
    QMessageBox::warning(this, "Zapis wyniku", problems.join("\n\n"));
}

void TMainWindow::ShowJournalProblem() {
  journalWarning_->setText("Baza pacjentów i wyników jest niedostępna: " + journal_.LastError() +
                           ". Zamknij program, usuń przyczynę i uruchom go ponownie.");
  journalWarning_->show();
}

void TMainWindow::ReportJournalAtStart() {
  if (!journal_.IsOpen()) {
    ShowJournalProblem();
    return;
  }
  const CRecoveryImport& import = journal_.LastImport();
  if (import.imported > 0)
    QMessageBox::information(
        this, "Wyniki odzyskane",
        QStringLiteral("Przeniesiono do bazy %1 wynik(ów) zachowanych w pliku awaryjnym.").arg(import.imported));
  if (import.waiting > 0 || import.unreadable > 0)
    QMessageBox::warning(this, "Plik awaryjny",
                         QStringLiteral("W pliku %1 pozostało %2 wynik(ów), których nie udało się przenieść do "
                                        "bazy, i %3 wiersz(y) nie do odczytania. Plik zostaje na miejscu.")
                             .arg(journal_.RecoveryPath())
                             .arg(import.waiting)
                             .arg(import.unreadable));
}
