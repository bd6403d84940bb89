// The reaction clock's frame table and layer geometry.
#include "ClockFrames.h"

#include <cstdio>

namespace ClockFrames {
namespace {

// Fractions of a 192-pixel design, kept in single precision as the layout was drawn with them.
const float kA = 31.0f / 192.0f;
const float kB = 161.0f / 192.0f;
const float kT = 1.0f / 6.0f;
const float kU = 161.0f / 192.0f;
const float kMx = static_cast<float>((static_cast<double>(kA) + kB) / 2);
const float kMy = static_cast<float>((static_cast<double>(kT) + kU) / 2);

struct LayerFractions {
  float left, top, right, bottom;
};

const LayerFractions kLayerFractions[kLayers] = {
    {0, 0, 1, kT},       // top strip
    {0, kU, 1, 1},       // bottom strip
    {0, kT, kA, kU},     // left strip
    {kB, kT, 1, kU},     // right strip
    {kA, kT, kMx, kMy},  // upper-left quarter
    {kMx, kT, kB, kMy},  // upper-right quarter
    {kA, kMy, kMx, kU},  // lower-left quarter
    {kMx, kMy, kB, kU},  // lower-right quarter
};

int Scaled(int side, float fraction) { return static_cast<int>(side * static_cast<double>(fraction)); }

}  // namespace

LayerRect LayerRectOnFace(int layer, int side) {
  const LayerFractions& f = kLayerFractions[layer];
  const int left = Scaled(side, f.left);
  const int top = Scaled(side, f.top);
  return {left, top, Scaled(side, f.right) - left, Scaled(side, f.bottom) - top};
}

int FrameNumber(int layer, int state) {
  switch (layer) {
    case 0:
      return state == 60 ? 0x3C : 0;
    case 4:
      return state == 60 ? 0x3C : state <= 15 ? state : 0x10;
    case 5:
      return state <= 45 ? 0 : state;
    case 6:
      return state == 60 ? 0x3C : state <= 15 ? 0 : state <= 31 ? state : 0x1F;
    case 7:
      if (state <= 30) return 0;
      if (state <= 49) return state;
      if (state == 50) return 0x31;
      if (state <= 55) return 0x33;
      return state <= 59 ? 0x38 : 0x3C;
    default:
      return 0;  // the side strips never change
  }
}

std::string FrameEntryName(int layer, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "std\\clock_%d_%02X.bmp", layer, number);
  return name;
}

}  // namespace ClockFrames
