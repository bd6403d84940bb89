// TOrlantaMainForm: keys, mouse and touch presses, and the control bar's buttons during the answering phase.
#include <QTimer>

#include "ControlPanel.h"
#include "ScreenColors.h"
#include "TCleverLabel.h"
#include "TOrlantaMainForm.h"
#include "TPanel.h"

using namespace screen_colors;
using namespace screen_rules;


// Turns key presses, clicks and touches into cursor moves and confirmations. FormKeyDown asks
// KeyDownRule what a key means and HandleAnswerKey carries it out; the mouse handlers end in the
// same SelectAnswer and ConfirmAnswer. Apart from Esc, the pause and the info dialog, input counts
// only in the answering phase, which AcceptsInput tests. Debounce shares timerOpoznienie_ with the
// time-out fade, so the interval must be back at 200 ms when answering resumes.
void TOrlantaMainForm::FormKeyDown(int virtualKey, Qt::KeyboardModifiers) {
  if (!trainingOpen_) return;
  if (virtualKey == vkEscape) return BreakOff();
  if (trainingOver_) return;
  // Tested before AcceptsInput, because the press that ends a pause arrives in the paused phase,
  // which AcceptsInput refuses.
  if (virtualKey == vkPause) return TogglePause();
  if (!AcceptsInput()) return;
  const CProperties& p = engine_.Properties();
  const KeyRule rule = KeyDownRule(virtualKey, p.Klawiatura, p.Mysz);
  if (rule.action == KeyAction::None) return;
  if (rule.debounced && !Debounce()) return;
  HandleAnswerKey(static_cast<int>(rule.action));
}

void TOrlantaMainForm::FormKeyUp(int virtualKey, Qt::KeyboardModifiers shift) {
  // Drops other flags, such as Qt's keypad modifier, which would make the comparison with Ctrl
  // alone fail for a keypad key.
  const Qt::KeyboardModifiers held =
      shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (virtualKey == vkDivide && held == Qt::ControlModifier) return ShowInfoDialog();
  // Debounce is asked last because asking it starts the timer; a refused key must not block the
  // next one.
  if (virtualKey != vkTab || !AcceptsInput() || !Debounce()) return;
  const CCwiczenie& task = engine_.Cwiczenie();
  if (task.cursorRow == 0 && task.cursorColumn == 0) return SelectAnswer(2, FirstVisibleAnswer());
  SelectAnswer(2, IsCategoryLevel() ? 0 : 1);
}

void TOrlantaMainForm::HandleAnswerKey(int action) {
  const CCwiczenie& task = engine_.Cwiczenie();
  const bool answerRow = task.cursorRow == 2;
  switch (static_cast<KeyAction>(action)) {
    case KeyAction::Confirm:
      return ConfirmAnswer();
    case KeyAction::NextColumn:
      // Wraps round: with three answers column 2 goes on to 0. The count is tested first, as a
      // remainder by zero is undefined.
      if (answerRow && task.optionCount > 0) SelectAnswer(2, (task.cursorColumn + 1) % std::min(task.optionCount, 4));
      return;
    case KeyAction::NextVisible:
      return MoveToVisible(1);
    case KeyAction::PreviousVisible:
      return MoveToVisible(-1);
    case KeyAction::Redraw:
      if (answerRow) PlaceCursor(2, task.cursorColumn, true, kCursorYellow);
      return;
    case KeyAction::AsTak:
      return PTakClick();
    case KeyAction::AsNie:
      return PNieClick();
    case KeyAction::AskSpeed: {
      if (!bar_) return;
      const int chosen = bar_->AskSpeed(this, speed_);
      if (chosen < 1 || chosen > 3) return;  // nothing ticked keeps the tempo
      speed_ = chosen;
      engine_.Properties().Szybkosc = chosen;
      return;
    }
    case KeyAction::SkipTask:
      return ShowNextTask();
    case KeyAction::None:
      return;
  }
}

// Without a visible answer the cursor stays where it is.
void TOrlantaMainForm::MoveToVisible(int step) {
  const CCwiczenie& task = engine_.Cwiczenie();
  const int count = std::clamp(task.optionCount, 0, 4);
  if (task.cursorRow != 2 || count == 0) return;
  for (int i = 1; i <= count; ++i) {
    // Adding count keeps the column from going negative: from column 0 with step -1 and four
    // answers, -1 becomes 3.
    const int column = ((task.cursorColumn + step * i) % count + count) % count;
    if (answerPanels_[column]->Visible()) return SelectAnswer(2, column);
  }
}

int TOrlantaMainForm::FirstVisibleAnswer() const {
  const int count = std::clamp(engine_.Cwiczenie().optionCount, 0, 4);
  for (int k = 0; k < count; ++k)
    if (answerPanels_[k]->Visible()) return k;
  return 0;
}

bool TOrlantaMainForm::AcceptsInput() const { return trainingOpen_ && engine_.Cwiczenie().phase == kAnswering; }

// The running timer is itself the lock; outside the time-out its handler stops it at the first
// tick, which lets the next input through.
bool TOrlantaMainForm::Debounce() {
  if (timerOpoznienie_->isActive()) return false;
  timerOpoznienie_->start();
  return true;
}

int TOrlantaMainForm::AnswerIndexOf(QObject* sender) const {
  for (int k = 0; k < 4; ++k)
    if (sender == answerPanels_[k] || (sender && sender == answerLabels_[k])) return k;
  return -1;
}

void TOrlantaMainForm::LabelMouseDown(QObject* sender) {
  if (!engine_.Properties().Mysz || !AcceptsInput()) return;
  const int answer = AnswerIndexOf(sender);
  if (answer >= 0) SelectAnswer(2, answer);
}

void TOrlantaMainForm::PanelClick(QObject* sender) {
  if (!engine_.Properties().Mysz || !AcceptsInput()) return;
  const int answer = AnswerIndexOf(sender);
  if (answer >= 0) return SelectAnswer(2, answer);
  // A sender that is no answer panel or label moves the cursor to row 0 instead of choosing an
  // answer.
  SelectAnswer(0, IsCategoryLevel() ? 0 : 1);
}

// A click area answers only where its answer panel is hidden, which means the task has fewer answers.
void TOrlantaMainForm::ShapeMouseDown(int answer) {
  if (answer < 0 || answer > 3) return;
  if (answerPanels_[answer]->Visible()) return PanelClick(answerPanels_[answer]);
  PNieClick();
}

void TOrlantaMainForm::PTakClick() {
  if (!engine_.Properties().Mysz || !AcceptsInput() || !Debounce()) return;
  ConfirmAnswer();
}

void TOrlantaMainForm::PNieClick() {
  if (!engine_.Properties().Mysz || !AcceptsInput()) return;
  SelectAnswer(2, 0);
}

void TOrlantaMainForm::sbKoniecClick() {
  if (!engine_.Properties().Mysz || !AcceptsInput()) return;
  ConfirmAnswer();
}
