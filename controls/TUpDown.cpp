// TUpDown stepping, its coupling to the associated edit, and its painting.
#include "TUpDown.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <charconv>

#include "TAccessibleControl.h"
#include "TEdit.h"

namespace {

// The number an edit shows: an optional minus sign and decimal digits, nothing else.
bool ParseNumber(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first == last) return false;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

}  // namespace

TUpDown::TUpDown(QWidget* parent) : TControl<QWidget>(parent) {
  InstallAccessibleKinds();
  resize(17, 24);
  repeat_.setParent(this);
  connect(&repeat_, &QTimer::timeout, this, &TUpDown::RepeatArrow);
}

void TUpDown::SetMin(int min) { min_ = min; }

void TUpDown::SetMax(int max) { max_ = max; }

int TUpDown::Clamped(int value) const { return std::clamp(value, std::min(min_, max_), std::max(min_, max_)); }

int TUpDown::Position() const {
  int shown = 0;
  if (associate_ && ParseNumber(associate_->Text(), shown)) return shown;
  return position_;
}

void TUpDown::SetPosition(int position) {
  position_ = Clamped(position);
  if (associate_) associate_->SetText(std::to_string(position_));
}

void TUpDown::SetAssociate(TEdit* edit) {
  if (associate_) associate_->removeEventFilter(this);
  associate_ = edit;
  if (!edit) return;
  edit->installEventFilter(this);
  edit->SetText(std::to_string(position_));
}

void TUpDown::ClickArrow(TUDBtnType button) {
  if (!isEnabled()) return;
  const int from = Clamped(Position());
  const int to = Clamped(button == btNext ? from + increment_ : from - increment_);
  if (to != Position()) SetPosition(to);
  position_ = to;
  if (OnClick) OnClick(this, button);
}

int TUpDown::ArrowAt(QPointF point) const {
  if (!rect().contains(point.toPoint())) return -1;
  return point.y() < height() / 2.0 ? btNext : btPrev;
}

void TUpDown::mousePressEvent(QMouseEvent* event) {
  TControl<QWidget>::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const auto arrow = static_cast<TUDBtnType>(ArrowAt(event->position()) == btPrev ? btPrev : btNext);
  pressedArrow_ = arrow;
  overPressedArrow_ = true;
  update();
  ClickArrow(arrow);
  // The click handler may have disabled or hidden the arrows; then nothing repeats.
  if (pressedArrow_ == arrow && isEnabled() && !isHidden()) repeat_.start(kRepeatDelayMs);
}

void TUpDown::mouseReleaseEvent(QMouseEvent* event) {
  TControl<QWidget>::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) StopRepeating();
}

// Leaving the pressed arrow pauses the repeat; coming back resumes it, as with a held scroll-bar arrow.
void TUpDown::mouseMoveEvent(QMouseEvent* event) {
  TControl<QWidget>::mouseMoveEvent(event);
  if (pressedArrow_ < 0) return;
  const bool over = ArrowAt(event->position()) == pressedArrow_;
  if (over == overPressedArrow_) return;
  overPressedArrow_ = over;
  update();
}

void TUpDown::RepeatArrow() {
  // A modal window took the mouse away: its release will never reach the arrows.
  const QWidget* modal = QApplication::activeModalWidget();
  if (pressedArrow_ < 0 || !isEnabled() || (modal && modal != window())) return StopRepeating();
  repeat_.setInterval(kRepeatRateMs);
  if (overPressedArrow_) ClickArrow(static_cast<TUDBtnType>(pressedArrow_));
}

void TUpDown::StopRepeating() {
  repeat_.stop();
  pressedArrow_ = -1;
  overPressedArrow_ = false;
  update();
}

void TUpDown::hideEvent(QHideEvent* event) {
  TControl<QWidget>::hideEvent(event);
  StopRepeating();
}

void TUpDown::changeEvent(QEvent* event) {
  TControl<QWidget>::changeEvent(event);
  if (event->type() == QEvent::EnabledChange && !isEnabled()) StopRepeating();
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
  // The type first: while the edit is being destroyed it is no longer a TEdit, and comparing it with the guarded
  // pointer would cast it to one.
  if (event->type() == QEvent::KeyPress && watched == associate_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      ClickArrow(key == Qt::Key_Up ? btNext : btPrev);
      return true;
    }
  }
  return TControl<QWidget>::eventFilter(watched, event);
}

void TUpDown::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int half = height() / 2;
  const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
  for (int arrow = 0; arrow < 2; ++arrow) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = halves[arrow];
    button.state |= arrow == pressedArrow_ && overPressedArrow_ ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
    QStyleOption indicator;
    indicator.initFrom(this);
    indicator.rect = halves[arrow].adjusted(3, 2, -3, -2);
    style()->drawPrimitive(arrow == btNext ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &indicator,
                           &painter, this);
  }
}
