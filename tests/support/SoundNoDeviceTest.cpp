// Sound when no audio device can be opened: every play is refused with 0 and nothing else happens.
#include <gtest/gtest.h>

#include <string>

#include "Sound.h"

using namespace std::string_literals;

namespace {

// Only the "RIFF" header matters: without a device the bytes are never read.
TEST(SoundWithoutDevice, RefusesEveryPlay) {
  const std::string bytes = "RIFF\x24\0\0\0WAVE"s;
  EXPECT_EQ(PlaySoundMemory(bytes.data(), bytes.size(), SND_SYNC), 0);
  EXPECT_EQ(PlaySoundMemory(bytes.data(), bytes.size(), SND_ASYNC), 0);
  EXPECT_EQ(QueuedSoundBytes(), 0u);
  StopSound();
  EXPECT_NE(PlaySoundMemory(nullptr, 0, SND_SYNC), 0);  // stopping needs no device
}

}  // namespace
