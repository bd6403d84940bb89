// The application's style: the menu bar's overflow button drawn, the group box frame read with its format named.
#include "CHostStyle.h"

#include "CDrawnIcon.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOption>
#include <QWidget>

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

// The bytes of a value in hexadecimal, each byte low digit first, as QPixmap writes them into its cache keys.
template <typename T>
QString CacheKeyHex(T value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  QString text;
  for (std::size_t i = 0; i < sizeof value; ++i) {
    const auto byte = static_cast<unsigned char>((value >> (8 * i)) & 0xff);
    text += QLatin1Char(kDigits[byte & 0xf]);
    text += QLatin1Char(kDigits[byte >> 4]);
  }
  return text;
}

// Reads a PNG by its format alone (a named format still has every plugin asked first, unless detection is off)
// and leaves it where QPixmap(file) looks before reading: under its file's path, time and size.
void PutInPixmapCache(const QString& file) {
  QImageReader reader(file, "png");
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  if (image.isNull()) return;
  QPixmapCache::insert(CHostStyle::PixmapCacheKey(file), QPixmap::fromImage(image));
}

}  // namespace

QString CHostStyle::PixmapCacheKey(const QString& file) {
  const QFileInfo info(file);
  return QLatin1String("qt_pixmap") + info.absoluteFilePath() +
         CacheKeyHex(static_cast<uint>(info.lastModified().toSecsSinceEpoch())) +
         CacheKeyHex(static_cast<quint64>(info.size())) + CacheKeyHex(static_cast<uint>(0));  // a plain pixmap
}

void CHostStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  if (element == PE_FrameGroupBox && !groupBoxFrameRead_) {
    groupBoxFrameRead_ = true;
    PutInPixmapCache(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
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
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      painter->restore();
    }
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QIcon CHostStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  if (icon == SP_ToolBarHorizontalExtensionButton) {
    const bool rightToLeft = (widget ? widget->layoutDirection() : QApplication::layoutDirection()) == Qt::RightToLeft;
    const QPalette palette = option ? option->palette : (widget ? widget->palette() : QApplication::palette());
    return ExtensionIcon(rightToLeft, palette.color(QPalette::ButtonText));
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}
