// The exercise screen's phase table, layout arithmetic, key mapping and answer comparison.
#include "ScreenRules.h"

#include <Qt>
#include <algorithm>

namespace screen_rules {

// Clamping the tempo to 1..3 keeps the divisors away from zero. The divisions drop the remainder:
// a correct answer shown at tempo 3 gets 10 / 3 = 3, which TicksOf turns into 4 ticks, against 11
// ticks at tempo 1.
int EntryCountdown(int phase, int speed, bool endByAdaptation) {
  const int pace = std::clamp(speed, 1, 3);
  switch (phase) {
    case kInstruction:
      return 5;
    case kConfirmed:
      // 1 at tempo 1 but 0 at tempos 2 and 3, so the phase takes two ticks or one.
      return 1 / pace;
    case kJudged:
      return 3;
    case kCorrection:
      return 1;
    case kBetweenTasks:
      return 0 / pace;
    case kTimeOut:
      return 2;
    case kCorrectPrompt:
      return -1;
    case kCorrectShown:
      return 10 / pace;
    case kTrainingEnd:
      return endByAdaptation ? 7 : 7 / pace;
    case kTrainingTimeOver:
    case kLevelMessage:
      return 7 / pace;
    default:
      return 0;
  }
}

// Answering, the confirmed phase and the training-time-over phase fall to the default and add
// nothing.
bool AddsTaskPauseSecond(int phase) {
  switch (phase) {
    case kPaused:
    case kJudged:
    case kBetweenTasks:
    case kCorrectShown:
    case kTimeOut:
    case kTrainingEnd:
    case kCorrection:
    case kCorrectPrompt:
    case kInstruction:
    case kLevelMessage:
      return true;
    default:
      return false;
  }
}

// Minutes become seconds and then a fraction of a day: 20 gives 1200 / 86400, about 0.0139, while
// 60 and above all give one hour, 1/24.
double TrainingLimitShown(int czasTreningu) { return (czasTreningu < 60 ? czasTreningu : 60) * 60 * kSecond; }

// At 1280 x 1024 the width allows 40 and the height 42, so the result is 40.
int MessageFontSize(int cw, int ch) { return std::min(cw / 32, ch / 24); }

// At 1280 x 1024 with a form height of 1024 the top is 341 - 42 = 299 and the height 7 * 40 = 280.
Box MessageBoxAtShow(int cw, int ch, int formHeight) {
  const int f = MessageFontSize(cw, ch);
  return {0, formHeight / 3 - ch / 24, cw, 7 * f};
}

int LevelMessageTop(int ch) { return ch / 3; }

// The keypad flag matters for the three arithmetic signs alone; the other keys give the same code
// from either part of the keyboard.
int VirtualKeyOf(int qtKey, bool keypad) {
  switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:  // Shift+Tab arrives as its own key
      return vkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vkReturn;
    case Qt::Key_Pause:
      return vkPause;
    case Qt::Key_Escape:
      return vkEscape;
    case Qt::Key_Space:
      return vkSpace;
    case Qt::Key_Left:
      return vkLeft;
    case Qt::Key_Up:
      return vkUp;
    case Qt::Key_Right:
      return vkRight;
    case Qt::Key_Down:
      return vkDown;
    case Qt::Key_G:
      return vkG;
    case Qt::Key_N:
      return vkN;
    case Qt::Key_T:
      return vkT;
    // The main keyboard's *, + and / have other codes and do nothing here.
    case Qt::Key_Asterisk:
      return keypad ? vkMultiply : 0;
    case Qt::Key_Plus:
      return keypad ? vkAdd : 0;
    case Qt::Key_Slash:
      return keypad ? vkDivide : 0;
    default:
      return 0;
  }
}

// With the keyboard setting off no key has a rule. T and N need the mouse setting as well, and
// like the two numpad keys they are not debounced.
KeyRule KeyDownRule(int virtualKey, bool klawiatura, bool mysz) {
  if (!klawiatura) return {};
  switch (virtualKey) {
    case vkReturn:
    case vkG:
      return {KeyAction::Confirm, true};
    case vkSpace:
      return {KeyAction::NextColumn, true};
    case vkDown:
      return {KeyAction::NextVisible, true};
    case vkUp:
      return {KeyAction::PreviousVisible, true};
    case vkLeft:
    case vkRight:
      return {KeyAction::Redraw, true};
    case vkT:
      return mysz ? KeyRule{KeyAction::AsTak, false} : KeyRule{};
    case vkN:
      return mysz ? KeyRule{KeyAction::AsNie, false} : KeyRule{};
    case vkMultiply:
      return {KeyAction::AskSpeed, false};
    case vkAdd:
      return {KeyAction::SkipTask, false};
    default:
      return {};
  }
}

// Two texts that are empty after trimming count as equal, so callers keep unused slots out of the
// comparison themselves.
bool SameAnswer(std::string_view shown, std::string_view category) { return Trimmed(shown) == Trimmed(category); }

}  // namespace screen_rules
