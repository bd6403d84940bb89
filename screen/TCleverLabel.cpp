// TCleverLabel: construction and the measurement that font fitting steps through.
#include "TCleverLabel.h"

#include <QFontMetrics>

#include "ScreenColors.h"

using screen_colors::kCream;

TCleverLabel::TCleverLabel(QWidget* parent) : TLabel(parent) {
  SetColor(kCream);
  SetAlignment(taCenter);
  SetAutoSize(false);
  SetLayout(tlCenter);
}

// An auto-sized label is as wide as its text's advance; its height is the text's bounds without the leading below
// the last line, never less than one line. An empty caption measures as one blank.
QSize TCleverLabel::AutoSizeAt(int points) const {
  QFont sized = font();
  sized.setPointSize(std::max(1, points));
  const QFontMetrics metrics(sized);
  const QString text = Caption().empty() ? QStringLiteral(" ") : FromCp1250(Caption());
  const int flags = Qt::TextShowMnemonic | Qt::TextExpandTabs | Qt::AlignHCenter | Qt::AlignVCenter;
  const QRect bounds = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), flags, text);
  return {metrics.horizontalAdvance(text), std::max(metrics.height(), bounds.height() - metrics.leading())};
}
