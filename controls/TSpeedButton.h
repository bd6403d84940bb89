// TSpeedButton: a flat push button with a caption, drawn through an overridable Paint on its own canvas font.
#pragma once

#include <QFont>
#include <string>

#include "TControl.h"

class QPainter;

class TSpeedButton : public TControl<QWidget> {
  Q_OBJECT

 public:
  explicit TSpeedButton(QWidget* parent = nullptr);  // 23 x 22

  const std::string& Caption() const { return caption_; }  // Windows-1250
  void SetCaption(const std::string& caption);

  // The font of the paint canvas, apart from the ordinary font; the plain look copies the ordinary font into it.
  const QFont& CanvasFont() const { return canvasFont_; }
  void SetCanvasFont(const QFont& font);
  TColor CanvasFontColor() const { return canvasFontColor_; }
  void SetCanvasFontColor(TColor color);

  bool IsDown() const { return down_; }  // the left mouse button went down on it and is not yet released

 protected:
  virtual void Paint(QPainter& canvas);
  bool FillsOwnBackground() const override { return false; }  // Paint draws everything
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::string caption_;
  QFont canvasFont_;
  TColor canvasFontColor_ = clWindowText;
  bool down_ = false;
};
