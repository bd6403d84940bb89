// A patient in the list: the name with its number, and below it the note in grey, at most two lines of it.
#include "TPatientDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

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

int NoteWidth(int itemWidth) { return std::max(1, itemWidth - 2 * kMargin - kNoteIndent); }

struct CNoteLines {
  QStringList lines;
  bool cut = false;  // more of the note than the lines show
};

// The note wrapped to the width, its line breaks read as blanks; the last line shown ends in "…" when more is left.
CNoteLines NoteLines(const QFont& font, int width, const QString& note) {
  CNoteLines shown;
  const QString text = note.simplified();
  if (text.isEmpty()) return shown;
  QTextLayout layout(text, font);
  layout.beginLayout();
  int lastStart = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (shown.lines.size() == TPatientDelegate::kNoteLines) {
      shown.cut = true;
      break;
    }
    lastStart = line.textStart();
    shown.lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  if (shown.cut) shown.lines.last() = QFontMetrics(font).elidedText(text.mid(lastStart), Qt::ElideRight, width);
  return shown;
}

}  // namespace

QSize TPatientDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QFontMetrics metrics(option.font);
  const int width = ItemWidth(option);
  const CNoteLines note = NoteLines(option.font, NoteWidth(width), index.data(kNoteRole).toString());
  int height = metrics.height() + 2 * kMargin;
  if (!note.lines.isEmpty()) height += int(note.lines.size()) * metrics.lineSpacing() + 2;
  return {width, height};
}

void TPatientDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString name = item.text;
  item.text.clear();
  const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

  const bool selected = item.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  QColor text = item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
  if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.isValid() && !selected)
    text = foreground.value<QBrush>().color();
  const QFontMetrics metrics(item.font);
  const QRect area = item.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  painter->save();
  painter->setFont(item.font);
  painter->setPen(text);
  painter->drawText(QRect(area.left(), area.top(), area.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(name, Qt::ElideRight, area.width()));
  const CNoteLines note = NoteLines(item.font, area.width() - kNoteIndent, index.data(kNoteRole).toString());
  if (!note.lines.isEmpty()) {
    QColor grey = text;
    if (!selected) grey.setAlphaF(0.7f);
    painter->setPen(grey);
    int top = area.top() + metrics.height() + 2;
    for (const QString& line : note.lines) {
      painter->drawText(QRect(area.left() + kNoteIndent, top, area.width() - kNoteIndent, metrics.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, line);
      top += metrics.lineSpacing();
    }
  }
  painter->restore();
}

bool TPatientDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  if (event && view && event->type() == QEvent::ToolTip && index.isValid()) {
    const QString note = index.data(kNoteRole).toString();
    if (NoteLines(option.font, NoteWidth(view->viewport()->width()), note).cut) {
      // As rich text, so a long note wraps in the tooltip; what the therapist typed is shown as typed.
      const QString html = "<p>" + note.trimmed().toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) + "</p>";
      QToolTip::showText(event->globalPos(), html, view, view->visualRect(index));
      return true;
    }
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}
