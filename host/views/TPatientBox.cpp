// The main window's patient group: finding, adding, changing, archiving and deleting patients.
#include "TPatientBox.h"

#include <QAction>
#include <QCheckBox>
#include <QScopedValueRollback>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "CDrawnIcon.h"
#include "CHostClock.h"
#include "CMaterialSwitch.h"
#include "CPatientFilter.h"
#include "CPatientModel.h"
#include "CRecordFormat.h"
#include "TBinDialog.h"
#include "TPatientDelegate.h"
#include "TPatientDialog.h"

namespace {

// Blanks at the ends are dropped, runs of blanks inside count as one and case is ignored, so " AB
// c" equals "ab C". Letters that differ only by a diacritic stay different.
bool SameName(const QString& a, const QString& b) {
  return a.simplified().compare(b.simplified(), Qt::CaseInsensitive) == 0;
}

// A grey disc with a white cross, the usual sign for emptying a search field.
QIcon ClearIcon() {
  return DrawnIcon(QSize(16, 16), [](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x80, 0x80, 0x80));
    // The disc runs from 1 to 15 and the cross from 5.5 to 10.5, both centred on 8 in the 16-pixel
    // square; a new size means changing all of these numbers together.
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
  });
}

}  // namespace

// Builds and connects the widgets but reads nothing from the journal: the list stays empty and the
// buttons are not matched to a choice until Fill runs.
TPatientBox::TPatientBox(CJournal& journal, const CMaterialSwitch& materials, QWidget* parent)
    : QGroupBox("2. Pacjent", parent), journal_(journal), materials_(materials) {
  search_ = new QLineEdit(this);
  search_->setPlaceholderText("Szukaj pacjenta (Ctrl+F)");
  search_->setToolTip("Imię, nazwisko lub numer pacjenta; lista zawęża się w czasie pisania.");
  // The style's own clear button would look up the icon themes and open every image plugin during the start.
  QAction* clear = search_->addAction(ClearIcon(), QLineEdit::TrailingPosition);
  clear->setToolTip("Wyczyść");
  // textChanged fires only on a change, so the field's empty beginning has to hide the button by
  // hand.
  clear->setVisible(false);
  connect(clear, &QAction::triggered, search_, &QLineEdit::clear);
  connect(search_, &QLineEdit::textChanged, clear,
          [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
  auto* find = new QAction(this);
  find->setShortcut(QKeySequence::Find);
  connect(find, &QAction::triggered, search_, [this] {
    search_->setFocus();
    search_->selectAll();
  });
  // The shortcut works only once the action belongs to a widget; from here it answers anywhere in
  // the active window, whatever has the focus.
  addAction(find);
  connect(search_, &QLineEdit::textChanged, this, &TPatientBox::FilterPatients);
  // Enter or an arrow key takes the narrowed list, choosing its first patient when none is chosen yet.
  connect(search_, &QLineEdit::returnPressed, this, &TPatientBox::ChooseFromSearch);
  search_->installEventFilter(this);

  model_ = new CPatientModel(this);
  filter_ = new CPatientFilter(this);
  // The view sees the filter's rows, not the model's. A row number has to pass through mapToSource
  // or mapFromSource before it is used on the other side, or a narrowed list would give the wrong
  // patient.
  filter_->setSourceModel(model_);
  patients_ = new QListView(this);
  patients_->setModel(filter_);
  // Notes wrap within the list; a horizontal scroll bar would hide their ends.
  patients_->setWordWrap(true);
  patients_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  patients_->setResizeMode(QListView::Adjust);
  patients_->setItemDelegate(new TPatientDelegate(patients_));
  patients_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  patients_->setMinimumHeight(60);
  // The current row also changes while the rows are being replaced or filtered. filling_ silences
  // those steps, and the method that set it reports the outcome itself when the list is settled.
  connect(patients_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (!filling_) OnSelectionChanged();
  });
  // Alt+P opens the Program menu; A belongs to "Do archiwum".
  showArchived_ = new QCheckBox("Pokaż arc&hiwum", this);
  showArchived_->setToolTip("Pokazuje na liście także pacjentów przeniesionych do archiwum.");
  // The chosen patient is carried over to the new list. An archived one that is no longer listed
  // leaves nobody chosen; 0 is passed when there was no choice.
  connect(showArchived_, &QCheckBox::toggled, this, [this] {
    const auto current = CurrentPatient();
    Fill(current ? current->id : 0);
  });

  auto* add = new QPushButton("&Nowy pacjent…", this);
  editPatientButton_ = new QPushButton("&Zmień dane…", this);
  archiveButton_ = new QPushButton("Do &archiwum", this);
  archiveButton_->setToolTip("Pacjent znika z listy; jego wyniki zostają w bazie.");
  deleteButton_ = new QPushButton("U&suń…", this);
  deleteButton_->setToolTip(
      QStringLiteral("Przenosi pacjenta razem ze wszystkimi jego treningami do kosza, skąd można go przywrócić przez "
                     "%1 dni.")
          .arg(kBinDays));
  binButton_ = new QPushButton("&Kosz…", this);
  binButton_->setToolTip("Usunięci pacjenci: przywracanie i usuwanie na dobre.");
  connect(add, &QPushButton::clicked, this, &TPatientBox::AddPatient);
  connect(editPatientButton_, &QPushButton::clicked, this, &TPatientBox::EditPatient);
  connect(archiveButton_, &QPushButton::clicked, this, &TPatientBox::ToggleArchived);
  connect(deleteButton_, &QPushButton::clicked, this, &TPatientBox::DeleteCurrentPatient);
  connect(binButton_, &QPushButton::clicked, this, &TPatientBox::ShowBin);
  // The first press of the double click has already made the row current, and the current patient
  // is the one EditPatient works on.
  connect(patients_, &QListView::doubleClicked, this, &TPatientBox::EditPatient);
  auto* buttons = new QGridLayout;
  buttons->addWidget(add, 0, 0);
  buttons->addWidget(editPatientButton_, 0, 1);
  buttons->addWidget(archiveButton_, 1, 0);
  buttons->addWidget(deleteButton_, 1, 1);
  buttons->addWidget(binButton_, 2, 1);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(search_, 1);
  searchRow->addWidget(showArchived_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(searchRow);
  layout->addWidget(patients_, 1);
  layout->addLayout(buttons);
}

// Rereads the patients from the journal, keeps the typed search in force and chooses selectId, or
// nobody when that patient is not listed or the search hides it. The selection is reported once at
// the end even if the same patient stays chosen, so listeners also pick up changed data.
void TPatientBox::Fill(qint64 selectId) {
  {
    // The inner block ends before OnSelectionChanged, so the flag is back to its earlier value by
    // the time listeners run and may choose a patient themselves.
    const QScopedValueRollback filling(filling_, true);
    model_->SetPatients(journal_.Patients(showArchived_->isChecked()));
    filter_->SetSearch(search_->text());
    patients_->setCurrentIndex(IndexOf(selectId));
  }
  OnSelectionChanged();
}

// Gives an invalid index in two cases: the patient is not in the model, or it is there but the
// search filters its row out. Passed to setCurrentIndex, either one clears the choice.
QModelIndex TPatientBox::IndexOf(qint64 patientId) const {
  const auto row = model_->RowOf(patientId);
  return row ? filter_->mapFromSource(model_->index(*row)) : QModelIndex();
}

void TPatientBox::FilterPatients() {
  // Read before the filter changes, because the choice is found through the filter's current index
  // and may be gone afterwards.
  const auto before = CurrentPatient();
  {
    const QScopedValueRollback filling(filling_, true);
    filter_->SetSearch(search_->text());
    // The chosen patient stays chosen only while it can be seen; typing alone never chooses another, which the
    // view would do when the chosen row goes.
    patients_->setCurrentIndex(before ? IndexOf(before->id) : QModelIndex());
  }
  const auto after = CurrentPatient();
  // The earlier patient either stays chosen or nobody is, so comparing whether there is one is
  // enough. Keys that leave the choice alone send no signal, which spares the listeners work on
  // each letter typed.
  if (before.has_value() != after.has_value()) OnSelectionChanged();
}

// Returning true keeps the arrow from the search field, and the list does not get it either: the
// press that moves the focus does not also step past the first patient.
bool TPatientBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == search_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      ChooseFromSearch();
      return true;
    }
  }
  return QGroupBox::eventFilter(watched, event);
}

