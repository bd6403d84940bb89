// TComboBox construction.
#include "TComboBox.h"

// Sizes and colours the list and forwards user picks, even unchanged ones, to OnChange.
TComboBox::TComboBox(QWidget* parent) : TControl<QComboBox>(parent) {
  resize(145, 21);
  SetColor(clWindow);
  connect(this, &QComboBox::activated, this, [this] {
    if (OnChange) OnChange(this);
  });
}
