// The editor of one material: levels, the sets of the chosen level, the names' numbers and the findings, checked
// again after every change.
#include "TMaterialEditor.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QMessageBox>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

#include "CSetDelegate.h"
#include "CSetTableModel.h"

namespace {

// Data roles of the items in findingList_: RunChecks stores a finding's level and set numbers
// under them, and OpenFinding reads them back to find the place.
constexpr int kLevelRole = Qt::UserRole;
constexpr int kSetRole = Qt::UserRole + 1;

// One change of the material, kept as the states before and after it with the place shown in each.
class CMaterialStep : public QUndoCommand {
 public:
  // Holds a whole copy of the material, not a difference, so a step can be restored without
  // knowing what kind of change it was. A row of -1 means that no set was current.
  struct CState {
    CMaterialModel material;
    int level, row;
  };
  // The change must already be made when the step is built: `before` is the last committed state
  // and `after` the present one. Both directions go through the same `restore` callback.
  CMaterialStep(const QString& name, CState before, CState after, std::function<void(const CState&)> restore)
      : QUndoCommand(name), before_(std::move(before)), after_(std::move(after)), restore_(std::move(restore)) {}
  void undo() override { restore_(before_); }
  // QUndoStack::push() calls redo() at once. Without first_, that call would restore the state
  // already on screen, rebuilding the table in the middle of OnEdited.
  void redo() override {
    // Pushed after the change was made.
    if (first_) {
      first_ = false;
      return;
    }
    restore_(after_);
  }

 private:
  CState before_, after_;
  std::function<void(const CState&)> restore_;
  bool first_ = true;
};

// Decides whether RemoveSelectedSets may delete without asking. Blanks alone count as empty, while
// a line kept as written counts as filled whatever its words and names hold. The right name and
// the phrase are not looked at, so a set with just those chosen is still empty.
bool IsEmpty(const CMaterialSet& set) {
  if (set.IsWritten()) return false;
  for (const QString& word : set.words)
    if (!word.trimmed().isEmpty()) return false;
  for (const QString& name : set.names)
    if (!name.trimmed().isEmpty()) return false;
  return true;
}

QIcon FindingIcon(const QWidget* widget, CFindingKind kind) {
  return widget->style()->standardIcon(kind == CFindingKind::Problem ? QStyle::SP_MessageBoxWarning
                                                                     : QStyle::SP_MessageBoxInformation);
}

}  // namespace

TMaterialEditor::TMaterialEditor(QWidget* parent) : QWidget(parent) {
  // The stack must exist before SetMaterial runs at the end of the constructor, since that clears
  // it.
  undo_ = new QUndoStack(this);
  undoAction_ = undo_->createUndoAction(this, "&Cofnij");
  redoAction_ = undo_->createRedoAction(this, "&Ponów");
  undoAction_->setShortcut(QKeySequence::Undo);
  redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  // With this context the shortcuts answer while the focus is in the editor or one of its
  // children. They need addAction() to be tied to this widget at all.
  for (QAction* action : {undoAction_, redoAction_}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
  }
  // Keeps modified_ in step with the stack after an undo or redo. SetMaterial, SetUnmodified and
  // OnEdited set modified_ before they touch the stack, so the flag already agrees here and no
  // extra Modified goes out. Example: after one edit of a clean material, undo brings clean = true
  // while modified_ is still true, so the flag drops and Modified is emitted.
  connect(undo_, &QUndoStack::cleanChanged, this, [this](bool clean) {
    if (restoring_ || undo_->isClean() == !modified_) return;
    modified_ = !clean;
    emit Modified();
  });
  // The default button is the one that cancels, so Enter pressed by habit removes nothing. Closing
  // the box also counts as a refusal, because the result is true just for the go-ahead button.
  confirm_ = [this](const QString& text, const QString& goAhead) {
    QMessageBox box(QMessageBox::Question, window()->windowTitle(), text, QMessageBox::NoButton, this);
    QPushButton* ahead = box.addButton(goAhead, QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton("Anuluj", QMessageBox::RejectRole));
    box.exec();
    return box.clickedButton() == ahead;
  };
  auto* splitter = new QSplitter(Qt::Vertical, this);
  auto* top = new QWidget(splitter);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addWidget(BuildLevelBox());
  topLayout->addWidget(BuildSetBox(), 1);
  splitter->addWidget(top);
  splitter->addWidget(BuildFindingBox());
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);
  // Starts empty and read-only. This has to come after the three Build calls, because it fills the
  // widgets and the table model they create.
  SetMaterial({}, true);
}

