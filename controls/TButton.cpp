// TButton: the click handler first, then the modal result goes to the form.
#include "TButton.h"

#include "TForm.h"

TButton::TButton(QWidget* parent) : TControl<QPushButton>(parent) {
  resize(75, 25);
  setAutoDefault(false);
  connect(this, &QAbstractButton::clicked, this, &TButton::Clicked);
}

void TButton::SetDefault(bool isDefault) {
  default_ = isDefault;
  setDefault(isDefault);
}

void TButton::Clicked() {
  if (OnClick) OnClick(this);
  if (modalResult_ == mrNone) return;
  if (auto* form = qobject_cast<TForm*>(window())) form->SetModalResult(modalResult_);
}
