// The host's main window: exercises, patients, the training button, the last results and the progress.
#include "TMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "CDataPaths.h"
#include "CMaterialSwitch.h"
#include "CRecordFormat.h"
#include "CRecoveryFile.h"
#include "TDatabaseDialog.h"
#include "TMaterialWindow.h"
#include "TNoteDialog.h"
#include "TPatientDelegate.h"
#include "TPatientDialog.h"
#include "TProgressView.h"
#include "TResultsView.h"
#include "TSettingsDialog.h"
#include "TWrapLabel.h"

namespace {

// Runs the window in which an exercise and a patient are chosen and a training is started, stored
// and shown. The list items carry a module pointer or a patient's id, while the records stay in
// the catalog and in patientList_. A new choice in either list leads to OnSelectionChanged, which
// loads the patient's settings, refreshes the progress and the buttons and remembers the choice.
// Changes to patients go to the journal first, and FillPatients then rereads the list from it.
// When the window becomes active again, RefreshFromJournal reconnects and does the same.
constexpr int kModuleRole = Qt::UserRole;
// The same number as kModuleRole, which does no harm: one is read from the exercise tree, the
// other from the patient list.
constexpr int kPatientRole = Qt::UserRole;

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

// Case and stray spaces do not count, so " łężyńska " equals "Łężyńska". Marks do count: "Slezak"
// and "Ślęzak" are two names.
bool SameName(const QString& a, const QString& b) {
  return a.simplified().compare(b.simplified(), Qt::CaseInsensitive) == 0;
}

// A letter without its mark (ą→a, ł→l, ż→z …), in lower case.
QChar Plain(QChar letter) {
  // Ł has no decomposition: its stroke is part of the letter.
  if (letter == u'ł' || letter == u'Ł') return u'l';
  // Decomposition puts the bare letter first and its marks after it: ą becomes a followed by an
  // ogonek, so the first character is the letter wanted.
  const QString decomposed = QString(letter).normalized(QString::NormalizationForm_D);
  return decomposed.isEmpty() ? letter : decomposed[0].toCaseFolded();
}

// Case aside, a plain letter typed finds the letter with or without its mark ("lez" finds "Ślęzak" and
// "Łężyńska"); a marked letter typed finds only itself, so "łęż" keeps to "Łężyńska".
bool ContainsTyped(const QString& name, const QString& typed) {
  // Both sides are composed first, so that a Polish marked letter is one QChar and the comparison
  // can go character by character.
  const QString text = name.normalized(QString::NormalizationForm_C);
  const QString wanted = typed.normalized(QString::NormalizationForm_C);
  const auto same = [](QChar letter, QChar wantedLetter) {
    if (letter.toCaseFolded() == wantedLetter.toCaseFolded()) return true;
    // The first half asks whether the typed letter is plain, the second whether the name's letter
    // is the same one without its mark. Typed e against ę: both give e, a match. Typed ę against
    // e: the plain form e differs from ę, so no match.
    return Plain(wantedLetter) == wantedLetter.toCaseFolded() && Plain(letter) == wantedLetter.toCaseFolded();
  };
  // The bound keeps start + i inside the name. A search longer than the name gets no round at all
  // and ends in false.
  for (qsizetype start = 0; start + wanted.size() <= text.size(); ++start) {
    qsizetype i = 0;
    while (i < wanted.size() && same(text[start + i], wanted[i])) ++i;
    if (i == wanted.size()) return true;
  }
  return false;
}

// The name, the number, or the number written as "nr 3".
bool Matches(const CPatient& patient, const QString& search) {
  const QString wanted = search.simplified();
  if (wanted.isEmpty()) return true;
  if (ContainsTyped(patient.name, wanted)) return true;
  QString number = wanted;
  // The name has been tried by now, so a name that itself begins with these letters is still
  // found. "nr 3", "NR3" and "3" all leave 3.
  if (number.startsWith("nr", Qt::CaseInsensitive)) number = number.mid(2).trimmed();
  bool isNumber = false;
  const qint64 id = number.toLongLong(&isNumber);
  // The whole number has to agree: 3 does not find patient 13. A lone "nr" leaves an empty text,
  // which is no number and finds nobody.
  return isNumber && id == patient.id;
}

}  // namespace

