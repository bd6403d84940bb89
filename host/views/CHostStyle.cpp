// The application's style: the menu bar's overflow button drawn, the group box frame read once with its format named.
#include "CHostStyle.h"

#include "CDrawnIcon.h"

#include <QApplication>
#include <QGroupBox>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <qdrawutil.h>

namespace {

// Rows of a tall frame drawn at once: its two sides in one blend stay under the engine's threshold for threads.
constexpr int kFrameStripRows = 40;
constexpr int kFrameStripMargin = 4;  // a frame's shadow may fall just outside its rectangle

// Two chevrons pointing the way the hidden menus lie.
QIcon ExtensionIcon(bool rightToLeft, const QColor& colour) {
  return DrawnIcon(QSize(16, 16), [rightToLeft, colour](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (rightToLeft) {
      p.translate(16, 0);
      p.scale(-1, 1);
    }
    for (const qreal x : {4.0, 9.0}) p.drawPolyline(QPolygonF({QPointF(x, 4), QPointF(x + 4, 8), QPointF(x, 12)}));
  });
}

// Fusion's frame of a group box, a translucent PNG whose borders stretch along the box's sides.
const char* const kGroupBoxFrame = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr int kGroupBoxTopMargin = 3;  // between the title and the frame

// Read by its format alone, without detection: a named format still has every plugin asked first.
QPixmap ReadPng(const QString& file) {
  QImageReader reader(file, "png");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

}  // namespace

// As the style beneath draws it, from the picture read once: the style itself reads it at every frame drawn, by
// its file name, which probes the image plugins and reads the file's time through the time zone.
void CHostStyle::DrawGroupBoxFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
  const auto* box = qobject_cast<const QGroupBox*>(widget);
  const int top = box && !box->isCheckable() && box->title().isEmpty()
                      ? kGroupBoxTopMargin
                      : std::max(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                            kGroupBoxTopMargin;
  qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), groupBoxFrame_);
}

void CHostStyle::DrawFrame(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
  if (element == PE_FrameGroupBox && !groupBoxFrame_.isNull())
    DrawGroupBoxFrame(option, painter, widget);
  else
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CHostStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  if (element == PE_FrameGroupBox && !groupBoxFrameRead_) {
    groupBoxFrameRead_ = true;
    groupBoxFrame_ = ReadPng(QString::fromLatin1(kGroupBoxFrame));
  }
  // The raster engine hands a blend of about 96 spans or more to the global thread pool in parts of 64 spans, and
  // the tab widget's and the group boxes' frames, as tall as the window and drawn with translucent edges, started
  // six threads at the first paint to blend lines a pixel or two wide. Strips short enough to be blended at once
  // give the same pixels without a thread.
  if ((element == PE_FrameTabWidget || element == PE_FrameGroupBox) && option->rect.height() > kFrameStripRows &&
      painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster) {
    const QRect around = option->rect.adjusted(-kFrameStripMargin, -kFrameStripMargin, kFrameStripMargin,
                                               kFrameStripMargin);
    for (int top = around.top(); top <= around.bottom(); top += kFrameStripRows) {
      painter->save();
      painter->setClipRect(QRect(around.left(), top, around.width(), kFrameStripRows), Qt::IntersectClip);
      DrawFrame(element, option, painter, widget);
      painter->restore();
    }
    return;
  }
  DrawFrame(element, option, painter, widget);
}

QIcon CHostStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  if (icon == SP_ToolBarHorizontalExtensionButton) {
    const bool rightToLeft = (widget ? widget->layoutDirection() : QApplication::layoutDirection()) == Qt::RightToLeft;
    const QPalette palette = option ? option->palette : (widget ? widget->palette() : QApplication::palette());
    return ExtensionIcon(rightToLeft, palette.color(QPalette::ButtonText));
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}
