// The application's style, without the image-plugin probes that the style's own pictures cost the start.
#pragma once

#include <QProxyStyle>

class CHostStyle : public QProxyStyle {
  Q_OBJECT
 public:
  // Around the style Qt would choose itself.
  CHostStyle() = default;

  // The menu bar's overflow button (»), which every QMenuBar asks for when it is made: the style's own is a PNG
  // whose reading probes every image plugin, mapping the GIF, ICO and JPEG readers and libjpeg at every start.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
  // A group box's frame: the style reads a PNG by its file name alone, which probes the plugins just the same;
  // read once here as a PNG, the style then finds it among the pixmaps already read.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

  // The key under which QPixmap(file) keeps a plain pixmap read from the file.
  static QString PixmapCacheKey(const QString& file);

 private:
  mutable bool groupBoxFrameRead_ = false;
};