TMainWindow::TMainWindow(CModuleCatalog& catalog, CJournal& journal, QWidget* parent)
    : QMainWindow(parent),
      catalog_(catalog),
      journal_(journal),
      materials_(std::make_unique<CMaterialSwitch>(ReadingMaterialStore(catalog))) {
  setWindowTitle("Talvero");
  // NameIsFree and DeleteCurrentPatient ask through this member instead of calling the message
  // box, so putting another function here changes both questions.
  question_ = [this](const QString& title, const QString& text, const QString& goAhead) {
    return AskWithMessageBox(this, title, text, goAhead);
  };
  journalWarning_ = new QLabel(this);
  journalWarning_->setWordWrap(true);
  journalWarning_->setStyleSheet("QLabel { background: #fde2e1; color: #7a1010; padding: 6px; border-radius: 3px; }");
  journalWarning_->hide();

  auto* left = new QWidget(this);
  left->setMinimumWidth(380);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(BuildModuleBox(), 1);  // a practice has a few exercises and many patients
  leftLayout->addWidget(BuildPatientBox(), 3);
  leftLayout->addWidget(BuildTrainingBox());

  results_ = new TResultsView(this);
  progress_ = new TProgressView([this](const QString& code) { return ModuleName(code); }, this);
  // The progress lists a result waiting in the recovery file without a journal row: id 0.
  connect(progress_, &TProgressView::trainingChosen, this,
          [this](const CTrainingRecord& record) { ShowRecord(record, record.id == 0); });
  connect(progress_, &TProgressView::noteRequested, this, &TMainWindow::EditNote);
  connect(results_, &TResultsView::noteRequested, this, &TMainWindow::EditNote);
  connect(progress_, &TProgressView::statusMessage, this, &TMainWindow::ShowStatus);
  connect(results_, &TResultsView::statusMessage, this, &TMainWindow::ShowStatus);
  tabs_ = new QTabWidget(this);
  tabs_->addTab(results_, "Wyniki treningu");
  tabs_->addTab(progress_, "Postępy pacjenta");

  auto* splitter = new QSplitter(this);
  splitter->addWidget(left);
  splitter->addWidget(tabs_);
  // Index 1 is the tabs: they take the extra width when the window grows.
  splitter->setStretchFactor(1, 1);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(journalWarning_);
  layout->addWidget(splitter, 1);
  setCentralWidget(central);

  BuildMenus();
  // The lists are filled after all boxes and views exist, because choosing the first exercise
  // already runs OnSelectionChanged, which uses the patient list, the results, the progress and
  // the start button.
  FillModules();
  FillPatients(0);
  RestoreSelection();
  resize(1180, 720);
}

TMainWindow::~TMainWindow() = default;

QString TMainWindow::AboutText() {
  // Both values go into one arg call, which fills the places in a single pass, so a percent sign
  // in the path is not taken for a place to fill.
  return QStringLiteral("Talvero %1\n\nProgram do ćwiczeń terapii mowy i języka: ćwiczenia, pacjenci, wyniki "
                        "treningów i ich postępy.\n\nBaza pacjentów i wyników:\n%2")
      .arg(QStringLiteral(TALVERO_VERSION), QDir::toNativeSeparators(CDataPaths::JournalPath()));
}

void TMainWindow::BuildMenus() {
  QMenu* program = menuBar()->addMenu("&Program");
  QAction* database = program->addAction("Baza danych…");
  connect(database, &QAction::triggered, this, &TMainWindow::ChooseDatabase);
  QAction* material = program->addAction("Materiał…");
  connect(material, &QAction::triggered, this, [this] { ShowMaterialWindow(catalog_, this, materials_.get()); });
  program->addSeparator();
  QAction* quit = program->addAction("Zakończ");
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, &QWidget::close);
  addAction(quit);
  QMenu* menu = menuBar()->addMenu("Po&moc");
  QAction* about = menu->addAction("O programie");
  connect(about, &QAction::triggered, this, [this] { QMessageBox::about(this, "O programie", AboutText()); });
}

QWidget* TMainWindow::BuildModuleBox() {
  auto* box = new QGroupBox("1. Ćwiczenie", this);
  modules_ = new QTreeWidget(box);
  modules_->setHeaderHidden(true);
  modules_->setRootIsDecorated(false);
  modules_->setIndentation(18);
  // The lists take the height left over, down to a few rows; the wrapped hints keep all of theirs.
  modules_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  modules_->setMinimumHeight(48);
  moduleInfo_ = new TWrapLabel(QString(), box);
  moduleInfo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  connect(modules_, &QTreeWidget::currentItemChanged, this, &TMainWindow::OnSelectionChanged);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(modules_, 1);
  layout->addWidget(moduleInfo_);
  return box;
}

