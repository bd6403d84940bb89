// The reaction clock's pictures: the face drawn at a state, the frame table, the layer pieces and the speaker icon.
#pragma once

#include <string>
#include <vector>

#include <QImage>
#include <QRect>

#include "ClockFrames.h"

namespace clockface {

inline constexpr int kDesignSide = 192;  // the frames are pieces of a clock of this side
inline constexpr int kLayers = ClockFrames::kLayers;
inline constexpr int kFullState = ClockFrames::kFullState;

// Where the clock places a layer on an S x S face: the single-precision fractions scaled and truncated.
QRect LayerRect(int layer, int side);

// The two hexadecimal digits of the bitmap a layer shows in a state (0..60).
int FrameNumber(int layer, int state);
// Every number a layer shows over all states, ascending, each once.
std::vector<int> FrameNumbers(int layer);
// "clock_<layer>_<XX>.bmp", with XX two upper-case hexadecimal digits.
std::string FrameFileName(int layer, int number);

// The whole clock at a state, kDesignSide square: a filled sector shows the time left, 60 full, 0 empty.
QImage DrawClock(int state);
// The layer's rectangle cut from the clock drawn at that number.
QImage FramePicture(int layer, int number);
// A loudspeaker with sound waves on the control bar's colour, side x side.
QImage DrawSpeaker(int side);

// Empty when every state, put together from the frames the table names, is exactly the clock drawn at that
// state; otherwise which layer and state break the picture.
std::string FindSeamFault();

}  // namespace clockface
