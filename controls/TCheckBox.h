// TCheckBox: a captioned check box whose click event follows every change of its state.
#pragma once

#include <QCheckBox>

#include "TControl.h"

class TCheckBox : public TControl<QCheckBox> {
  Q_OBJECT

 public:
  explicit TCheckBox(QWidget* parent = nullptr);  // 97 x 17, unchecked

  std::string Caption() const { return ToCp1250(text()); }  // Windows-1250
  void SetCaption(const std::string& caption) { setText(FromCp1250(caption)); }
  bool Checked() const { return isChecked(); }
  // As in the class library, a change made here raises the click event too; detach OnClick to avoid that.
  void SetChecked(bool checked) { setChecked(checked); }

 protected:
  bool FillsOwnBackground() const override { return false; }
};