QWidget* TMainWindow::BuildPatientBox() {
  auto* box = new QGroupBox("2. Pacjent", this);
  search_ = new QLineEdit(box);
  search_->setPlaceholderText("Szukaj pacjenta (Ctrl+F)");
  search_->setToolTip("Imię, nazwisko lub numer pacjenta; lista zawęża się w czasie pisania.");
  search_->setClearButtonEnabled(true);
  auto* find = new QAction(this);
  // The action is added to the window itself, so the shortcut works wherever the focus is in it,
  // not just in this box.
  find->setShortcut(QKeySequence::Find);
  connect(find, &QAction::triggered, search_, [this] {
    search_->setFocus();
    search_->selectAll();
  });
  addAction(find);
  connect(search_, &QLineEdit::textChanged, this, &TMainWindow::FilterPatients);
  // Enter or an arrow key takes the narrowed list, choosing its first patient when none is chosen yet.
  connect(search_, &QLineEdit::returnPressed, this, &TMainWindow::ChooseFromSearch);
  // A line edit has no signal for the arrow keys, so eventFilter watches for them.
  search_->installEventFilter(this);

  patients_ = new QListWidget(box);
  // Notes wrap within the list; a horizontal scroll bar would hide their ends.
  patients_->setWordWrap(true);
  patients_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  patients_->setResizeMode(QListView::Adjust);
  // A view does not own its delegate; the list is made its parent so that it is deleted along with
  // the list.
  patients_->setItemDelegate(new TPatientDelegate(patients_));
  patients_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  patients_->setMinimumHeight(60);
  connect(patients_, &QListWidget::currentRowChanged, this, &TMainWindow::OnSelectionChanged);
  // Alt+P opens the Program menu; A belongs to "Do archiwum".
  showArchived_ = new QCheckBox("Pokaż arc&hiwum", box);
  showArchived_->setToolTip("Pokazuje na liście także pacjentów przeniesionych do archiwum.");
  // The chosen patient is kept through the rebuild. If the box is cleared while an archived
  // patient is chosen, the id is no longer in the list and nobody is chosen.
  connect(showArchived_, &QCheckBox::toggled, this, [this] {
    const auto current = CurrentPatient();
    FillPatients(current ? current->id : 0);
  });

  auto* add = new QPushButton("&Nowy pacjent…", box);
  editPatientButton_ = new QPushButton("&Zmień dane…", box);
  archiveButton_ = new QPushButton("Do &archiwum", box);
  archiveButton_->setToolTip("Pacjent znika z listy; jego wyniki zostają w bazie.");
  deleteButton_ = new QPushButton("U&suń…", box);
  deleteButton_->setToolTip("Usuwa pacjenta razem ze wszystkimi jego treningami.");
  connect(add, &QPushButton::clicked, this, &TMainWindow::AddPatient);
  connect(editPatientButton_, &QPushButton::clicked, this, &TMainWindow::EditPatient);
  connect(archiveButton_, &QPushButton::clicked, this, &TMainWindow::ToggleArchived);
  connect(deleteButton_, &QPushButton::clicked, this, &TMainWindow::DeleteCurrentPatient);
  connect(patients_, &QListWidget::itemDoubleClicked, this, &TMainWindow::EditPatient);
  auto* buttons = new QGridLayout;
  buttons->addWidget(add, 0, 0);
  buttons->addWidget(editPatientButton_, 0, 1);
  buttons->addWidget(archiveButton_, 1, 0);
  buttons->addWidget(deleteButton_, 1, 1);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(search_, 1);
  searchRow->addWidget(showArchived_);
  auto* layout = new QVBoxLayout(box);
  layout->addLayout(searchRow);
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
  startHint_ = new TWrapLabel(QString(), box);
  auto* keys = new TWrapLabel(kKeys, box);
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
      // A group's title can be seen but not selected. It holds no module pointer, so CurrentModule
      // gives null for it.
      group->setFlags(Qt::ItemIsEnabled);
      QFont bold = group->font(0);
      bold.setBold(true);
      group->setFont(0, bold);
    }
    const QString name = module->IsAvailable() ? module->DisplayName() : module->DisplayName() + " (niedostępne)";
    auto* item = new QTreeWidgetItem(group, {name});
    // The item holds a plain pointer to a module the catalog owns, so the module must live as long
    // as the tree shows it. It is stored as void* and has to be read back as void*.
    item->setData(0, kModuleRole, QVariant::fromValue<void*>(module.get()));
    if (!module->IsAvailable()) {
      item->setForeground(0, Qt::gray);
      item->setToolTip(0, module->UnavailableReason());
    }
    if (!first && module->IsAvailable()) first = item;
  }
  modules_->expandAll();
  // With no available exercise nothing is chosen here, and UpdateControls then asks for one.
  if (first) modules_->setCurrentItem(first);
  UpdateModuleInfo();
}