// A patient already chosen stays chosen, and an empty list merely takes the focus. Here filling_
// is not set, so choosing the first row reports the selection through currentChanged.
void TPatientBox::ChooseFromSearch() {
  if (!patients_->currentIndex().isValid() && filter_->rowCount() > 0) patients_->setCurrentIndex(filter_->index(0, 0));
  patients_->setFocus();
}

// The result is a copy, so callers can go on using it after Fill has replaced the rows, as the
// status messages do.
std::optional<CPatient> TPatientBox::CurrentPatient() const {
  const QModelIndex current = filter_->mapToSource(patients_->currentIndex());
  if (!current.isValid()) return std::nullopt;
  return model_->Patient(current.row());
}

// The model also holds the rows the search hides. The journal is asked only about patients outside
// the list, and an empty name means it does not know the patient either.
QString TPatientBox::PatientName(qint64 patientId) const {
  if (const auto row = model_->RowOf(patientId)) return model_->Patient(*row).name;
  const auto patient = journal_.Patient(patientId);
  return patient ? patient->name : QString();
}

// Counts the model's rows, not the filter's, so a search that matches nobody does not make the box
// empty.
bool TPatientBox::IsEmpty() const { return model_->rowCount() == 0; }

// An id that is not in the list at all leaves the present choice as it was.
void TPatientBox::SelectPatient(qint64 patientId) {
  // One the search hides leaves nobody chosen, as choosing it in sight and then searching would.
  if (model_->RowOf(patientId)) patients_->setCurrentIndex(IndexOf(patientId));
}