// The undo stack, a child, is destroyed after this editor's members and tells of its clean state as it goes.
TMaterialEditor::~TMaterialEditor() { undo_->disconnect(this); }

// The list's current row drives the table: a change of it runs ShowLevel, whether it comes from a
// click or from SelectLevel. FillLevels blocks that signal while it rebuilds the list.
QWidget* TMaterialEditor::BuildLevelBox() {
  auto* box = new QGroupBox("Poziomy", this);
  levels_ = new QListWidget(box);
  levels_->setMinimumWidth(150);
  box->setMaximumWidth(230);
  addLevel_ = new QPushButton("Dodaj poziom", box);
  removeLevel_ = new QPushButton("Usuń poziom", box);
  levelUp_ = new QPushButton("W górę", box);
  levelDown_ = new QPushButton("W dół", box);
  levelUp_->setToolTip("Poziom będzie łatwiejszy: wcześniej w kolejności");
  levelDown_->setToolTip("Poziom będzie trudniejszy: później w kolejności");
  connect(levels_, &QListWidget::currentRowChanged, this, &TMaterialEditor::ShowLevel);
  connect(addLevel_, &QPushButton::clicked, this, &TMaterialEditor::AddLevel);
  connect(removeLevel_, &QPushButton::clicked, this, &TMaterialEditor::RemoveLevel);
  connect(levelUp_, &QPushButton::clicked, this, [this] { MoveLevel(-1); });
  connect(levelDown_, &QPushButton::clicked, this, [this] { MoveLevel(1); });
  auto* layout = new QGridLayout(box);
  layout->addWidget(levels_, 0, 0, 1, 2);
  layout->addWidget(addLevel_, 1, 0);
  layout->addWidget(removeLevel_, 1, 1);
  layout->addWidget(levelUp_, 2, 0);
  layout->addWidget(levelDown_, 2, 1);
  return box;
}

