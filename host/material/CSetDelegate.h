// Editors of the set table's cells: line edits that refuse what the module could not read, choices for the rest.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

class CSetDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  // `refused` hears why a keystroke was refused.
  explicit CSetDelegate(std::function<void(const QString&)> refused, QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  std::function<void(const QString&)> refused_;
};
