// The application's style: the menu bar's overflow button drawn, the group box frame read with its format named.
#include "CHostStyle.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOption>
#include <QWidget>

namespace {

// Two chevrons pointing the way the hidden menus lie.
QIcon ExtensionIcon(bool rightToLeft, const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (rightToLeft) {
    p.translate(16, 0);
    p.scale(-1, 1);
  }
  for (const qreal x : {4.0, 9.0}) p.drawPolyline(QPolygonF({QPointF(x, 4), QPointF(x + 4, 8), QPointF(x, 12)}));
  return QIcon(pixmap);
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
