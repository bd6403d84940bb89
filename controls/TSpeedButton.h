// TSpeedButton: a flat push button with a caption, a background colour, two fonts and click and mouse events.
#pragma once

#include <QFont>
#include <QWidget>
#include <functional>
#include <string>

#include "TColor.h"

class QPainter;

class TSpeedButton : public QWidget {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(QObject* sender)>;

  explicit TSpeedButton(QWidget* parent = nullptr);

  const std::string& Caption() const { return caption_; }  // Windows-1250
  void SetCaption(std::string caption);
  TColor Color() const { return color_; }
  void SetColor(TColor color);

  // The ordinary font of the button.
  const QFont& Font() const { return font_; }
  void SetFont(const QFont& font);
  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor color);
  // The font of the paint canvas; the default painting copies the ordinary font into it first.
  const QFont& CanvasFont() const { return canvasFont_; }
  void SetCanvasFont(const QFont& font);
  TColor CanvasFontColor() const { return canvasFontColor_; }
  void SetCanvasFontColor(TColor color);

  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
  bool IsDown() const { return down_; }

  TNotifyEvent OnClick;
  TNotifyEvent OnMouseDown;
  TNotifyEvent OnMouseUp;

  void Click();  // as a click of the mouse: the click handler, when one is attached

 protected:
  virtual void Paint(QPainter& canvas);
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::string caption_;
  TColor color_ = clBtnFace;
  QFont font_;
  TColor fontColor_ = clWindowText;
  QFont canvasFont_;
  TColor canvasFontColor_ = clWindowText;
  int tag_ = 0;
  bool down_ = false;
};
