// CClock: the layers placed on the face and the loading of the bitmaps whose name changes.
#include "CClock.h"

#include "ClockFrames.h"
#include "RESDATFILE.h"
#include "TImage.h"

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
    const ClockFrames::LayerRect r = ClockFrames::LayerRectOnFace(i, side);
    layers_[i]->SetBounds(r.left, r.top, r.width, r.height);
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
  return ClockFrames::FrameEntryName(layer, ClockFrames::FrameNumber(layer, state));
}
