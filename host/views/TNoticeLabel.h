// A label that stands out (a style sheet of its own) and is hidden most of the time, as a warning or a reminder.
#pragma once

#include <QLabel>
#include <QMargins>

class TNoticeLabel : public QLabel {
 public:
  // Starts hidden; the style sheet is put on when it is first shown. Until then the label keeps the room of the
  // sheet's padding, for layouts that count hidden widgets too (a status bar is as high as its highest widget).
  TNoticeLabel(const QString& styleSheet, const QMargins& padding, QWidget* parent = nullptr);
  void setVisible(bool visible) override;

 private:
  QString sheet_;
};