// The buttons are updated before the signal, so a listener finds them matching the new choice.
void TPatientBox::OnSelectionChanged() {
  UpdateButtons();
  emit selectionChanged();
}

void TPatientBox::UpdateButtons() {
  const auto patient = CurrentPatient();
  editPatientButton_->setEnabled(patient.has_value());
  archiveButton_->setEnabled(patient.has_value());
  deleteButton_->setEnabled(patient.has_value());
  // The caption follows the same flag ToggleArchived branches on, so the button does what it says.
  archiveButton_->setText(patient && patient->archived ? "Z &archiwum" : "Do &archiwum");
}

// True when nobody else has the name or the therapist agrees to a second one. Archived patients
// are compared too, and only the first match is asked about. exceptId keeps a patient from
// clashing with itself: editing patient 7 without renaming passes 7 and skips that row, while a
// new patient passes 0.
bool TPatientBox::NameIsFree(const QString& name, qint64 exceptId) {
  for (const CPatient& other : journal_.Patients(true)) {
    if (other.id == exceptId || !SameName(other.name, name)) continue;
    return question_("Pacjent o tym nazwisku",
                     "W bazie jest już:\n" + CRecordFormat::PatientLine(other.name, other.id) +
                         (other.archived ? " — w archiwum" : "") + "\n\nZapisać jeszcze jednego pacjenta „" +
                         name.simplified() + "”?",
                     "Zapisz");
  }
  return true;
}

std::optional<qint64> TPatientBox::AddPatientNamed(const QString& name, const QString& note) {
  if (!NameIsFree(name, 0)) return std::nullopt;
  return StorePatient(name, note);
}

// Does not check the name: both ways here, AddPatientNamed and the dialog with its name check,
// have dealt with that, and a check here would ask the therapist twice.
std::optional<qint64> TPatientBox::StorePatient(const QString& name, const QString& note) {
  // A name pasted with a line break is one line in every list and report.
  const auto id = journal_.AddPatient(name.simplified(), note);
  if (!id) {
    QMessageBox::warning(this, "Nowy pacjent", "Nie udało się zapisać pacjenta.\n\n" + journal_.LastError());
    return std::nullopt;
  }
  // A search left from before could hide the new patient, and Fill would then choose nobody.
  search_->clear();
  Fill(*id);
  return id;
}

