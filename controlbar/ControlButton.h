// ControlButton: the control bar's large button, painted as a filled face with a centred caption and a frame.
#pragma once

#include "TSpeedButton.h"

class ControlButton : public TSpeedButton {
  Q_OBJECT

 public:
  explicit ControlButton(QWidget* parent = nullptr);

  int FrameWidth() const { return frameWidth_; }
  void SetFrameWidth(int width);
  TColor FrameColor() const { return frameColor_; }
  void SetFrameColor(TColor color);

  // Press feedback for any button: yellow while the mouse is down, white once it is released.
  static void MouseDownFeedback(QObject* sender, TMouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  static void MouseUpFeedback(QObject* sender, TMouseButton button, Qt::KeyboardModifiers shift, int x, int y);

 protected:
  void Paint(QPainter& canvas) override;

 private:
  int frameWidth_ = 1;
  TColor frameColor_ = clBlack;
};
