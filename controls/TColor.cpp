// Conversion between class-library colour values and Qt colours.
#include "TColor.h"

#include <QApplication>
#include <QPalette>

namespace {

// System colour indices of the class library, mapped to the palette roles that play the same part.
QPalette::ColorRole RoleOfSystemColor(unsigned index) {
  switch (index) {
    case 5: return QPalette::Base;             // clWindow
    case 8: return QPalette::WindowText;       // clWindowText
    case 9: return QPalette::HighlightedText;  // clCaptionText
    case 13: return QPalette::Highlight;       // clHighlight
    case 14: return QPalette::HighlightedText; // clHighlightText
    case 15: return QPalette::Button;          // clBtnFace
    case 16: return QPalette::Mid;             // clBtnShadow
    case 17: return QPalette::PlaceholderText; // clGrayText
    case 18: return QPalette::ButtonText;      // clBtnText
    case 20: return QPalette::Light;           // clBtnHighlight
    case 21: return QPalette::Shadow;          // cl3DDkShadow
    case 22: return QPalette::Midlight;        // cl3DLight
    case 23: return QPalette::ToolTipText;     // clInfoText
    case 24: return QPalette::ToolTipBase;     // clInfoBk
    default: return QPalette::Window;          // clBackground, clMenu and the rest
  }
}

}  // namespace

QColor ToQColor(TColor color) {
  if (color & 0x80000000u) return QApplication::palette().color(RoleOfSystemColor(color & 0xFFu));
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) {
  return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
         (static_cast<TColor>(color.blue()) << 16);
}