void TMainWindow::FillPatients(qint64 selectId) {
  {
    // Clearing and refilling would report row changes while the rows and patientList_ do not yet
    // agree. The signals stay blocked until the block ends, and OnSelectionChanged is then called
    // once for the finished list.
    const QSignalBlocker block(patients_);
    patientList_ = journal_.Patients(showArchived_->isChecked());
    // In the order of the Polish alphabet (Ł after L, Ż after Z), which databases do not keep alike.
    QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
    polish.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort leaves patients whose names compare equal in the order the journal gave them.
    std::stable_sort(patientList_.begin(), patientList_.end(),
                     [&](const CPatient& a, const CPatient& b) { return polish.compare(a.name, b.name) < 0; });
    patients_->clear();
    // Rows are added in the order of patientList_, and FilterPatients relies on that: it takes row
    // n of the list to be patientList_[n]. Sorting or inserting in one of them alone would hide
    // the wrong patients.
    for (const CPatient& patient : patientList_) {
      QString text = QStringLiteral("%1  (nr %2)").arg(patient.name).arg(patient.id);
      if (patient.archived) text += QStringLiteral(" — w archiwum");
      auto* item = new QListWidgetItem(text, patients_);
      item->setData(kPatientRole, patient.id);
      item->setData(TPatientDelegate::kNoteRole, patient.note);
      if (patient.archived) item->setForeground(Qt::darkGray);
      if (patient.id == selectId) patients_->setCurrentItem(item);
    }
  }
  // The text in the search field outlives a rebuild, so the filter has to be applied to the new
  // rows, which start out visible. It may take the choice away, so it comes before
  // OnSelectionChanged.
  FilterPatients();
  OnSelectionChanged();
}

