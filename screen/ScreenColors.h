// The exercise screen's colours, in the class library's form (low byte red).
#pragma once

#include "TColor.h"

namespace screen_colors {

inline constexpr TColor kBackground = 10801789;  // 0xA4D27D
inline constexpr TColor kCream = 15859198;       // 0xF1FDFE, the word and answer boxes
inline constexpr TColor kFrameYellow = 256508;   // 0x03E9FC, the divider, cursor and frame pens
inline constexpr TColor kCursorYellow = 65535;   // a shown cursor's brush
inline constexpr TColor kHiddenCursor = 32768;   // the brush a hidden cursor keeps
inline constexpr TColor kResultGreen = 3126105;  // 0x2FB359
inline constexpr TColor kResultRed = 255;

}  // namespace screen_colors
