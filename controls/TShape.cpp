// TShape painting: the outline lies inside the control's bounds, as wide as the pen.
#include "TShape.h"

#include <QPainter>

// Stores the shape, brush and pen settings and draws the figure from them. The setters only store
// a value and call update(); Qt later calls paintEvent, which builds the pen, brush and rectangle
// from the current settings.
TShape::TShape(QWidget* parent) : TControl<QWidget>(parent) { resize(65, 65); }

void TShape::SetShape(TShapeType shape) {
  shape_ = shape;
  update();
}

void TShape::SetBrushColor(TColor color) {
  brushColor_ = color;
  update();
}

void TShape::SetBrushStyle(TBrushStyle style) {
  brushStyle_ = style;
  update();
}

void TShape::SetPenColor(TColor color) {
  penColor_ = color;
  update();
}

void TShape::SetPenWidth(int width) {
  penWidth_ = std::max(0, width);
  update();
}

void TShape::SetPenStyle(TPenStyle style) {
  penStyle_ = style;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int lineWidth = penStyle_ == psClear ? 0 : std::max(1, penWidth_);
  if (penStyle_ == psClear) {
    painter.setPen(Qt::NoPen);
  } else {
    const Qt::PenStyle style = penStyle_ == psDash ? Qt::DashLine : penStyle_ == psDot ? Qt::DotLine : Qt::SolidLine;
    painter.setPen(QPen(ToQColor(penColor_), lineWidth, style, Qt::SquareCap, Qt::MiterJoin));
  }
  painter.setBrush(brushStyle_ == bsSolid ? QBrush(ToQColor(brushColor_)) : QBrush(Qt::NoBrush));

  // A stroke is centred on its path, so the path moves in by half the pen: at 65 x 65 with width 1
  // it runs from 0.5 to 64.5.
  QRectF area(lineWidth / 2.0, lineWidth / 2.0, width() - lineWidth, height() - lineWidth);
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    // The equal-sided shapes take the shorter side and stay centred: a 99 x 39 area becomes 39 x
    // 39.
    const qreal side = std::min(area.width(), area.height());
    area = QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
  }
  switch (shape_) {
    case stRoundRect:
    case stRoundSquare: {
      const qreal radius = std::min(area.width(), area.height()) / 8;
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawRoundedRect(area, radius, radius);
      break;
    }
    case stEllipse:
    case stCircle:
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawEllipse(area);
      break;
    default:
      painter.drawRect(area);
      break;
  }
}
