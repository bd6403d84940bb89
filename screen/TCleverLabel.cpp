// TCleverLabel: construction and the measurement that font fitting steps through.
#include "TCleverLabel.h"

#include "ScreenColors.h"
#include "TaskFit.h"

using screen_colors::kCream;

TCleverLabel::TCleverLabel(QWidget* parent) : TLabel(parent) {
  SetColor(kCream);
  SetAlignment(taCenter);
  SetAutoSize(false);
  SetLayout(tlCenter);
}

QSize TCleverLabel::AutoSizeAt(int points) const { return task_fit::TextSizeAt(font(), FromCp1250(Caption()), points); }
