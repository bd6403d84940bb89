// TCheckBox: a captioned check box whose click event follows every change of its state.
#pragma once

#include <QCheckBox>

#include "TControl.h"

class TCheckBox : public TControl<QCheckBox> {
  Q_OBJECT

 public:
  explicit TCheckBox(QWidget* parent = nullptr);  // 97 x 17, unchecked

  std::string Caption() const { return caption_; }  // Windows-1250; "&x" makes x the access key
  void SetCaption(const std::string& caption) {
    caption_ = caption;
    setText(controls_detail::MarkAccessKey(FromCp1250(caption_), accessKey_));
  }
  // Gives the box Alt and the letter key (shown underlined) as its access key, leaving the caption as it is.
  void SetAccessKey(char key) {
    accessKey_ = key;
    SetCaption(caption_);
  }
  bool Checked() const { return isChecked(); }
  // As in the class library, a change made here raises the click event too; detach OnClick to avoid that.
  void SetChecked(bool checked) { setChecked(checked); }

 protected:
  bool FillsOwnBackground() const override { return false; }

 private:
  std::string caption_;
  char accessKey_ = 0;
};
