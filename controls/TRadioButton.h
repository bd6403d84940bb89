// TRadioButton: a captioned radio button; the radio buttons of one parent form one group.
#pragma once

#include <QRadioButton>

#include "TControl.h"

class TRadioButton : public TControl<QRadioButton> {
  Q_OBJECT

 public:
  explicit TRadioButton(QWidget* parent = nullptr);  // 113 x 17, unchecked

  std::string Caption() const { return ToCp1250(text()); }  // Windows-1250
  void SetCaption(const std::string& caption) { setText(FromCp1250(caption)); }
  bool Checked() const { return isChecked(); }
  // Checking unchecks the others of the group and raises the click event, as a click does.
  void SetChecked(bool checked);

 protected:
  bool FillsOwnBackground() const override { return false; }
};
