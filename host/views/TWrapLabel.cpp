// A wrapped label that asks its layout for the height its text needs at the width it was given.
#include "TWrapLabel.h"

#include <QResizeEvent>

TWrapLabel::TWrapLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setWordWrap(true);
  // The column's width decides; left to itself the text would widen the column.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TWrapLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  if (event->size().width() != event->oldSize().width()) setMinimumHeight(heightForWidth(event->size().width()));
}
