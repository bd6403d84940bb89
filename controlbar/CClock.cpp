// CClock: the frame table, the layer rectangles and the loading of changed layers.
#include "CClock.h"

#include <cmath>
#include <cstdio>

#include "RESDATFILE.h"
#include "TImage.h"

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

const LayerFractions kLayerFractions[CClock::kLayers] = {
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

// The two hexadecimal digits of a layer's bitmap in a state.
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

}  // namespace

CClock::CClock(QWidget* owner, RESDATFILE& container) : TPanel(owner), container_(&container) {
  SetBevelOuter(bvNone);
  if (auto* parentPanel = qobject_cast<TPanel*>(owner)) SetColor(parentPanel->Color());
  for (auto& layer : layers_) {
    layer = new TImage(this);
    layer->SetStretch(true);
    layer->SetCenter(true);
    layer->SetAutoSize(false);
  }
  SetPosition(1.0f);
}

void CClock::SetFaceSize(int side) {
  resize(side, side);
  for (int i = 0; i < kLayers; ++i) {
    const LayerFractions& f = kLayerFractions[i];
    const int left = Scaled(side, f.left);
    const int top = Scaled(side, f.top);
    layers_[i]->SetBounds(left, top, Scaled(side, f.right) - left, Scaled(side, f.bottom) - top);
  }
}

int CClock::StateOfPosition(float clampedPosition) {
  return static_cast<int>(60.0 * clampedPosition + static_cast<double>(0.49f));
}

void CClock::SetPosition(float fraction) {
  if (!(fraction >= 0.0f)) fraction = 0.0f;  // also catches NaN
  if (fraction > 1.0f) fraction = 1.0f;
  position_ = fraction;
  state_ = StateOfPosition(fraction);
  for (int i = 0; i < kLayers; ++i) {
    const std::string name = FrameName(i, state_);
    if (name != shownNames_[i]) ShowLayer(i, name);
  }
}

// A bitmap that cannot be read is still recorded, so the same state does not read it again.
void CClock::ShowLayer(int layer, const std::string& name) {
  const int entry = container_->FindEntry(name);
  if (entry < 0) return;
  container_->LoadPictureEntry(entry, *layers_[layer]);
  shownNames_[layer] = name;
}

std::string CClock::FrameName(int layer, int state) {
  char name[32];
  std::snprintf(name, sizeof name, "std\\clock_%d_%02X.bmp", layer, FrameNumber(layer, state));
  return name;
}