QWidget* TMaterialEditor::BuildSetBox() {
  auto* box = new QGroupBox("Przykłady poziomu", this);
  setsTitle_ = new QLabel(box);
  setsTitle_->setWordWrap(true);
  sets_ = new CSetTableModel(this);
  table_ = new QTableView(box);
  // The model goes in before selectionModel() is connected below, because setModel() gives the
  // view a new selection model and a connection to the earlier one would be lost.
  table_->setModel(sets_);
  table_->setItemDelegate(new CSetDelegate([this](const QString& why) { ShowRefusal(why); }, table_));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  // Stretch is set for the whole header first; the two calls after it then make exceptions of the
  // narrow columns. In the opposite order this call would overwrite them.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(CSetTableModel::Right, QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(CSetTableModel::Phrase, QHeaderView::ResizeToContents);
  // No column narrower than its caption: on a narrow screen the table scrolls sideways instead of cutting them.
  QFont captionFont = table_->horizontalHeader()->font();
  captionFont.setBold(true);
  table_->horizontalHeader()->setMinimumSectionSize(QFontMetrics(captionFont).horizontalAdvance("Nazwa 4") + 16);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 10);
  connect(sets_, &CSetTableModel::Refused, this, &TMaterialEditor::ShowRefusal);
  connect(sets_, &CSetTableModel::Edited, this, &TMaterialEditor::OnEdited);
  // Listens for a change of row, not of cell, since the name numbers and the buttons depend on the
  // row alone.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    ShowNumbers();
    UpdateButtons();
  });

  addSet_ = new QPushButton("Dodaj przykład", box);
  removeSet_ = new QPushButton("Usuń przykład", box);
  setUp_ = new QPushButton("Przykład w górę", box);
  setDown_ = new QPushButton("Przykład w dół", box);
  connect(addSet_, &QPushButton::clicked, this, &TMaterialEditor::AddSet);
  connect(removeSet_, &QPushButton::clicked, this, &TMaterialEditor::RemoveSelectedSets);
  connect(setUp_, &QPushButton::clicked, this, [this] { MoveSelectedSets(-1); });
  connect(setDown_, &QPushButton::clicked, this, [this] { MoveSelectedSets(1); });

  // Shows why typed text was not taken. The message comes from the delegate or from the model's
  // Refused signal and stays until the next accepted change or a new material clears it.
  refusal_ = new QLabel(box);
  refusal_->setWordWrap(true);
  refusal_->setStyleSheet("color: #a00000;");

  numbersTitle_ =
      new QLabel("Liczba nazw wybranego przykładu (pomaga sprawdzić, czy zwrot nie zdradza odpowiedzi):", box);
  numbersTitle_->setWordWrap(true);
  auto* numbers = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    numberNames_[i] = new QLabel(box);
    // A name of several long words wraps instead of widening the window past a small screen.
    numberNames_[i]->setWordWrap(true);
    // The item data carries the CNameNumber as an int, which ShowNumbers looks up with findData().
    // The `activated` signal fires for a user's choice and not for setCurrentIndex(), so showing a
    // number does not count as an edit.
    numberBoxes_[i] = new QComboBox(box);
    numberBoxes_[i]->addItem("nie podano", int(CNameNumber::Unknown));
    numberBoxes_[i]->addItem("pojedyncza", int(CNameNumber::Singular));
    numberBoxes_[i]->addItem("mnoga", int(CNameNumber::Plural));
    numbers->addWidget(numberNames_[i], 0, i);
    numbers->addWidget(numberBoxes_[i], 1, i);
    connect(numberBoxes_[i], &QComboBox::activated, this,
            [this, i](int choice) { SetNumberOfName(i, CNameNumber(numberBoxes_[i]->itemData(choice).toInt())); });
  }

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(addSet_);
  buttons->addWidget(removeSet_);
  buttons->addWidget(setUp_);
  buttons->addWidget(setDown_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(setsTitle_);
  layout->addWidget(table_, 1);
  layout->addWidget(refusal_);
  layout->addLayout(buttons);
  layout->addWidget(numbersTitle_);
  layout->addLayout(numbers);
  return box;
}

QWidget* TMaterialEditor::BuildFindingBox() {
  auto* box = new QGroupBox("Sprawdzenie: tak ćwiczenie odczyta ten materiał", this);
  summary_ = new QLabel(box);
  summary_->setWordWrap(true);
  findingList_ = new QListWidget(box);
  // Laid out again on every resize, so long findings wrap instead of being cut.
  findingList_->setWordWrap(true);
  findingList_->setResizeMode(QListView::Adjust);
  findingList_->setSpacing(1);
  findingList_->setToolTip("Dwukrotne kliknięcie pokazuje przykład w tabeli.");
  connect(findingList_, &QListWidget::itemActivated, this, &TMaterialEditor::OpenFinding);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(summary_);
  layout->addWidget(findingList_, 1);
  return box;
}

// Replaces the material and drops the undo history, so the change cannot be undone and Modified is
// not emitted; TakeRecovered is the way to replace it as an undoable edit. The committed state
// starts equal to the material, ready to be the `before` of the first step.
void TMaterialEditor::SetMaterial(const CMaterialModel& material, bool readOnly) {
  material_ = material;
  readOnly_ = readOnly;
  modified_ = false;
  committed_ = material_;
  committedLevel_ = material_.levels.isEmpty() ? -1 : 0;
  committedRow_ = -1;
  undo_->clear();
  refusal_->clear();
  // Level -1 detaches the table first. Otherwise ShowLevel(0) could find level 0 already shown
  // with the same read-only state and return early, leaving the captions and rows of the former
  // material.
  sets_->SetMaterial(&material_, -1, readOnly_);
  FillLevels();
  SelectLevel(material_.levels.isEmpty() ? -1 : 0);
  // Comes last: SelectLevel has just drawn the row icons from the findings of the former material,
  // and the checks replace them. It also sets the icons on the level items FillLevels has created.
  RunChecks();
}

