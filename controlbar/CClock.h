// CClock: the reaction-time clock, eight picture layers whose bitmaps follow one of 61 states.
#pragma once

#include <array>
#include <string>

#include "ClockFrames.h"
#include "TPanel.h"

class RESDATFILE;
class TImage;

class CClock : public TPanel {
  Q_OBJECT

 public:
  static constexpr int kLayers = ClockFrames::kLayers;
  static constexpr int kFullState = ClockFrames::kFullState;

  // The container is the control bar's and must outlive the clock. Shows state 60.
  CClock(QWidget* owner, RESDATFILE& container);

  void SetFaceSize(int side);        // an S x S square with the layers placed on it
  void SetPosition(float fraction);  // 0..1, anything else clamped; loads the layers whose bitmap changes

  float Position() const { return position_; }
  int State() const { return state_; }
  TImage* Layer(int layer) const { return layers_[layer]; }
  const std::string& ShownName(int layer) const { return shownNames_[layer]; }

  // "std\clock_<layer>_<XX>.bmp", the bitmap a layer shows in a state.
  static std::string FrameName(int layer, int state);
  static int StateOfPosition(float clampedPosition);

 private:
  void ShowLayer(int layer, const std::string& name);

  std::array<TImage*, kLayers> layers_{};
  float position_ = 1.0f;
  int state_ = kFullState;
  std::array<std::string, kLayers> shownNames_;
  RESDATFILE* container_;
};
