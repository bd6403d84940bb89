// TUpDown: a pair of arrows that step a number, usually the one shown in its associated edit.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "TControl.h"

class TEdit;

enum TUDBtnType { btNext, btPrev };

class TUpDown : public TControl<QWidget> {
  Q_OBJECT

 public:
  explicit TUpDown(QWidget* parent = nullptr);  // 17 x 24, range 0..100, position 0, increment 1

  int Min() const { return min_; }
  void SetMin(int min);
  int Max() const { return max_; }
  void SetMax(int max);
  int Increment() const { return increment_; }
  void SetIncrement(int increment) { increment_ = increment; }
  // With an associated edit the position is the number in the edit whenever the edit holds one.
  int Position() const;
  void SetPosition(int position);  // kept within the range; written into the associated edit
  TEdit* Associate() const { return associate_; }
  void SetAssociate(TEdit* edit);  // the edit's Up and Down keys then step as the arrows do

  // The arrow clicked, after the step (the base click event carries no arrow and is not raised).
  std::function<void(QObject* sender, TUDBtnType button)> OnClick;

  void ClickArrow(TUDBtnType button);  // as a press of that arrow

  // Holding an arrow steps again after the first delay, then at the repeat rate, while the mouse stays on it.
  static constexpr int kRepeatDelayMs = 400;
  static constexpr int kRepeatRateMs = 75;

 protected:
  bool FillsOwnBackground() const override { return false; }
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Clamped(int value) const;
  int ArrowAt(QPointF point) const;
  void RepeatArrow();
  void StopRepeating();

  int min_ = 0;
  int max_ = 100;
  int increment_ = 1;
  int position_ = 0;
  QPointer<TEdit> associate_;
  int pressedArrow_ = -1;
  bool overPressedArrow_ = false;
  QTimer repeat_;
};
