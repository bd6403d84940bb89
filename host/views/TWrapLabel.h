// A wrapped label that asks its layout for the height its text needs at the width it was given.
#pragma once

#include <QLabel>

class TWrapLabel : public QLabel {
 public:
  explicit TWrapLabel(const QString& text = QString(), QWidget* parent = nullptr);

 protected:
  // A layout sizes a wrapped label by a guessed width; once the real width is known, the height follows it.
  void resizeEvent(QResizeEvent* event) override;
};
