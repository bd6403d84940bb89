// A read-only, wrapped view of a training's note that scrolls instead of growing past a few lines.
#pragma once

#include <QPlainTextEdit>

class TNoteView : public QPlainTextEdit {
 public:
  static constexpr int kLines = 4;
  explicit TNoteView(QWidget* parent = nullptr);
  // Named as QLabel's, which this view stands in for.
  QString text() const { return toPlainText(); }
  void setText(const QString& text) { setPlainText(text); }
};
