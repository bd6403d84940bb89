// The reaction clock's frame table and layer geometry, shared by the clock and the generator of its pictures.
#pragma once

#include <string>

namespace ClockFrames {

inline constexpr int kLayers = 8;
inline constexpr int kFullState = 60;

struct LayerRect {
  int left = 0, top = 0, width = 0, height = 0;
};

// Where a layer lies on an S x S face: single-precision fractions of the 192-pixel design, scaled and truncated.
LayerRect LayerRectOnFace(int layer, int side);
// The two hexadecimal digits of the bitmap a layer shows in a state (0..60).
int FrameNumber(int layer, int state);
// "std\clock_<layer>_<XX>.bmp" for a layer and a frame number, XX in upper-case hexadecimal.
std::string FrameEntryName(int layer, int number);

}  // namespace ClockFrames