void TMainWindow::FilterPatients() {
  for (int row = 0; row < patients_->count(); ++row)
    patients_->item(row)->setHidden(!Matches(patientList_[row], search_->text()));
  // The chosen patient stays chosen only while it can be seen; typing alone never chooses another.
  QListWidgetItem* current = patients_->currentItem();
  // Taking the choice away reports a row change, so the progress, the buttons and the hint follow
  // through OnSelectionChanged.
  if (current && current->isHidden()) patients_->setCurrentItem(nullptr);
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == search_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      ChooseFromSearch();
      // The key is used up here, so the search field does not handle it as well; other keys go on
      // to it as usual.
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainWindow::ChooseFromSearch() {
  const QListWidgetItem* current = patients_->currentItem();
  // A visible choice is kept, so the first arrow key then only moves the focus to the list. When
  // the filter hides everybody, no row is chosen.
  if (!current || current->isHidden())
    for (int row = 0; row < patients_->count(); ++row)
      if (!patients_->item(row)->isHidden()) {
        patients_->setCurrentRow(row);
        break;
      }
  patients_->setFocus();
}

CModuleLibrary* TMainWindow::CurrentModule() const {
  const QTreeWidgetItem* item = modules_->currentItem();
  return item ? static_cast<CModuleLibrary*>(item->data(0, kModuleRole).value<void*>()) : nullptr;
}

// A patient hidden by the filter counts as not chosen. The record is returned as a copy, so
// callers such as ArchiveCurrentPatient can still use it after FillPatients has replaced
// patientList_.
std::optional<CPatient> TMainWindow::CurrentPatient() const {
  const QListWidgetItem* item = patients_->currentItem();
  if (!item || item->isHidden()) return std::nullopt;
  const qint64 id = item->data(kPatientRole).toLongLong();
  for (const CPatient& patient : patientList_)
    if (patient.id == id) return patient;
  return std::nullopt;
}

QString TMainWindow::ModuleName(const QString& codeName) const {
  const CModuleLibrary* module = catalog_.FindByCodeName(codeName);
  // Results of an exercise that is no longer in the catalog still get a label, namely its code
  // name.
  return module ? module->DisplayName() : codeName;
}

QString TMainWindow::PatientName(qint64 patientId) const {
  for (const CPatient& patient : patientList_)
    if (patient.id == patientId) return patient.name;
  // patientList_ leaves out archived patients while the box is not ticked, so the journal is asked
  // next. If it does not know the id either, the name is empty.
  const auto patient = journal_.Patient(patientId);
  return patient ? patient->name : QString();
}

void TMainWindow::SelectModule(const QString& codeName) {
  for (QTreeWidgetItemIterator it(modules_); *it; ++it) {
    // The walk passes the group titles too, and their pointer is null. A code name that is not
    // found leaves the choice as it was.
    auto* module = static_cast<CModuleLibrary*>((*it)->data(0, kModuleRole).value<void*>());
    if (module && module->CodeName() == codeName) modules_->setCurrentItem(*it);
  }
}

void TMainWindow::SelectPatient(qint64 patientId) {
  for (int row = 0; row < patients_->count(); ++row)
    if (patients_->item(row)->data(kPatientRole).toLongLong() == patientId) patients_->setCurrentRow(row);
}

void TMainWindow::RememberSelection() const {
  // The choices RestoreSelection makes itself come through here too and are not written back.
  if (restoring_) return;
  QSettings settings = HostSettings();
  // A missing choice does not overwrite the stored one, so a search that hides the patient does
  // not forget who was last.
  if (const CModuleLibrary* module = CurrentModule()) settings.setValue("lastModule", module->CodeName());
  if (const auto patient = CurrentPatient()) settings.setValue("lastPatient", patient->id);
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
  // Compared with the last patient so that a mere rebuild of the list for the same one, as
  // RefreshFromJournal does, does not wipe a message still being read. 0 stands for no patient.
  if (patientId != chosenPatientId_) statusBar()->clearMessage();
  chosenPatientId_ = patientId;
  // Another patient's training left on show would take a note meant for this one.
  if (results_->Record() && results_->Record()->patientId != patientId)
    results_->ShowNothing(patient ? CRecordFormat::PatientLine(patient->name, patient->id) +
                                        " — tu pojawią się wyniki po zakończeniu treningu. Wcześniejsze treningi "
                                        "są w zakładce „Postępy pacjenta”."
                                  : QStringLiteral("Tu pojawią się wyniki po zakończeniu treningu."));
  if (module && module->IsAvailable() && patient) CTrainingRunner::LoadPatientSettings(journal_, *module, patient->id);
  ShowProgress();
  UpdateControls();
  RememberSelection();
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
  // The lines carry markup, which is why names, reasons and the folder are escaped before they go
  // in; a "<" in one of them would otherwise be read as a tag.
  moduleInfo_->setText(lines.join("<br><br>"));
  moduleInfo_->setVisible(!lines.isEmpty());
}

void TMainWindow::UpdateControls() {
  CModuleLibrary* module = CurrentModule();
  // Besides the two choices the journal has to be open, because the training number and the
  // patient's settings come from it.
  const bool ready = module && module->IsAvailable() && CurrentPatient() && journal_.IsOpen();
  // ready is tested first, so module cannot be null when its panel is asked for. An exercise
  // without a panel can still be started.
  settingsButton_->setEnabled(ready && module->Panel());
  startButton_->setEnabled(ready);
  const auto patient = CurrentPatient();
  editPatientButton_->setEnabled(patient.has_value());
  archiveButton_->setEnabled(patient.has_value());
  deleteButton_->setEnabled(patient.has_value());
  archiveButton_->setText(patient && patient->archived ? "Z &archiwum" : "Do &archiwum");
  // The first obstacle in the chain is the one named: the database, then the exercise, then the
  // patient. The last branch may use module and patient without a check because the earlier ones
  // have ruled out their absence.
  if (!journal_.IsOpen())
    startHint_->setText("Baza pacjentów jest niedostępna (zob. komunikat u góry).");
  else if (!module || !module->IsAvailable())
    startHint_->setText("Wybierz dostępne ćwiczenie.");
  else if (!patient)
    startHint_->setText(patientList_.isEmpty() ? "Dodaj pacjenta przyciskiem „Nowy pacjent…”." : "Wybierz pacjenta.");
  else
    startHint_->setText(CRecordFormat::PatientLine(patient->name, patient->id) +
                        QStringLiteral(" — trening nr %1").arg(journal_.NextTrainingNumber(patient->id)) +
                        MaterialHint(*module, *patient));
}

QString TMainWindow::MaterialHint(const CModuleLibrary& module, const CPatient& patient) const {
  // No hint when the patient has no material of their own or the exercise does not take one.
  if (patient.material.isEmpty() || !materials_->Serves(module)) return {};
  if (materials_->Store().Exists(patient.material)) return "\nMateriał: „" + patient.material + "”";
  // Said before the training, so the therapist can choose another material first.
  return "\nPliku materiału „" + patient.material +
         "” już nie ma: trening odbędzie się na materiale programu. Inny materiał wybierzesz w „Zmień dane…”.";
}

void TMainWindow::ShowProgress() {
  const auto patient = CurrentPatient();
  const qint64 id = patient ? patient->id : 0;
  // The reader holds the id, not the current choice, so it stays with this patient even if another
  // is chosen before it is called.
  progress_->ShowTrainingsReadBy(patient, [this, id] { return journal_.Trainings(id); });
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

bool TMainWindow::NameIsFree(const QString& name, qint64 exceptId) {
  // Archived patients are searched too, because a namesake there is not visible in the list.
  for (const CPatient& other : journal_.Patients(true)) {
    // exceptId leaves out the patient being edited, who would otherwise clash with their own name;
    // a new patient passes 0.
    if (other.id == exceptId || !SameName(other.name, name)) continue;
    // The first namesake settles it: with two in the database there is still one question, and its
    // answer is the result.
    return question_("Pacjent o tym nazwisku",
                     "W bazie jest już:\n" + CRecordFormat::PatientLine(other.name, other.id) +
                         (other.archived ? " — w archiwum" : "") + "\n\nZapisać jeszcze jednego pacjenta „" +
                         name.simplified() + "”?",
                     "Zapisz");
  }
  return true;
}

std::optional<qint64> TMainWindow::AddPatientNamed(const QString& name, const QString& note) {
  // The name is checked here because no dialog has done it. AddPatient checks inside its dialog
  // and goes straight to StorePatient, so the question is not put twice.
  if (!NameIsFree(name, 0)) return std::nullopt;
  return StorePatient(name, note);
}

std::optional<qint64> TMainWindow::StorePatient(const QString& name, const QString& note) {
  const auto id = journal_.AddPatient(name, note);
  if (!id) {
    QMessageBox::warning(this, "Nowy pacjent", "Nie udało się zapisać pacjenta.\n\n" + journal_.LastError());
    return std::nullopt;
  }
  // Cleared before the list is rebuilt: a leftover search could hide the new patient, and
  // FilterPatients would then take the choice away again.
  search_->clear();
  FillPatients(*id);
  return id;
}

void TMainWindow::ToggleArchived() {
  const auto patient = CurrentPatient();
  if (!patient) return;
  if (patient->archived) {
    if (!journal_.SetArchived(patient->id, false))
      QMessageBox::warning(this, "Archiwum", "Nie udało się przywrócić pacjenta.\n\n" + journal_.LastError());
    // Run after a failure as well, so the list shows what the journal really holds. A restored
    // patient stays chosen, as active patients are listed either way.
    FillPatients(patient->id);
    return;
  }
  ArchiveCurrentPatient();
}

void TMainWindow::ArchiveCurrentPatient() {
  const auto patient = CurrentPatient();
  if (!patient) return;
  if (!journal_.SetArchived(patient->id, true)) {
    QMessageBox::warning(this, "Archiwum", "Nie udało się przenieść pacjenta do archiwum.\n\n" + journal_.LastError());
    return;
  }
  // While the archive is hidden the patient has just left the list, so nobody is chosen, rather
  // than a neighbour.
  FillPatients(showArchived_->isChecked() ? patient->id : 0);
  // Shown after FillPatients, because OnSelectionChanged clears the status bar when the chosen
  // patient changes.
  ShowStatus(CRecordFormat::PatientLine(patient->name, patient->id) +
             " — w archiwum. Wyniki zostały w bazie; „Pokaż archiwum” pokazuje go na liście.");
}

void TMainWindow::DeleteCurrentPatient() {
  const auto patient = CurrentPatient();
  if (!patient) return;
  // Counted before the deletion: the question needs the number, and so does the closing message,
  // when the journal no longer has the trainings.
  const int trainings = journal_.TrainingCount(patient->id);
  QString text = CRecordFormat::PatientLine(patient->name, patient->id) +
                 QStringLiteral("\nLiczba treningów: %1\n\n").arg(trainings);
  // With no training there are no results the archive could keep.
  if (trainings == 0)
    text += "Usunąć pacjenta i jego ustawienia? Tego nie można cofnąć.";
  else
    text +=
        "Usunąć pacjenta razem ze wszystkimi jego treningami i ustawieniami? Tego nie można cofnąć. Wyniki "
        "zostaną zachowane, jeśli zamiast tego przeniesiesz pacjenta do archiwum.";
  if (!question_("Usuwanie pacjenta", text, "Usuń")) return;
  if (!journal_.DeletePatient(patient->id)) {
    QMessageBox::warning(this, "Usuwanie pacjenta", "Nie udało się usunąć pacjenta.\n\n" + journal_.LastError());
    return;
  }
  // The results view must not go on offering a note for a training that has just been deleted.
  if (results_->Record() && results_->Record()->patientId == patient->id)
    results_->ShowNothing("Tu pojawią się wyniki po zakończeniu treningu.");
  FillPatients(0);
  ShowStatus(CRecordFormat::PatientLine(patient->name, patient->id) +
             (trainings == 0 ? QStringLiteral(" — usunięty.")
                             : QStringLiteral(" — usunięty razem z treningami (%1).").arg(trainings)));
}

QStringList TMainWindow::OwnMaterials() const {
  QStringList names;
  for (const CMaterialEntry& entry : materials_->Store().List())
    if (!entry.shipped) names.append(entry.name);
  return names;
}

void TMainWindow::AddPatient() {
  TPatientDialog dialog("Nowy pacjent", QString(), QString(), OwnMaterials(), QString(), this);
  // Asked while the dialog is open, so "Anuluj" to the question leaves what was typed in it.
  dialog.SetNameCheck([this](const QString& name) { return NameIsFree(name, 0); });
  if (dialog.exec() != QDialog::Accepted) return;
  const auto id = StorePatient(dialog.Name(), dialog.Note());
  // The journal's AddPatient takes just a name and a note, so a chosen material needs a second
  // write.
  if (!id || dialog.Material().isEmpty()) return;
  // The new record is read back first, so that the update changes the material and leaves the rest
  // as stored. If that update fails, the patient still exists, without the material.
  std::optional<CPatient> patient = journal_.Patient(*id);
  if (!patient) return;
  patient->material = dialog.Material();
  if (!journal_.UpdatePatient(*patient))
    QMessageBox::warning(this, "Nowy pacjent", "Nie udało się zapisać materiału pacjenta.\n\n" + journal_.LastError());
  // StorePatient filled the list before the material was written; MaterialHint reads it from
  // patientList_, so the list is loaded once more.
  FillPatients(*id);
}

void TMainWindow::EditPatient() {
  auto patient = CurrentPatient();
  if (!patient) return;
  TPatientDialog dialog(QStringLiteral("Dane pacjenta nr %1").arg(patient->id), patient->name, patient->note,
                        OwnMaterials(), patient->material, this);
  const qint64 id = patient->id;
  // The patient's own id is left out of the check, so saving with the name unchanged raises no
  // question about a namesake.
  dialog.SetNameCheck([this, id](const QString& name) { return NameIsFree(name, id); });
  if (dialog.exec() != QDialog::Accepted) return;
  patient->name = dialog.Name();
  patient->note = dialog.Note();
  patient->material = dialog.Material();
  if (!journal_.UpdatePatient(*patient))
    QMessageBox::warning(this, "Dane pacjenta", "Nie udało się zapisać zmian.\n\n" + journal_.LastError());
  // After a failed update this brings back the stored values in place of the ones typed.
  FillPatients(patient->id);
}

void TMainWindow::OpenSettings() {
  CModuleLibrary* module = CurrentModule();
  const auto patient = CurrentPatient();
  if (!module || !module->Panel() || !patient) return;
  TSettingsDialog dialog(module->Panel(), module->PropForm(),
                         module->DisplayName() + ": ustawienia – " + CRecordFormat::PatientLine(patient->name, patient->id), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Settings are kept per patient and exercise, under the exercise's code name. The values are
  // read from the panel itself, the same one OnSelectionChanged loads them into.
  if (!journal_.SaveSettings(patient->id, module->CodeName(), ReadPanelValues(module->Panel())))
    QMessageBox::warning(
        this, "Ustawienia",
        "Ustawienia obowiązują do końca pracy programu, ale nie udało się ich zapisać.\n\n" + journal_.LastError());
}

void TMainWindow::StartTraining() {
  CModuleLibrary* module = CurrentModule();
  const auto patient = CurrentPatient();
  if (!module || !module->IsAvailable() || !patient) return;
  CTrainingRunner runner(journal_, materials_.get());
  const CTrainingOutcome outcome = runner.Run(*module, patient->id);
  // Refreshed before the outcome is reported, because message boxes may hold up ReportOutcome, and
  // the progress and the next training number in the hint should already be right behind them.
  ShowProgress();
  UpdateControls();
  ReportOutcome(outcome);
}

void TMainWindow::ReportOutcome(const CTrainingOutcome& outcome) {
  if (outcome.record) ShowRecord(*outcome.record, outcome.stored != CJournal::CStoreOutcome::Stored);
  // Without a record there is nothing to store, so the method ends before the storage messages. A
  // negative showResult means the exercise did not start; otherwise it ran but handed over no
  // results.
  if (!outcome.record) {
    results_->ShowNothing(outcome.showResult < 0 ? "Nie udało się uruchomić ćwiczenia."
                                                 : "Ćwiczenie nie przekazało wyników tego treningu.");
    tabs_->setCurrentWidget(results_);
    return;
  }
  // One message for everything that went wrong, each with the database's own reason.
  QStringList problems;
  if (!outcome.materialProblem.isEmpty())
    problems.append(outcome.materialProblem + "\nTrening odbył się na materiale programu. Materiał pacjenta można "
                    "wybrać przyciskiem „Zmień dane…”.");
  // The material, the storing and the settings can fail independently, so one training can add up
  // to three entries; the recovery file and the loss below exclude each other.
  if (outcome.stored == CJournal::CStoreOutcome::KeptInRecovery)
    problems.append("Nie udało się zapisać wyniku w bazie (" + outcome.storeError +
                    ").\nWynik nie przepadł: zachowano go w pliku\n" + journal_.RecoveryPath() +
                    "\ni zostanie przeniesiony do bazy, gdy ta znów odpowie (najpóźniej przy następnym uruchomieniu"
                    " programu).\nMożna dalej prowadzić treningi.");
  if (outcome.stored == CJournal::CStoreOutcome::Lost)
    problems.append("Nie udało się zapisać wyniku ani w bazie, ani w pliku awaryjnym\n" + journal_.RecoveryPath() +
                    "\n(" + outcome.storeError + ").\nPrzepisz wyniki z ekranu, zanim zamkniesz program.");
  if (!outcome.settingsSaved)
    problems.append("Nie udało się zapisać ustawień pacjenta (" + outcome.settingsError +
                    ");\nnastępny trening zacznie się od poprzednio zapisanego poziomu.");
  if (problems.isEmpty()) return;
  // The result itself was kept when the material was the only thing amiss.
  const QString title =
      problems.size() == 1 && !outcome.materialProblem.isEmpty() ? "Materiał pacjenta" : "Zapis wyniku";
  // A lost result is marked as critical because the screen then holds the only copy of it.
  if (outcome.stored == CJournal::CStoreOutcome::Lost)
    QMessageBox::critical(this, title, problems.join("\n\n"));
  else
    QMessageBox::warning(this, title, problems.join("\n\n"));
}

void TMainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Not while a dialog or a training of ours is still on the way back.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !QApplication::activeModalWidget())
    RefreshFromJournal();
}

void TMainWindow::RefreshFromJournal() {
  const bool wasOpen = journal_.IsOpen();
  const auto waiting = [this] { return CRecoveryFile::ReadLines(journal_.RecoveryPath()).size(); };
  const qsizetype waitingBefore = waiting();
  if (!journal_.Reconnect()) {
    // A journal that was already closed has had its warning shown, and that text, with its reason,
    // stays. A new one is written when the connection has just been lost.
    if (!wasOpen) return;
    journalWarning_->setText("Serwer bazy " + journal_.DatabasePath() +
                             " nie odpowiada. Program działa dalej: wyniki treningów zapisuje w pliku awaryjnym " +
                             journal_.RecoveryPath() + " i wyśle je do bazy, gdy serwer znów odpowie.");
    journalWarning_->show();
    return;
  }
  journalWarning_->hide();
  // Taken before the rebuild so the same patient is chosen again. On a shared server other
  // computers may have changed the list meanwhile, so it is read afresh.
  const auto patient = CurrentPatient();
  FillPatients(patient ? patient->id : 0);
  // What Reconnect sent is the drop in the number of lines: 3 before and 1 after means 2 moved. No
  // drop, no message.
  if (const qsizetype sent = waitingBefore - waiting(); sent > 0)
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

void TMainWindow::ShowJournalProblem() {
  // A server comes back by itself; RefreshFromJournal connects again whenever the window is activated.
  if (journal_.DatabasePath().startsWith("postgresql://")) {
    journalWarning_->setText("Serwer bazy " + journal_.DatabasePath() + " nie odpowiada: " + journal_.LastError() +
                             ". Program połączy się sam, gdy serwer odpowie (sprawdza to przy każdym powrocie do "
                             "tego okna); wyniki czekające w pliku awaryjnym " + journal_.RecoveryPath() +
                             " zostaną wtedy wysłane do bazy.");
    journalWarning_->show();
    return;
  }
  journalWarning_->setText("Baza pacjentów i wyników jest niedostępna: " + journal_.LastError() +
                           ". Zamknij program, usuń przyczynę i uruchom go ponownie.");
  journalWarning_->show();
}

void TMainWindow::ReportJournalAtStart() {
  if (!journal_.IsOpen()) {
    ShowJournalProblem();
    return;
  }
  // The journal keeps the result of its last import from the recovery file; this method only
  // reports it.
  const CRecoveryImport& import = journal_.LastImport();
  if (import.imported > 0)
    QMessageBox::information(
        this, "Wyniki odzyskane",
        QStringLiteral("Wyniki przeniesione do bazy z pliku awaryjnego: %1.").arg(import.imported));
  // Checked apart from the success above, as both can be true: with 2 results moved and 1 still
  // waiting, the two messages appear one after the other.
  if (import.waiting > 0 || import.unreadable > 0)
    QMessageBox::warning(this, "Plik awaryjny",
                         QStringLiteral("Plik %1 zostaje na miejscu.\n\nWyniki, których nie udało się przenieść "
                                        "do bazy: %2.\nWiersze nie do odczytania: %3.")
                             .arg(journal_.RecoveryPath())
                             .arg(import.waiting)
                             .arg(import.unreadable));
}
