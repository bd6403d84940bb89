// TEdit: a one-line text entry, flat or three-dimensional, optionally read-only.
#pragma once

#include <QLineEdit>

#include "TControl.h"

class TEdit : public TControl<QLineEdit> {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);  // 121 x 21, window colour, three-dimensional

  std::string Text() const { return ToCp1250(text()); }  // Windows-1250
  void SetText(const std::string& text);
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
  // Flat: a thin single-line border instead of the sunken frame.
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool ctl3D);

  TNotifyEvent OnChange;  // any change of the text, typed or set

 protected:
  bool FillsOwnBackground() const override { return false; }
  void paintEvent(QPaintEvent* event) override;

 private:
  bool ctl3D_ = true;
};
