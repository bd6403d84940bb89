// TGroupBox: a framed container with a caption.
#pragma once

#include <QGroupBox>

#include "TControl.h"

class TGroupBox : public TControl<QGroupBox> {
  Q_OBJECT

 public:
  explicit TGroupBox(QWidget* parent = nullptr);  // 185 x 105

  std::string Caption() const { return ToCp1250(title()); }  // Windows-1250
  void SetCaption(const std::string& caption) { setTitle(FromCp1250(caption)); }
};