void TPatientBox::ToggleArchived() {
  const auto patient = CurrentPatient();
  if (!patient) return;
  if (patient->archived) {
    if (!journal_.SetArchived(patient->id, false))
      QMessageBox::warning(this, "Archiwum", "Nie udało się przywrócić pacjenta.\n\n" + journal_.LastError());
    // Runs after a failure as well, so the list again shows what the journal holds.
    Fill(patient->id);
    return;
  }
  ArchiveCurrentPatient();
}

void TPatientBox::ArchiveCurrentPatient() {
  const auto patient = CurrentPatient();
  if (!patient) return;
  if (!journal_.SetArchived(patient->id, true)) {
    QMessageBox::warning(this, "Archiwum", "Nie udało się przenieść pacjenta do archiwum.\n\n" + journal_.LastError());
    return;
  }
  // With the archive hidden the patient has left the list, so nobody is chosen; with it shown the
  // patient stays chosen under the new state.
  Fill(showArchived_->isChecked() ? patient->id : 0);
  // Sent after Fill, whose selection signal comes first; a listener that clears its status on a
  // new choice does not wipe this message.
  emit statusMessage(CRecordFormat::PatientLine(patient->name, patient->id) +
                     " — w archiwum. Wyniki zostały w bazie; „Pokaż archiwum” pokazuje go na liście.");
}

void TPatientBox::DeleteCurrentPatient() {
  const auto patient = CurrentPatient();
  if (!patient) return;
  // Counted before the move, so the question and the closing message give the same number.
  const int trainings = journal_.TrainingCount(patient->id);
  const QString days = QString::number(kBinDays);
  QString text = CRecordFormat::PatientLine(patient->name, patient->id) +
                 QStringLiteral("\nLiczba treningów: %1\n\n").arg(trainings);
  // With no training there are no results the archive could keep.
  if (trainings == 0)
    text += "Usunąć pacjenta i jego ustawienia? Pacjent trafi do kosza, z którego można go przywrócić przez " + days +
            " dni; potem zostanie usunięty na dobre.";
  else
    text += "Usunąć pacjenta razem ze wszystkimi jego treningami i ustawieniami? Pacjent trafi do kosza, z którego "
            "można go przywrócić razem z treningami przez " + days +
            " dni; potem zostanie usunięty na dobre. Jeśli wyniki mają zostać na liście, przenieś pacjenta do "
            "archiwum.";
  if (!question_("Usuwanie pacjenta", text, "Usuń")) return;
  if (!journal_.MoveToBin(patient->id, CHostClock::Now())) {
    QMessageBox::warning(this, "Usuwanie pacjenta", "Nie udało się usunąć pacjenta.\n\n" + journal_.LastError());
    return;
  }
  // Listeners hear of the deletion while the patient is still listed and chosen; the selection
  // signal with nobody chosen follows from Fill.
  emit patientDeleted(patient->id);
  Fill(0);
  emit statusMessage(CRecordFormat::PatientLine(patient->name, patient->id) +
                     (trainings == 0 ? QStringLiteral(" — w koszu.")
                                     : QStringLiteral(" — w koszu razem z treningami (%1).").arg(trainings)) +
                     " Przez " + days + " dni można go przywrócić przyciskiem „Kosz…”.");
}

void TPatientBox::ShowBin() {
  // One bin window at a time; a second click brings it forward.
  if (auto* open = findChild<TBinDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
    open->Refresh();
    open->raise();
    open->activateWindow();
    return;
  }
  // Being a direct child of this box is what lets the search above find the window again.
  // WA_DeleteOnClose removes it once closed, so the next click builds a new one.
  auto* bin = new TBinDialog(journal_, question_, this);
  bin->setAttribute(Qt::WA_DeleteOnClose);
  connect(bin, &TBinDialog::patientRestored, this, [this](qint64 patientId) {
    // As after adding, a leftover search could hide the patient that is about to be chosen.
    search_->clear();
    const auto patient = journal_.Patient(patientId);
    // One archived before it was deleted comes back to the archive; the list shows it, chosen.
    if (patient && patient->archived && !showArchived_->isChecked()) {
      // Without the block, ticking the box would run its own Fill for the previously chosen
      // patient, reading the list twice and reporting a selection that is replaced at once.
      const QSignalBlocker block(showArchived_);
      showArchived_->setChecked(true);
    }
    Fill(patientId);
    if (patient)
      emit statusMessage(CRecordFormat::PatientLine(patient->name, patient->id) +
                         QStringLiteral(" — przywrócony z kosza razem z treningami (%1).")
                             .arg(journal_.TrainingCount(patientId)));
  });
  // open() returns at once while the window stays up, which is why it is created with new and
  // answers through a signal.
  bin->open();
}

