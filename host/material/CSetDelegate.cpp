// Editors of the set table's cells: a validated line edit per word and name, combo boxes for the right name and
// the phrase.
#include "CSetDelegate.h"

#include <QComboBox>
#include <QLineEdit>

#include "CFieldRules.h"
#include "CSetTableModel.h"

// Gives each cell of the set table the editor its column needs and carries the value in and out.
// The combo boxes hold the model's own values as item data, which setEditorData looks up and
// setModelData hands back, so their shown text is not parsed. Other cells use the base class's
// editor, with a validator that reports refusals through the stored callback.
CSetDelegate::CSetDelegate(std::function<void(const QString&)> refused, QObject* parent)
    : QStyledItemDelegate(parent), refused_(std::move(refused)) {}

QWidget* CSetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  const int column = index.column();
  if (column == CSetTableModel::Right) {
    auto* box = new QComboBox(parent);
    for (int i = 0; i < 4; ++i) {
      // The names are read when the box opens. Entries are numbered from 1, but their data is the
      // 0-based index the model stores.
      const QString name = index.sibling(index.row(), CSetTableModel::Name1 + i).data().toString();
      box->addItem(QString::number(i + 1) + ". " + (name.isEmpty() ? QStringLiteral("(pusta)") : name), i);
    }
    return box;
  }
  if (column == CSetTableModel::Phrase) {
    auto* box = new QComboBox(parent);
    box->addItem(PhraseText(CPhrase::JestTo), int(CPhrase::JestTo));
    box->addItem(PhraseText(CPhrase::SaTo), int(CPhrase::SaTo));
    return box;
  }
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // A line kept as written is the file's whole line, commas and marks included.
  if (index.data(CSetTableModel::kWrittenRole).toBool()) return editor;
  if (auto* line = qobject_cast<QLineEdit*>(editor))
    line->setValidator(new CFieldValidator(CSetTableModel::KindOf(column), refused_, line));
  return editor;
}

void CSetDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    // findData gives -1 when no entry matches, as for a set without a right name; the first entry
    // is then selected.
    box->setCurrentIndex(std::max(0, box->findData(index.data(Qt::EditRole))));
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void CSetDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    model->setData(index, box->currentData(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}
