// TCleverLabel: the task label that shows one group word or one answer, centred in its panel.
#pragma once

#include <QSize>

#include "TLabel.h"

class TCleverLabel : public TLabel {
  Q_OBJECT

 public:
  explicit TCleverLabel(QWidget* parent = nullptr);  // cream colour, centred both ways, no auto-size

  // The size the label takes with auto-size on at that font size, without changing the label.
  QSize AutoSizeAt(int points) const;
};
