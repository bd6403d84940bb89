// Tests of playing stored sounds through the real sound layer on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <memory>

#include "ContainerBytes.h"
#include "RESDATFILE.h"
#include "Sound.h"

using namespace testbytes;

namespace {

// Two seconds: far longer than a test takes between starting a sound and looking at the queue.
constexpr std::int32_t kLongSamples = 16000;

// A mono 16-bit wave of the given number of samples at 8000 Hz: a short square tone.
std::string WaveFile(std::int32_t samples) {
  std::string data;
  // Eight samples high and eight low make a period of 16 samples, a 500 Hz tone at 8000 Hz. Read
  // as signed 16-bit values, 0x2000 is 8192 and 0xE000 is -8192.
  for (std::int32_t i = 0; i < samples; ++i) data += Le16(i / 8 % 2 == 0 ? 0x2000 : 0xE000);
  // The fields depend on each other: plain samples, one channel, 8000 per second, 8000 x 2 = 16000
  // bytes per second, 2 bytes per frame, 16 bits. Changing the rate or width means changing the
  // derived ones as well.
  const std::string format = Le16(1) + Le16(1) + Le32(8000) + Le32(16000) + Le16(2) + Le16(16);
  const std::string body =
      "WAVEfmt " + Le32(16) + format + "data" + Le32(static_cast<std::int32_t>(data.size())) + data;
  return "RIFF" + Le32(static_cast<std::int32_t>(body.size())) + body;
}

class PlayWaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string wave = WaveFile(80);
    std::string bytes = ContainerBytes({{"_ping_dobrze.wav", wave},
                                        {"long.wav", WaveFile(kLongSamples)},
                                        {"garbage.wav", "RIFF not a wave at all"},
                                        {"empty.wav", ""},
                                        {"cut.wav", wave}});
    // Let the last entry claim more bytes than the file holds.
    const std::size_t cutSize = bytes.find("cut.wav") + 8 + 4;
    // From the start of the name, 8 bytes pass the seven letters and their zero and 4 more pass
    // the offset field, which lands on the size. One byte too many makes the entry end just past
    // the file.
    bytes.replace(cutSize, 4, Le32(static_cast<std::int32_t>(wave.size() + 1)));
    path_ = dir_.Write("sounds.dat", bytes);
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(PlayWaveTest, PlaysAStoredWaveSynchronouslyAndAsynchronously) {
  RESDATFILE container(path_);
  EXPECT_GT(container.PlayWave("_PING_dobrze.wav", SND_SYNC), 0);
  EXPECT_GT(container.PlayWave("_ping_dobrze.wav", SND_ASYNC), 0);
  EXPECT_NE(container.PlayWaveEntry(container.FindEntry("_ping_dobrze.wav"), SND_ASYNC), 0);
}

TEST_F(PlayWaveTest, RefusesWhatIsNoPlayableWave) {
  RESDATFILE container(path_);
  EXPECT_EQ(container.PlayWave("garbage.wav", SND_SYNC), 0);
  EXPECT_EQ(container.PlayWave("empty.wav", SND_SYNC), 0);
  // An entry that is found but can't be read or played gives 0; a name that isn't in the directory
  // gives -1.
  EXPECT_EQ(container.PlayWave("cut.wav", SND_SYNC), 0);
  EXPECT_EQ(container.PlayWave("absent.wav", SND_SYNC), -1);
  EXPECT_EQ(container.PlayWaveEntry(-1, SND_SYNC), 0);
  // Five entries are stored, so 5 is the first index past the end.
  EXPECT_EQ(container.PlayWaveEntry(5, SND_SYNC), 0);
}

TEST_F(PlayWaveTest, ANewSoundStopsTheAsynchronousOne) {
  RESDATFILE container(path_);
  ASSERT_GT(container.PlayWave("long.wav", SND_ASYNC), 0);
  // Makes sure the long sound is still queued; without this the zero at the end would prove
  // nothing.
  ASSERT_GT(QueuedSoundBytes(), 0u);
  EXPECT_GT(container.PlayWave("_ping_dobrze.wav", SND_SYNC), 0);
  EXPECT_EQ(QueuedSoundBytes(), 0u);
}

TEST_F(PlayWaveTest, AbsentSoundsLeaveThePlayingOneAlone) {
  RESDATFILE container(path_);
  ASSERT_GT(container.PlayWave("long.wav", SND_ASYNC), 0);
  EXPECT_EQ(container.PlayWave("absent.wav", SND_SYNC), -1);
  // The name is found here but its bytes can't be read, and that must be noticed before the
  // current sound is stopped.
  EXPECT_EQ(container.PlayWave("cut.wav", SND_SYNC), 0);
  EXPECT_GT(QueuedSoundBytes(), 0u);
  // The sound layer is shared by the whole process, so the two-second wave would otherwise run on
  // into the next test.
  StopSound();
}

TEST_F(PlayWaveTest, ContainerStopsItsOwnSoundWhenItGoes) {
  auto container = std::make_unique<RESDATFILE>(path_);
  ASSERT_GT(container->PlayWave("long.wav", SND_ASYNC), 0);
  container.reset();
  EXPECT_EQ(QueuedSoundBytes(), 0u);
}

TEST_F(PlayWaveTest, ContainerLeavesAnotherContainersSoundPlayingWhenItGoes) {
  RESDATFILE other(path_);
  {
    RESDATFILE container(path_);
    ASSERT_GT(container.PlayWave("_ping_dobrze.wav", SND_SYNC), 0);
    // The second container's sound replaces the first one's, so the one destroyed at the end of
    // the block no longer owns what is playing and must leave it alone.
    ASSERT_GT(other.PlayWave("long.wav", SND_ASYNC), 0);
  }
  EXPECT_GT(QueuedSoundBytes(), 0u);
  StopSound();
}

}  // namespace
