// TSpeedButton: events, properties and the plain button look.
#include "TSpeedButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "WinText.h"

TSpeedButton::TSpeedButton(QWidget* parent) : QWidget(parent) { resize(23, 22); }

void TSpeedButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  update();
}

void TSpeedButton::SetColor(TColor color) {
  color_ = color;
  update();
}

void TSpeedButton::SetFont(const QFont& font) {
  font_ = font;
  update();
}

void TSpeedButton::SetFontColor(TColor color) {
  fontColor_ = color;
  update();
}

void TSpeedButton::SetCanvasFont(const QFont& font) {
  canvasFont_ = font;
  update();
}

void TSpeedButton::SetCanvasFontColor(TColor color) {
  canvasFontColor_ = color;
  update();
}

void TSpeedButton::Click() {
  if (OnClick) OnClick(this);
}

void TSpeedButton::Paint(QPainter& canvas) {
  canvasFont_ = font_;
  canvasFontColor_ = fontColor_;
  canvas.fillRect(rect(), ToQColor(color_));
  canvas.setPen(ToQColor(down_ ? clBlack : clWhite));
  canvas.drawLine(0, 0, width() - 1, 0);
  canvas.drawLine(0, 0, 0, height() - 1);
  canvas.setPen(ToQColor(down_ ? clWhite : clBlack));
  canvas.drawLine(width() - 1, 0, width() - 1, height() - 1);
  canvas.drawLine(0, height() - 1, width() - 1, height() - 1);
  canvas.setFont(canvasFont_);
  canvas.setPen(ToQColor(canvasFontColor_));
  canvas.drawText(rect(), Qt::AlignCenter, FromCp1250(caption_));
}

void TSpeedButton::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  Paint(canvas);
}

void TSpeedButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  down_ = true;
  update();
  if (OnMouseDown) OnMouseDown(this);
}

// The release handler runs before the click, and a release outside the button is no click.
void TSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !down_) return;
  down_ = false;
  update();
  if (OnMouseUp) OnMouseUp(this);
  if (rect().contains(event->position().toPoint())) Click();
}
