// A patient in the list: the name with its number, and below it the whole note in grey, wrapped to the list's width.
#pragma once

#include <QStyledItemDelegate>

class TPatientDelegate : public QStyledItemDelegate {
 public:
  // The item's note; the display text is the name line.
  static constexpr int kNoteRole = Qt::UserRole + 1;

  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