// The level the table shows is the one that counts, not the current row of the list. The two can
// differ for a moment between FillLevels and SelectLevel.
int TMaterialEditor::CurrentLevel() const { return sets_->Level(); }

// Setting the row emits a signal just when the row changes. After FillLevels the wanted row may
// already be current, so ShowLevel is called directly too; when both run for a real level, the
// second call returns early.
void TMaterialEditor::SelectLevel(int level) {
  levels_->setCurrentRow(level);
  ShowLevel(level);
}

// A set number outside the table, such as a negative one for a finding about a whole level, still
// shows the level and leaves the choice of row alone.
void TMaterialEditor::SelectSet(int level, int set) {
  SelectLevel(level);
  if (set >= 0 && set < sets_->rowCount()) table_->setCurrentIndex(sets_->index(set, 0));
}

void TMaterialEditor::FillLevels() {
  // clear() would otherwise report row -1 and make ShowLevel empty the table. As a result the
  // table does not follow this rebuild, and a caller that changed the levels must call SelectLevel
  // afterwards.
  const QSignalBlocker blocker(levels_);
  // The current row is kept where it still exists and clamped where it does not: with row 2
  // current and two levels left, min(2, 1) gives 1, and with no levels left it gives -1.
  const int current = levels_->currentRow();
  levels_->clear();
  for (int level = 0; level < material_.levels.size(); ++level)
    levels_->addItem("Poziom " + QString::number(level + 1) + "  (" +
                     SetsCountText(material_.levels[level].sets.size()) + ")");
  levels_->setCurrentRow(std::min(current, int(levels_->count()) - 1));
}

void TMaterialEditor::ShowLevel(int level) {
  // Saves a reset of the table, and with it the selection, when nothing changes. It compares
  // numbers, not contents, so code that puts another level under the same number must first set
  // the table to -1. A negative level is not skipped, so the title and the buttons are refreshed
  // for an empty material.
  if (level == sets_->Level() && sets_->IsReadOnly() == readOnly_ && level >= 0) return;
  sets_->SetMaterial(&material_, level, readOnly_);
  setsTitle_->setText(level < 0 ? QStringLiteral("Dodaj poziom, aby wpisać przykłady.")
                                : "Poziom " + QString::number(level + 1) +
                                      (readOnly_ ? QStringLiteral(": materiał tylko do odczytu.")
                                                 : QStringLiteral(": dwukrotne kliknięcie lub pisanie zmienia pole; "
                                                                  "zielona nazwa jest właściwa.")));
  ShowWrittenLines();
  // Another level shown changes nothing the checks found.
  ShowRowIcons();
  ShowNumbers();
  UpdateButtons();
}

// A line kept as written spans its row, so the whole of it can be read and mended.
void TMaterialEditor::ShowWrittenLines() {
  // The view keeps spans by row number, not by set, so those of the former level or order would
  // stay on rows that now hold something else.
  table_->clearSpans();
  for (int row = 0; row < sets_->rowCount(); ++row)
    if (sets_->index(row, 0).data(CSetTableModel::kWrittenRole).toBool())
      table_->setSpan(row, 0, 1, CSetTableModel::ColumnCount);
}

// Fills the four captions and boxes from the current row. Without a current set the row is -1, the
// names are taken as empty, the captions fall back to "Nazwa 1" to "Nazwa 4" and the boxes are
// disabled. The number is looked up in the material by the name's text, not by its place in the
// set.
void TMaterialEditor::ShowNumbers() {
  const int row = table_->currentIndex().row();
  const bool shown = row >= 0 && row < sets_->rowCount();
  for (int i = 0; i < 4; ++i) {
    const QString name = shown ? material_.levels[CurrentLevel()].sets[row].names[i] : QString();
    numberNames_[i]->setText(name.isEmpty() ? "Nazwa " + QString::number(i + 1) : name);
    const CNameNumber number = material_.NumberOf(name);
    numberBoxes_[i]->setCurrentIndex(numberBoxes_[i]->findData(int(number)));
    numberBoxes_[i]->setEnabled(shown && !readOnly_ && !name.isEmpty());
  }
}

