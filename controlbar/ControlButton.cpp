// ControlButton: its painting and the press-feedback handlers.
#include "ControlButton.h"

#include <QFontMetrics>
#include <QPainter>

#include "WinText.h"

ControlButton::ControlButton(QWidget* parent) : TSpeedButton(parent) {
  SetColor(clBtnFace);
  resize(100, 20);
}

void ControlButton::SetFrameWidth(int width) {
  frameWidth_ = width;
  update();
}

void ControlButton::SetFrameColor(TColor color) {
  frameColor_ = color;
  update();
}

void ControlButton::MouseDownFeedback(QObject* sender, TMouseButton, Qt::KeyboardModifiers, int, int) {
  if (auto* button = qobject_cast<ControlButton*>(sender)) button->SetColor(clYellow);
}

void ControlButton::MouseUpFeedback(QObject* sender, TMouseButton, Qt::KeyboardModifiers, int, int) {
  if (auto* button = qobject_cast<ControlButton*>(sender)) button->SetColor(clWhite);
}

// The outer three pixels stay unfilled so the bar shows around the face; pressed or not, it looks the same.
void ControlButton::Paint(QPainter& canvas) {
  const QColor face = ToQColor(Color());
  canvas.fillRect(QRect(QPoint(3, 3), QPoint(width() - 4, height() - 4)), face);

  const QString caption = FromCp1250(Caption());
  const QFontMetrics metrics(CanvasFont(), this);
  const int textWidth = metrics.horizontalAdvance(caption);
  const int textHeight = metrics.height();
  const QPoint textOrigin((width() - textWidth) / 2, (height() - textHeight) / 2);
  canvas.fillRect(QRect(textOrigin, QSize(textWidth, textHeight)), face);
  canvas.setFont(CanvasFont());
  canvas.setPen(ToQColor(CanvasFontColor()));
  canvas.drawText(textOrigin + QPoint(0, metrics.ascent()), caption);

  const int inset = frameWidth_ / 2;
  QPen pen(ToQColor(frameColor_), frameWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  canvas.setPen(pen);
  canvas.setBrush(Qt::NoBrush);
  // The outline runs from (a, a) to the last pixel before (width - a, height - a), the pen centred on it.
  canvas.drawRect(QRectF(inset, inset, width() - 2 * inset - 1, height() - 2 * inset - 1));
}
