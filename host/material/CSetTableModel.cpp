// One level's sets as a table: what each column shows, and the typing rules applied to what is typed.
#include "CSetTableModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>

#include "CMaterialLine.h"

namespace {

// Shows one level of a CMaterialModel as an editable table and writes edits straight into that
// model. SetMaterial picks the level; a level_ of -1 means none, and then there are no rows and
// SetAt gives null. A set kept as a written line appears whole in the first word column, with its
// other cells empty and locked, until an edit lets it be split into fields. Changes made through
// setData, AddSet and RemoveSets end in Edited, while Reload only makes the views read everything
// again.
const QColor kRightColour(0xd8, 0xf0, 0xd0);
// Marks an empty field, a missing right name and a line kept as written.
const QColor kMissingColour(0xfc, 0xe8, 0xc8);

}  // namespace

CSetTableModel::CSetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The model is kept by pointer, not owned, and must outlive its use here. The level is checked
// only in this method, so after levels are removed it has to be called again before rows are read.
void CSetTableModel::SetMaterial(CMaterialModel* material, int level, bool readOnly) {
  beginResetModel();
  material_ = material;
  level_ = material && level >= 0 && level < material->levels.size() ? level : -1;
  readOnly_ = readOnly;
  rowIcons_.clear();
  endResetModel();
}

void CSetTableModel::SetRowIcons(const QMap<int, QIcon>& icons) {
  // Every row's header laid out again is slow in a large level; only a change is told.
  if (icons.keys() == rowIcons_.keys()) {
    bool same = true;
    for (auto it = icons.constBegin(); it != icons.constEnd() && same; ++it)
      same = it.value().cacheKey() == rowIcons_.value(it.key()).cacheKey();
    if (same) return;
  }
  rowIcons_ = icons;
  // With no rows the range would be 0 to -1, which is not a valid section range.
  if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

// Gives null for no level or a row out of range, so callers need only that one test. The pointer
// holds only until the list of sets changes.
const CMaterialSet* CSetTableModel::SetAt(int row) const {
  if (level_ < 0 || row < 0 || row >= material_->levels[level_].sets.size()) return nullptr;
  return &material_->levels[level_].sets[row];
}

CMaterialSet* CSetTableModel::SetAt(int row) {
  // Dropping const is allowed because material_ points to a model that is not const.
  return const_cast<CMaterialSet*>(static_cast<const CSetTableModel*>(this)->SetAt(row));
}

int CSetTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || level_ < 0 ? 0 : int(material_->levels[level_].sets.size());
}

int CSetTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CSetTableModel::data(const QModelIndex& index, int role) const {
  const CMaterialSet* set = SetAt(index.row());
  if (!set) return {};
  const int column = index.column();
  const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
  // Answered for every column and before the cell's own roles, because the delegate asks it of
  // whichever cell it opens.
  if (role == kWrittenRole) return set->IsWritten();
  if (set->IsWritten()) {
    // The line as it stood in the file, across the row; editing it reads it again.
    if (column != Word1) return {};
    if (text) return set->written;
    if (role == Qt::BackgroundRole) return QBrush(kMissingColour);
    if (role == Qt::ToolTipRole)
      return QStringLiteral("Wiersz z pliku, którego ćwiczenie nie odczyta jako pełnego przykładu; popraw go tutaj.");
    return {};
  }
  if (IsWordColumn(column) || IsNameColumn(column)) {
    const QString& value = IsWordColumn(column) ? set->words[column - Word1] : set->names[column - Name1];
    // A right of -1 matches no name, since the column offset is at least 0.
    const bool right = IsNameColumn(column) && column - Name1 == set->right;
    if (text) return value;
    // Tested before the right name's colour, so a right name that is empty shows as missing.
    if (role == Qt::BackgroundRole && value.isEmpty()) return QBrush(kMissingColour);
    if (role == Qt::BackgroundRole && right) return QBrush(kRightColour);
    if (role == Qt::FontRole && right) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    if (role == Qt::ToolTipRole && right) return value + QStringLiteral(" — właściwa nazwa");
    if (role == Qt::ToolTipRole) return value;
    return {};
  }
  if (column == Right) {
    // The editor gets the raw 0-based index, the display adds one: right = 2 shows "3".
    if (role == Qt::EditRole) return set->right;
    if (role == Qt::DisplayRole) return set->right < 0 ? QStringLiteral("—") : QString::number(set->right + 1);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role == Qt::ToolTipRole)
      return set->right < 0 ? QStringLiteral("Żadna nazwa nie jest zaznaczona jako właściwa")
                            : "Właściwa jest nazwa " + QString::number(set->right + 1);
    if (role == Qt::BackgroundRole) return QBrush(set->right < 0 ? kMissingColour : kRightColour);
  }
  if (column == Phrase) {
    // The same integer the delegate stores with its phrase entries, so findData can select the
    // current one.
    if (role == Qt::EditRole) return int(set->phrase);
    if (role == Qt::DisplayRole) return PhraseText(set->phrase);
  }
  return {};
}

