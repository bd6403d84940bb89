// The exercise screen's decisions as plain functions: phases and their countdowns, the layout arithmetic, keys.
#pragma once

#include <string>
#include <string_view>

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

// Rectangles in pixels of the parent's client area.
struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
  Box Grown(int by) const { return {left - by, top - by, width + 2 * by, height + 2 * by}; }
};

// The placement of the task area for a client area of cw x ch; the phrase's left and top depend on its measured
// size and are computed by the screen from phraseFontSize.
struct TaskLayout {
  Box bar;
  Box center;
  Box group;     // in the central area
  Box words[4];  // in the group box; the fourth is collapsed
  Box answers[4];
  Box divider;
  int phraseFontSize = 0;
  int dividerLeft = 0;  // E
};
TaskLayout ComputeTaskLayout(int cw, int ch);
// The phrase centred between the group box's right edge and the divider, level with the group box's middle.
Box PhraseBox(const TaskLayout& layout, int phraseWidth, int phraseHeight);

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
