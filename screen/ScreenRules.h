// The exercise screen's decisions as plain functions: phases and their countdowns, the layout arithmetic, keys.
#pragma once

#include <string>
#include <string_view>

#include "TaskFit.h"
#include "Trim.h"

namespace screen_rules {

// The phase values kept in the task record.
enum Phase : int {
  kAnswering = 0,
  kPaused = 1,
  kJudged = 2,
  kBetweenTasks = 4,
  kConfirmed = 5,
  kCorrectShown = 6,
  kTimeOut = 7,
  kTrainingEnd = 8,
  kCorrection = 9,
  kCorrectPrompt = 10,
  kInstruction = 11,
  kTrainingTimeOver = 12,
  kLevelMessage = 15,
};

// The countdown a phase is entered with at a tempo of 1..3 (integer divisions). The training end has two: after
// Esc it follows the tempo, after the level adaptation it is always 7. The correct-answer prompt is entered with
// the countdown already run out.
int EntryCountdown(int phase, int speed, bool endByAdaptation = false);
// A phase entered with countdown c ends on the tick on which the countdown, first decreased, becomes negative.
inline int TicksOf(int countdown) { return countdown < 0 ? 1 : countdown + 1; }
// Whether a tick of the phase adds a second to the task's pause time.
bool AddsTaskPauseSecond(int phase);

inline constexpr int kNoLimitMinutes = 1380;
inline constexpr double kSecond = 1.0 / 86400.0;  // one second as a date-time span

// The time-left display counts down from the training time when it is below an hour, otherwise from one hour.
double TrainingLimitShown(int czasTreningu);  // days

// The task area's layout lives beside the font fitting, where the host's material editor measures too.
using task_fit::Box;
using task_fit::ComputeTaskLayout;
using task_fit::PhraseBox;
using task_fit::TaskLayout;

// The message label: the smaller of cw/32 and ch/24 points.
int MessageFontSize(int cw, int ch);
Box MessageBoxAtShow(int cw, int ch, int formHeight);
int LevelMessageTop(int ch);

// Virtual key codes of the keys the screen knows; numpad keys come with the keypad modifier.
enum VirtualKey : int {
  vkTab = 9,
  vkReturn = 13,
  vkPause = 19,
  vkEscape = 27,
  vkSpace = 32,
  vkLeft = 37,
  vkUp = 38,
  vkRight = 39,
  vkDown = 40,
  vkG = 71,
  vkN = 78,
  vkT = 84,
  vkMultiply = 106,
  vkAdd = 107,
  vkDivide = 111,
};
// The virtual code of a Qt key, 0 for a key the screen does not know.
int VirtualKeyOf(int qtKey, bool keypad);

// What a key pressed in the answering phase does, once its settings allow it.
enum class KeyAction {
  None,
  Confirm,
  NextColumn,
  NextVisible,
  PreviousVisible,
  Redraw,
  AsTak,
  AsNie,
  AskSpeed,
  SkipTask
};
struct KeyRule {
  KeyAction action = KeyAction::None;
  bool debounced = false;
};
// The rule of a key-down in the answering phase under the keyboard and mouse settings.
KeyRule KeyDownRule(int virtualKey, bool klawiatura, bool mysz);

// Byte-wise and case-sensitive, after trimming both.
bool SameAnswer(std::string_view shown, std::string_view category);

}  // namespace screen_rules
