// The task area's layout arithmetic and the font fitting of its words and names.
#include "TaskFit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <algorithm>

namespace task_fit {

// Divides the client area by integer fractions of its width and height, then finds the one font
// size at which a task's texts fit those boxes. TaskFontSize takes the layout from here and runs
// FitFontSize on each text, which measures through TextSizeAt at growing sizes. Measurements
// depend on the resolution of the font passed in, which TaskFontAt96Dpi pins down.
TaskLayout ComputeTaskLayout(int cw, int ch) {
  TaskLayout l;
  const int barHeight = ch / 8;
  l.bar = {0, ch - barHeight, cw, barHeight};
  l.center = {0, 0, l.bar.width, ch - barHeight};
  const int pw = l.center.width, ph = l.center.height;
  const int u = cw / 100, a = ch / 20, g = ch / 40, h = ch / 10, T = ph / 4, S = ph / 7;

  // The height holds three words, the two gaps between them and a margin at both ends: with ch =
  // 800, 240 + 80 + 40 = 360.
  l.group = {pw / 32, T, pw / 3, 3 * h + 2 * a + 2 * g};
  for (int word = 0; word < 3; ++word) l.words[word] = {u, a + word * (h + g), l.group.width - 2 * u, h};
  l.words[3] = {};
  l.dividerLeft = 6 * pw / 11;

  l.phraseFontSize = ch / 25;
  const int x = l.dividerLeft + 2 * g, w = pw - l.dividerLeft - 6 * g;
  for (int answer = 0; answer < 4; ++answer) l.answers[answer] = {x, T + answer * S, w, h};
  l.divider = {l.dividerLeft, 16, 10, ph - 32};
  return l;
}

Box PhraseBox(const TaskLayout& l, int phraseWidth, int phraseHeight) {
  // With the group ending at 466 and the divider at 698, a phrase 100 wide starts at 532, leaving
  // 66 on both sides.
  return {(l.group.left + l.group.width + l.dividerLeft - phraseWidth) / 2,
          l.group.top + l.group.height / 2 - phraseHeight / 2, phraseWidth, phraseHeight};
}

QSize TextSizeAt(const QFont& font, const QString& text, int points) {
  QFont sized = font;
  // Qt accepts only point sizes above zero.
  sized.setPointSize(std::max(1, points));
  const QFontMetrics metrics(sized);
  const QString shown = text.isEmpty() ? QStringLiteral(" ") : text;
  const int flags = Qt::TextShowMnemonic | Qt::TextExpandTabs | Qt::AlignHCenter | Qt::AlignVCenter;
  const QRect bounds = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), flags, shown);
  return {metrics.horizontalAdvance(shown), std::max(metrics.height(), bounds.height() - metrics.leading())};
}

// The test runs before each step, so the result is the first size that fails it, or the limit. A
// box no wider than the margin gives 1.
int FitFontSize(const QFont& font, const QString& text, int boxWidth, int boxHeight, bool limitHeight) {
  int size = 1;
  QSize measured = TextSizeAt(font, text, size);
  auto roomLeft = [&] {
    if (boxWidth - kFontMargin <= measured.width()) return false;
    return !limitHeight || boxHeight - kFontMargin / 10 > measured.height();
  };
  while (roomLeft() && size < kFontLimit) measured = TextSizeAt(font, text, ++size);
  return size;
}

QFont TaskFontAt96Dpi() {
  // An image of 3780 dots per metre reports 96 dots per inch, whatever screen the program runs on.
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
  }();
  QFont font = QGuiApplication::font();
  font.setFamily(QStringLiteral("Arial"));
  return QFont(font, &device);
}

int TaskFontSize(const QFont& font, int cw, int ch, const QStringList& words, const QStringList& names) {
  const TaskLayout layout = ComputeTaskLayout(cw, ch);
  // Starts above kFontLimit, so any text lowers it; two empty lists return 100.
  int common = kStartFontSize;
  for (const QString& word : words)
    common = std::min(common, FitFontSize(font, word, layout.words[0].width, layout.words[0].height, false));
  for (const QString& name : names)
    common = std::min(common, FitFontSize(font, name, layout.answers[0].width, layout.answers[0].height, true));
  return common;
}

}  // namespace task_fit