QStringList TPatientBox::OwnMaterials() const {
  QStringList names;
  for (const CMaterialEntry& entry : materials_.Store().List())
    if (!entry.shipped) names.append(entry.name);
  return names;
}

// Holds only the materials that have a problem, by name; one missing from the result had an empty
// problem text.
QHash<QString, QString> TPatientBox::MaterialProblems() const {
  QHash<QString, QString> problems;
  for (const QString& name : OwnMaterials())
    if (const QString problem = materials_.Problem(name); !problem.isEmpty()) problems.insert(name, problem);
  return problems;
}

// Said before the dialog opens, so nothing typed into it is lost.
bool TPatientBox::ChangesCanBeMade(const QString& title) {
  // An empty text is the permission to go on. Any other is shown as the reason, with the full stop
  // added here.
  const QString refusal = journal_.PatientChangeRefusal();
  if (refusal.isEmpty()) return true;
  QMessageBox::information(this, title, refusal + ".");
  return false;
}

// Works in two steps, since StorePatient takes only a name and a note: the patient is stored
// first, then read back and updated with the material. If the second step fails, the patient stays
// in the journal without it and a warning says so.
void TPatientBox::AddPatient() {
  if (!ChangesCanBeMade("Nowy pacjent")) return;
  TPatientDialog dialog("Nowy pacjent", QString(), QString(), OwnMaterials(), QString(), this);
  dialog.MarkMaterials(MaterialProblems());
  // Asked while the dialog is open, so "Anuluj" to the question leaves what was typed in it.
  dialog.SetNameCheck([this](const QString& name) { return NameIsFree(name, 0); });
  if (dialog.exec() != QDialog::Accepted) return;
  const auto id = StorePatient(dialog.Name(), dialog.Note());
  if (!id || dialog.Material().isEmpty()) return;
  // The whole record is read back because UpdatePatient takes a complete patient, not a single
  // field.
  std::optional<CPatient> patient = journal_.Patient(*id);
  if (!patient) return;
  patient->material = dialog.Material();
  if (!journal_.UpdatePatient(*patient))
    QMessageBox::warning(this, "Nowy pacjent", "Nie udało się zapisać materiału pacjenta.\n\n" + journal_.LastError());
  // StorePatient filled the list before the material was set, so it is read once more.
  Fill(*id);
}

void TPatientBox::EditPatient() {
  // A copy of the listed patient: the fields the dialog does not offer, such as the archive flag,
  // go back to the journal with the values they had.
  auto patient = CurrentPatient();
  if (!patient || !ChangesCanBeMade("Dane pacjenta")) return;
  TPatientDialog dialog(QStringLiteral("Dane pacjenta nr %1").arg(patient->id), patient->name, patient->note,
                        OwnMaterials(), patient->material, this);
  dialog.MarkMaterials(MaterialProblems());
  const qint64 id = patient->id;
  // With the patient's own id excepted, keeping the name raises no question, while taking another
  // patient's name does.
  dialog.SetNameCheck([this, id](const QString& name) { return NameIsFree(name, id); });
  if (dialog.exec() != QDialog::Accepted) return;
  patient->name = dialog.Name();
  patient->note = dialog.Note();
  patient->material = dialog.Material();
  if (!journal_.UpdatePatient(*patient))
    QMessageBox::warning(this, "Dane pacjenta", "Nie udało się zapisać zmian.\n\n" + journal_.LastError());
  // Also drops the edited values from view when saving failed. The search stays in force here, so
  // a patient whose new data no longer match it ends up not chosen.
  Fill(patient->id);
}
