// TPanel: a plain container with a background colour, bevels and a centred caption.
#pragma once

#include <QWidget>

#include "TControl.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TControl<QWidget> {
  Q_OBJECT

 public:
  explicit TPanel(QWidget* parent = nullptr);  // 185 x 41, raised outer bevel, button-face colour

  std::string Caption() const { return caption_; }  // Windows-1250
  void SetCaption(const std::string& caption);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut bevel);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut bevel);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int width);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void BevelsChanged();

  std::string caption_;
  TBevelCut bevelOuter_ = bvRaised;
  TBevelCut bevelInner_ = bvNone;
  int bevelWidth_ = 1;
  TAlignment alignment_ = taCenter;
};
