// A patient in the list: the name with its number, and below it the note in grey, wrapped to the list's width and
// cut after two lines; the whole note is in the tooltip and the patient's dialog.
#pragma once

#include <QStyledItemDelegate>

class TPatientDelegate : public QStyledItemDelegate {
 public:
  // The item's note; the display text is the name line.
  static constexpr int kNoteRole = Qt::UserRole + 1;
  // The most lines of a note the list gives a patient, so a long note leaves room for the others.
  static constexpr int kNoteLines = 2;

  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The tooltip of a note that was cut is the whole note.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};
