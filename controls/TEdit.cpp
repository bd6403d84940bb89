// TEdit construction, text edge and the flat border.
#include "TEdit.h"

#include <QPainter>

// Feeds Qt's textChanged into OnChange and, when flat, swaps Qt's frame for an outline painted
// over the finished edit.
TEdit::TEdit(QWidget* parent) : TControl<QLineEdit>(parent) {
  resize(121, 21);
  SetColor(clWindow);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
}

void TEdit::SetText(const std::string& text) { setText(FromCp1250(text)); }

void TEdit::SetCtl3D(bool ctl3D) {
  ctl3D_ = ctl3D;
  setFrame(ctl3D);
  setTextMargins(ctl3D ? 0 : 2, 0, ctl3D ? 0 : 2, 0);
  update();
}

void TEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (ctl3D_) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Dark));
  // A one-pixel pen draws one pixel past the rectangle's size, so shrinking it keeps the right and
  // bottom edges visible.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
