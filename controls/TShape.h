// TShape: a rectangle, square, rounded rectangle, ellipse or circle drawn with a brush and a pen.
#pragma once

#include <QWidget>

#include "TControl.h"

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
enum TBrushStyle { bsSolid, bsClear };
enum TPenStyle { psSolid, psDash, psDot, psClear };

class TShape : public TControl<QWidget> {
  Q_OBJECT

 public:
  explicit TShape(QWidget* parent = nullptr);  // 65 x 65, white solid brush, black pen of width 1

  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType shape);
  TColor BrushColor() const { return brushColor_; }
  void SetBrushColor(TColor color);
  TBrushStyle BrushStyle() const { return brushStyle_; }
  void SetBrushStyle(TBrushStyle style);
  TColor PenColor() const { return penColor_; }
  void SetPenColor(TColor color);
  int PenWidth() const { return penWidth_; }
  void SetPenWidth(int width);
  TPenStyle PenStyle() const { return penStyle_; }
  void SetPenStyle(TPenStyle style);

 protected:
  bool FillsOwnBackground() const override { return false; }
  void paintEvent(QPaintEvent* event) override;

 private:
  TShapeType shape_ = stRectangle;
  TColor brushColor_ = clWhite;
  TBrushStyle brushStyle_ = bsSolid;
  TColor penColor_ = clBlack;
  int penWidth_ = 1;
  TPenStyle penStyle_ = psSolid;
};