// The number is stored in the material for the name's text, so the same name in another set shares
// it. No step name is set, so OnEdited uses its default one.
void TMaterialEditor::SetNumberOfName(int nameIndex, CNameNumber number) {
  const int row = table_->currentIndex().row();
  if (readOnly_ || CurrentLevel() < 0 || row < 0 || row >= sets_->rowCount() || nameIndex < 0 || nameIndex > 3) return;
  material_.SetNumberOf(material_.levels[CurrentLevel()].sets[row].names[nameIndex], number);
  ShowNumbers();
  OnEdited();
}

void TMaterialEditor::AddLevel() {
  if (readOnly_) return;
  stepName_ = QStringLiteral("dodanie poziomu");
  material_.levels << CMaterialLevel{};
  FillLevels();
  // The new level is shown before OnEdited, which records the level on screen as the place of the
  // `after` state. Redo then returns to the new level, and undo to the one shown before it.
  SelectLevel(material_.levels.size() - 1);
  OnEdited();
}

// The flag drops before setClean(), so the cleanChanged handler finds nothing to do and Modified
// is not emitted. The history stays: undoing past this point makes the material modified again.
void TMaterialEditor::SetUnmodified() {
  modified_ = false;
  undo_->setClean();
}

// The view commits an open editor when its current cell changes.
void TMaterialEditor::CommitOpenEdit() {
  const QModelIndex current = table_->currentIndex();
  if (!current.isValid()) return;
  // Goes to no cell and back, which makes the current cell change twice yet leaves the user where
  // they were. With no current cell there is no such change to make, hence the return above.
  table_->setCurrentIndex(QModelIndex());
  table_->setCurrentIndex(current);
}

// Unlike SetMaterial, this ends in OnEdited: the recovered material counts as unsaved, and undo
// brings back the one it replaced.
void TMaterialEditor::TakeRecovered(const CMaterialModel& material) {
  if (readOnly_) return;
  stepName_ = QStringLiteral("przywrócenie niezapisanych zmian");
  material_ = material;
  sets_->SetMaterial(&material_, -1, readOnly_);
  FillLevels();
  SelectLevel(material_.levels.isEmpty() ? -1 : 0);
  OnEdited();
}

// With no confirm_ function set, the answer is yes and the action goes ahead.
bool TMaterialEditor::Confirm(const QString& text, const QString& goAhead) const {
  return !confirm_ || confirm_(text, goAhead);
}

void TMaterialEditor::RemoveLevel() {
  const int level = CurrentLevel();
  if (readOnly_ || level < 0) return;
  // A level without sets goes without a question. The step name is set after the question, so a
  // cancelled removal leaves none behind for the next edit.
  const int sets = material_.levels[level].sets.size();
  if (sets > 0 && !Confirm("Usunąć poziom " + QString::number(level + 1) + " razem z jego przykładami (" +
                               SetsCountText(sets) + ")? Można to cofnąć (Ctrl+Z).",
                           "Usuń poziom"))
    return;
  stepName_ = QStringLiteral("usunięcie poziomu");
  material_.levels.removeAt(level);
  // The next level may slide into the same number. Removing index 1 of three levels selects min(1,
  // 1) = 1 again, and without this reset ShowLevel would return early and keep the table as it was
  // for the removed level.
  sets_->SetMaterial(&material_, -1, readOnly_);
  FillLevels();
  SelectLevel(std::min(level, int(material_.levels.size()) - 1));
  OnEdited();
}

