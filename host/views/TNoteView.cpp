// A read-only, wrapped view of a training's note that scrolls instead of growing past a few lines.
#include "TNoteView.h"

#include <QTextDocument>

TNoteView::TNoteView(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  viewport()->setAutoFillBackground(false);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // A note of thirty lines would otherwise stretch the window past the screen; the rest scrolls.
  const int frame = 2 * frameWidth() + contentsMargins().top() + contentsMargins().bottom();
  const int margin = int(2 * document()->documentMargin());
  setMaximumHeight(kLines * fontMetrics().lineSpacing() + margin + frame);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
}