QVariant CSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (role == Qt::DisplayRole) return QString::number(section + 1);
    if (role == Qt::DecorationRole) return rowIcons_.value(section);
    return {};
  }
  if (role != Qt::DisplayRole) return {};
  if (IsWordColumn(section)) return "Wyraz " + QString::number(section - Word1 + 1);
  if (IsNameColumn(section)) return "Nazwa " + QString::number(section - Name1 + 1);
  if (section == Right) return QStringLiteral("Właściwa");
  if (section == Phrase) return QStringLiteral("Zwrot");
  return {};
}

Qt::ItemFlags CSetTableModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags base = QAbstractTableModel::flags(index);
  const CMaterialSet* set = SetAt(index.row());
  if (readOnly_ || (set && set->IsWritten() && index.column() != Word1)) return base;
  return base | Qt::ItemIsEditable;
}

// Returns true also when the value was already there, but then without Edited; false means the
// value was not taken.
bool CSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  CMaterialSet* set = SetAt(index.row());
  if (!set || readOnly_ || role != Qt::EditRole) return false;
  const int column = index.column();
  if (set->IsWritten()) {
    if (column != Word1) return false;
    const QString line = value.toString().simplified();
    if (line == set->written) return true;
    // Read as the module reads it: the fields take it when they can say it, else it stays a line.
    *set = line.isEmpty() ? CMaterialSet{} : TakeSetLine(Cp1250Lossy(line)).set;
    // Puts back the line as typed, because the parsed copy went through the lossy Windows-1250
    // conversion.
    if (set->IsWritten()) set->written = line;
    // The whole row is told, as the other cells may turn from blank and locked into fields.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    emit Edited();
    return true;
  }
  if (IsWordColumn(column) || IsNameColumn(column)) {
    // Normalised first, so the check, the comparison and the stored value all use the same text.
    const QString text = NormalisedField(value.toString());
    if (const QString problem = FieldProblem(text, KindOf(column)); !problem.isEmpty()) {
      emit Refused(problem);
      return false;
    }
    // What was said about this field while it was typed goes once it is entered right, changed or not.
    emit Refused(QString());
    QString& field = IsWordColumn(column) ? set->words[column - Word1] : set->names[column - Name1];
    if (field == text) return true;
    field = text;
    // The right name's column shows the name too.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
  } else if (column == Right) {
    const int right = value.toInt();
    // An index outside 0 to 3 is refused, so a set cannot be put back to having no right name
    // here; choosing the current one succeeds without a signal.
    if (right < 0 || right > 3 || right == set->right) return right == set->right;
    set->right = right;
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
  } else if (column == Phrase) {
    const CPhrase phrase = value.toInt() == int(CPhrase::SaTo) ? CPhrase::SaTo : CPhrase::JestTo;
    if (phrase == set->phrase) return true;
    set->phrase = phrase;
    emit dataChanged(index, index);
  } else {
    return false;
  }
  emit Edited();
  return true;
}

void CSetTableModel::AddSet() {
  if (level_ < 0 || readOnly_) return;
  const int row = rowCount();
  // The views must hear of the row before the list grows, and the end call must follow the append,
  // or their row counts disagree with the model.
  beginInsertRows({}, row, row);
  material_->levels[level_].sets << CMaterialSet{};
  endInsertRows();
  emit Edited();
}

void CSetTableModel::RemoveSets(QList<int> rows) {
  if (level_ < 0 || readOnly_ || rows.isEmpty()) return;
  // Removing from the highest row down keeps the remaining numbers valid: {1, 3, 3} becomes {3,
  // 1}.
  std::sort(rows.begin(), rows.end(), std::greater<>());
  // Needs the sorted order. A row left in twice would also delete the set that moved into its
  // place.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (const int row : rows) {
    if (row < 0 || row >= rowCount()) continue;
    beginRemoveRows({}, row, row);
    material_->levels[level_].sets.removeAt(row);
    endRemoveRows();
  }
  // Sent once for the whole batch, not for each row.
  emit Edited();
}

void CSetTableModel::Reload() {
  // level_ is kept as it is, so the level shown must still exist in the material.
  beginResetModel();
  endResetModel();
}