// `by` is -1 for earlier and 1 for later. A move past either end is ignored, and the moved level
// stays the one shown.
void TMaterialEditor::MoveLevel(int by) {
  const int level = CurrentLevel();
  const int to = level + by;
  if (readOnly_ || level < 0 || to < 0 || to >= material_.levels.size()) return;
  stepName_ = QStringLiteral("przesunięcie poziomu");
  material_.levels.move(level, to);
  sets_->SetMaterial(&material_, -1, readOnly_);
  FillLevels();
  SelectLevel(to);
  OnEdited();
}

void TMaterialEditor::AddSet() {
  if (readOnly_ || CurrentLevel() < 0) return;
  // The name is set before the table is asked to change, because an Edited signal from it runs
  // OnEdited, which uses the name and clears it.
  stepName_ = QStringLiteral("dodanie przykładu");
  sets_->AddSet();
  const QModelIndex first = sets_->index(sets_->rowCount() - 1, CSetTableModel::Word1);
  table_->setCurrentIndex(first);
  table_->edit(first);
}

// Returns ascending row numbers without duplicates, or the current row when nothing is selected.
// Callers depend on the order: MoveSelectedSets takes the ends of the block from front() and
// back(), and MoveSelectedSetsToLevel deletes from the back.
QList<int> TMaterialEditor::SelectedRows() const {
  QList<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows << index.row();
  if (rows.isEmpty() && table_->currentIndex().isValid()) rows << table_->currentIndex().row();
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// Returns copies in row order, so they stay valid after the sets are removed from the level.
QList<CMaterialSet> TMaterialEditor::SelectedSets() const {
  QList<CMaterialSet> sets;
  if (CurrentLevel() < 0) return sets;
  for (const int row : SelectedRows())
    if (row >= 0 && row < material_.levels[CurrentLevel()].sets.size()) sets << material_.levels[CurrentLevel()].sets[row];
  return sets;
}

void TMaterialEditor::RemoveSelectedSets() {
  const QList<int> rows = SelectedRows();
  if (readOnly_ || rows.isEmpty() || CurrentLevel() < 0) return;
  // One filled set among the rows is enough to ask, but the question names the full number of
  // rows: three rows with two empty ones still ask about three.
  int filled = 0;
  for (const CMaterialSet& set : SelectedSets()) filled += !IsEmpty(set);
  if (filled > 0 &&
      !Confirm(rows.size() == 1 ? "Usunąć przykład " + QString::number(rows.front() + 1) + "? Można to cofnąć (Ctrl+Z)."
                                : "Usunąć zaznaczone przykłady (" + SetsCountText(rows.size()) +
                                      ")? Można to cofnąć (Ctrl+Z).",
               rows.size() == 1 ? "Usuń przykład" : "Usuń przykłady"))
    return;
  stepName_ = rows.size() == 1 ? QStringLiteral("usunięcie przykładu") : QStringLiteral("usunięcie przykładów");
  sets_->RemoveSets(rows);
}

void TMaterialEditor::MoveSelectedSets(int by) {
  const int level = CurrentLevel();
  // Rows 2, 3 and 4 are a block, as 4 - 2 + 1 equals their count of 3. Rows 1 and 3 span 3 places
  // for 2 rows, so the current row replaces them; if there is none, its -1 is turned away by the
  // check of rows.front().
  QList<int> rows = SelectedRows();
  // Scattered rows would close up; only a block of neighbours moves as one, else the current set alone.
  if (!rows.isEmpty() && rows.back() - rows.front() + 1 != rows.size()) rows = {table_->currentIndex().row()};
  if (readOnly_ || level < 0 || rows.isEmpty() || rows.front() < 0 || (by != -1 && by != 1)) return;
  QList<CMaterialSet>& sets = material_.levels[level].sets;
  if (rows.front() + by < 0 || rows.back() + by >= sets.size()) return;
  // Moving one neighbour shifts the whole block. For rows 2-3 going up, move(1, 3) puts set 1 at
  // place 3 and the block at 1-2; going down, move(4, 2) puts set 4 at place 2 and the block at
  // 3-4.
  stepName_ = QStringLiteral("przesunięcie przykładu");
  // The block moves past its neighbour, which takes the place the block left.
  if (by < 0)
    sets.move(rows.front() - 1, rows.back());
  else
    sets.move(rows.back() + 1, rows.front());
  // The sets were moved directly in the material, so the views have to be told before rows are
  // selected again.
  sets_->Reload();
  table_->clearSelection();
  for (const int row : rows)
    table_->selectionModel()->select(sets_->index(row + by, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // NoUpdate moves the current row without touching the selection just made, so the block stays
  // selected and can be moved again. It precedes OnEdited, which records this row in the step.
  table_->selectionModel()->setCurrentIndex(sets_->index(rows.front() + by, 0), QItemSelectionModel::NoUpdate);
  OnEdited();
}

void TMaterialEditor::MoveSelectedSetsToLevel(int to) {
  const int level = CurrentLevel();
  const QList<int> rows = SelectedRows();
  if (readOnly_ || level < 0 || to < 0 || to >= material_.levels.size() || to == level || rows.isEmpty()) return;
  stepName_ = QStringLiteral("przeniesienie przykładów na inny poziom");
  // The copies must be taken before the removal, after which the row numbers mean other sets.
  const QList<CMaterialSet> moved = SelectedSets();
  // Removes from the last row to the first. Taking out row 1 before row 3 would shift the latter
  // to 2, and the wrong set would go.
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) material_.levels[level].sets.removeAt(*it);
  material_.levels[to].sets << moved;
  sets_->SetMaterial(&material_, -1, readOnly_);
  FillLevels();
  SelectLevel(to);
  // Makes the first of the moved sets current: with five sets in the target level after two were
  // added, that is row 5 - 2 = 3.
  table_->setCurrentIndex(sets_->index(material_.levels[to].sets.size() - moved.size(), 0));
  OnEdited();
}

// Puts back one state of a step, for undo and redo alike. It does not go through OnEdited, which
// would push a new step, so it refreshes the views itself. The committed state is set as well, so
// that the next edit starts from what is now shown.
void TMaterialEditor::Restore(const CMaterialModel& material, int level, int row) {
  restoring_ = true;
  material_ = material;
  committed_ = material_;
  sets_->SetMaterial(&material_, -1, readOnly_);
  FillLevels();
  // The level and row are limited to what the restored material has; a row that does not fit
  // becomes -1 and no set is made current.
  SelectLevel(std::min(level, int(material_.levels.size()) - 1));
  committedLevel_ = CurrentLevel();
  committedRow_ = row >= 0 && row < sets_->rowCount() ? row : -1;
  if (committedRow_ >= 0) table_->setCurrentIndex(sets_->index(committedRow_, 0));
  ShowWrittenLines();
  RunChecks();
  ShowNumbers();
  UpdateButtons();
  restoring_ = false;
  // QUndoStack moves its index after the command's undo() or redo() returns, so isClean() here
  // still answers for the position before the step. If the step crosses the clean point,
  // cleanChanged follows with restoring_ already false, and the handler in the constructor
  // corrects the flag.
  modified_ = !undo_->isClean();
  emit Modified();
}

// The common end of every edit, run after the material has changed. It pushes the step from the
// committed state to the present one, then moves the committed state forward; pushing after that
// would make both states the same. A caller that changes the shown level or row must do so first,
// as the step records them.
void TMaterialEditor::OnEdited() {
  modified_ = true;
  // Each change is one step back; the states are shared with the material until one of them changes again.
  const int row = table_->currentIndex().row();
  auto restore = [this](const CMaterialStep::CState& state) { Restore(state.material, state.level, state.row); };
  undo_->push(new CMaterialStep(stepName_.isEmpty() ? QStringLiteral("zmiana przykładu") : stepName_,
                                {committed_, committedLevel_, committedRow_}, {material_, CurrentLevel(), row},
                                restore));
  stepName_.clear();
  committed_ = material_;
  committedLevel_ = CurrentLevel();
  committedRow_ = row;
  refusal_->clear();
  const int level = levels_->currentRow();
  // Refreshes the set counts in the captions. The new items have no icons, so RunChecks has to
  // follow.
  FillLevels();
  levels_->setCurrentRow(level);
  ShowWrittenLines();
  RunChecks();
  ShowNumbers();
  UpdateButtons();
  emit Modified();
}

void TMaterialEditor::ShowRefusal(const QString& why) { refusal_->setText(why); }

void TMaterialEditor::RunChecks() {
  // Checks the whole material, not just the level shown, as the findings list and the level icons
  // cover every level.
  findings_ = CheckMaterial(material_, &checkCache_);
  findingList_->clear();
  int problems = 0, hints = 0;
  // A hint is stored just for a level that has nothing yet, while a problem replaces what is
  // there. A level with a hint, a problem and another hint therefore ends as a problem, whatever
  // the order.
  QMap<int, CFindingKind> levelKinds;
  for (const CFinding& finding : findings_) {
    (finding.kind == CFindingKind::Problem ? problems : hints)++;
    auto* item =
        new QListWidgetItem(FindingIcon(this, finding.kind), FindingPlace(finding) + ": " + finding.text, findingList_);
    item->setData(kLevelRole, finding.level);
    item->setData(kSetRole, finding.set);
    // A level shows its worst finding.
    if (!levelKinds.contains(finding.level) || finding.kind == CFindingKind::Problem)
      levelKinds.insert(finding.level, finding.kind);
  }
  ShowRowIcons();
  for (int level = 0; level < levels_->count(); ++level)
    levels_->item(level)->setIcon(levelKinds.contains(level) ? FindingIcon(this, levelKinds.value(level)) : QIcon());
  if (material_.levels.isEmpty())
    summary_->setText("Materiał nie ma jeszcze poziomów.");
  else if (problems == 0 && hints == 0)
    summary_->setText("Ćwiczenie odczyta ten materiał bez uwag.");
  else
    summary_->setText("Błędy: " + QString::number(problems) +
                      " — ćwiczenie odczyta materiał inaczej, niż go wpisano, "
                      "albo nie da się na nim ćwiczyć.  Podpowiedzi: " +
                      QString::number(hints) +
                      " — przykłady, w których odpowiedź widać bez czytania ze zrozumieniem albo pismo byłoby za "
                      "małe.");
}

// The findings of the level shown, on its rows: a set's first finding is its worst.
void TMaterialEditor::ShowRowIcons() {
  // Works from the findings of the last check, so ShowLevel can call it without checking again.
  // Findings with a negative set number belong to no row and are left out.
  QMap<int, QIcon> rowIcons;
  for (const CFinding& finding : findings_)
    if (finding.level == CurrentLevel() && finding.set >= 0 && !rowIcons.contains(finding.set))
      rowIcons.insert(finding.set, FindingIcon(this, finding.kind));
  sets_->SetRowIcons(rowIcons);
}

// Does not alter the material or rebuild the findings list, so the user can go on to the next
// finding from the same list.
void TMaterialEditor::OpenFinding() {
  const QListWidgetItem* item = findingList_->currentItem();
  if (!item) return;
  SelectSet(item->data(kLevelRole).toInt(), item->data(kSetRole).toInt());
  table_->setFocus();
}

// Run after each change of level, row or material. The move buttons follow the current row, not
// the selection: with rows 0 and 1 selected and row 1 current, "up" is enabled, and
// MoveSelectedSets itself turns the move down.
void TMaterialEditor::UpdateButtons() {
  const int level = CurrentLevel();
  addLevel_->setEnabled(!readOnly_);
  removeLevel_->setEnabled(!readOnly_ && level >= 0);
  levelUp_->setEnabled(!readOnly_ && level > 0);
  levelDown_->setEnabled(!readOnly_ && level >= 0 && level + 1 < material_.levels.size());
  addSet_->setEnabled(!readOnly_ && level >= 0);
  removeSet_->setEnabled(!readOnly_ && table_->currentIndex().isValid());
  const int row = table_->currentIndex().row();
  setUp_->setEnabled(!readOnly_ && row > 0);
  setDown_->setEnabled(!readOnly_ && row >= 0 && row + 1 < sets_->rowCount());
}
