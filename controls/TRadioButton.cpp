// TRadioButton: the click event is raised when the button becomes checked, by the user or by code.
#include "TRadioButton.h"

TRadioButton::TRadioButton(QWidget* parent) : TControl<QRadioButton>(parent) {
  resize(113, 17);
  connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
    if (checked && OnClick) OnClick(this);
  });
}

// A group may have no checked button, so unchecking is allowed even for the last checked one.
void TRadioButton::SetChecked(bool checked) {
  if (checked || !isChecked()) return setChecked(checked);
  setAutoExclusive(false);
  setChecked(false);
  setAutoExclusive(true);
}
