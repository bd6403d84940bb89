// The task area of the exercise screen and the font size its words and names get: the layout arithmetic and the
// fitting rule, with no widget, so the host's material editor measures a text exactly as the screen will.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

namespace task_fit {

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

inline constexpr int kFontMargin = 80;  // pixels a text leaves free across its box
inline constexpr int kFontLimit = 48;   // points
inline constexpr int kStartFontSize = 100;

// The size a task label takes with auto-size on, for the text at that font size: the text's advance, and its bounds
// without the leading below the last line, never less than one line. An empty text measures as one blank.
QSize TextSizeAt(const QFont& font, const QString& text, int points);

// The size the screen gives a text alone in a box: from 1 point up while the text is narrower than the box less
// the margin (and, with limitHeight, for an answer, lower than its height less a tenth of the margin), at most 48.
int FitFontSize(const QFont& font, const QString& text, int boxWidth, int boxHeight, bool limitHeight);

// The task labels' font as a screen of 96 dots per inch draws it: the application's font in Arial, as the
// exercise screen sets it. Needs a QGuiApplication.
QFont TaskFontAt96Dpi();

// The one size a task's texts share on a screen of cw x ch: the smallest that any of its group words (in a word
// box) and names (in an answer box) gets alone.
int TaskFontSize(const QFont& font, int cw, int ch, const QStringList& words, const QStringList& names);

// Pixels of the type's em at that many points on a 96-dpi screen, rounded.
inline int PixelsOf(int points) { return (points * 96 + 36) / 72; }

}  // namespace task_fit
