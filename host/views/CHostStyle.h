// The application's style, without the image-plugin probes that the style's own pictures cost the start.
#pragma once

#include <QPixmap>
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
  // A group box's frame: the style reads its PNG by the file name alone at every frame, which probes the plugins
  // just the same; it is read here once, as a PNG, and drawn as the style draws it.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

 private:
  void DrawFrame(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
  void DrawGroupBoxFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;

  mutable bool groupBoxFrameRead_ = false;
  mutable QPixmap groupBoxFrame_;
};
