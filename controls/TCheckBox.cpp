// TCheckBox: the click event is raised by every change of the checked state, by the user or by code.
#include "TCheckBox.h"

TCheckBox::TCheckBox(QWidget* parent) : TControl<QCheckBox>(parent) {
  resize(97, 17);
  connect(this, &QAbstractButton::toggled, this, [this] {
    if (OnClick) OnClick(this);
  });
}
