// A patient in the list: the name with its number, and below it the whole note in grey, wrapped to the list's width.
#include "TPatientDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace {

// Draws each patient as one elided name line with the wrapped note beneath it, and tells the view
// how tall that makes the item. sizeHint and paint must use the same margins, indent and gap, or
// notes get cut off or leave empty space. paint first lets the style draw the item without its
// text, then writes both texts itself.
constexpr int kMargin = 4;
constexpr int kNoteIndent = 14;

// The width the item gets: the view's, as the list never scrolls sideways.
int ItemWidth(const QStyleOptionViewItem& option) {
  if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) return view->viewport()->width();
  return option.rect.width();
}

QRect NoteBounds(const QFontMetrics& metrics, int width, const QString& note) {
  // The huge height leaves the wrapped text unbounded, so only the width shapes the result. A
  // width of 200 gives 200 - 8 - 14 = 178, the same as noteArea gets in paint. The lower bound of
  // 1 keeps the rectangle valid in a very narrow view.
  return metrics.boundingRect(QRect(0, 0, std::max(1, width - 2 * kMargin - kNoteIndent), 1 << 20),
                              Qt::TextWordWrap, note);
}

}  // namespace

QSize TPatientDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QFontMetrics metrics(option.font);
  const QString note = index.data(kNoteRole).toString();
  const int width = ItemWidth(option);
  int height = metrics.height() + 2 * kMargin;
  // The 2 is the gap paint leaves between name and note.
  if (!note.isEmpty()) height += NoteBounds(metrics, width, note).height() + 2;
  return {width, height};
}

void TPatientDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString name = item.text;
  // With the text cleared the style still draws background and selection, but not the name, which
  // would otherwise appear twice.
  item.text.clear();
  const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

  const bool selected = item.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  QColor text = item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
  // A colour set by the model gives way to the highlight's text colour on a selected row.
  if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.isValid() && !selected)
    text = foreground.value<QBrush>().color();
  const QFontMetrics metrics(item.font);
  const QRect area = item.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  painter->save();
  painter->setFont(item.font);
  painter->setPen(text);
  painter->drawText(QRect(area.left(), area.top(), area.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(name, Qt::ElideRight, area.width()));
  const QString note = index.data(kNoteRole).toString();
  if (!note.isEmpty()) {
    QColor grey = text;
    if (!selected) grey.setAlphaF(0.7f);
    painter->setPen(grey);
    const QRect noteArea(area.left() + kNoteIndent, area.top() + metrics.height() + 2, area.width() - kNoteIndent,
                         area.height() - metrics.height() - 2);
    painter->drawText(noteArea, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, note);
  }
  painter->restore();
}
