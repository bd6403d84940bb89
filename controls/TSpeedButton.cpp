// TSpeedButton: properties, the pressed state and the plain button look.
#include "TSpeedButton.h"

#include <QPainter>

#include "TAccessibleControl.h"

// Draws a push button that follows the left mouse button. A press or release changes down_ and
// requests a repaint; paintEvent then hands a painter to the virtual Paint, so a subclass can
// replace the look by overriding Paint alone.
TSpeedButton::TSpeedButton(QWidget* parent) : TControl<QWidget>(parent), canvasFont_(font()) {
  InstallAccessibleKinds();
  resize(23, 22);
}

void TSpeedButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  update();
  controls_detail::AnnounceTextChange(this);
}

void TSpeedButton::SetCanvasFont(const QFont& font) {
  canvasFont_ = font;
  update();
}

void TSpeedButton::SetCanvasFontColor(TColor color) {
  canvasFontColor_ = color;
  update();
}

void TSpeedButton::Paint(QPainter& canvas) {
  // This replaces whatever SetCanvasFont and SetCanvasFontColor stored. The members are assigned
  // directly because the setters would call update() and request another repaint from inside this
  // one.
  canvasFont_ = font();
  canvasFontColor_ = FontColor();
  canvas.fillRect(rect(), ToQColor(Color()));
  const QColor light = palette().color(QPalette::Light);
  const QColor dark = palette().color(QPalette::Dark);
  const QRect r = rect();
  // Light top and left edges look raised; swapping the two colours while down_ is set makes the
  // button look pressed in.
  canvas.setPen(down_ ? dark : light);
  canvas.drawLine(r.topLeft(), r.topRight());
  canvas.drawLine(r.topLeft(), r.bottomLeft());
  canvas.setPen(down_ ? light : dark);
  canvas.drawLine(r.topRight(), r.bottomRight());
  canvas.drawLine(r.bottomLeft(), r.bottomRight());
  canvas.setFont(canvasFont_);
  canvas.setPen(ToQColor(canvasFontColor_));
  canvas.drawText(r, Qt::AlignCenter, FromCp1250(caption_));
}

void TSpeedButton::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  Paint(canvas);
}

void TSpeedButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) down_ = true;
  update();
  TControl<QWidget>::mousePressEvent(event);
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) down_ = false;
  update();
  TControl<QWidget>::mouseReleaseEvent(event);
}
