// A label that stands out and is hidden most of the time: its style sheet waits until it is shown.
#include "TNoticeLabel.h"

#include <utility>

TNoticeLabel::TNoticeLabel(const QString& styleSheet, const QMargins& padding, QWidget* parent)
    : QLabel(parent), sheet_(styleSheet) {
  setContentsMargins(padding);
  QLabel::setVisible(false);
}

// A style sheet, even on a hidden label, is parsed and applied when the window is polished, which the window's
// first frame would wait for.
void TNoticeLabel::setVisible(bool visible) {
  if (visible && !sheet_.isEmpty()) {
    setContentsMargins(QMargins());  // the sheet's padding takes their place
    setStyleSheet(std::exchange(sheet_, QString()));
  }
  QLabel::setVisible(visible);
}
