// Sound from memory on SDL's dummy driver: synchronous and asynchronous plays, refusals and stopping.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "Sound.h"

using namespace std::string_literals;

namespace {

// Plays generated WAV bytes from memory and judges the outcome by the return value, 0 for a
// refusal, and by the bytes still queued on the device. MakeWav builds a sound of a chosen length
// and format, and PlayAsync or PlaySync hands it over. The queue outlives a single test, so the
// fixture stops the sound after each one.
struct WavFormat {
  int rate, channels, bits;
};

// Appends the lowest bytes of value, least significant first, as WAV wants its numbers. The sample
// -8000 arrives as 0xE0C0 and is written as C0 E0.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A PCM WAV of a plain square wave, so its length in device bytes follows from its duration.
std::string MakeWav(double seconds, WavFormat format = {22050, 1, 16}) {
  const int frames = static_cast<int>(seconds * format.rate);
  const int blockAlign = format.channels * format.bits / 8;
  std::string samples;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < format.channels; ++c) {
      // 50 frames high, then 50 low: one wave takes 100 frames, about 220 Hz at a rate of 22050.
      const bool high = (f / 50) % 2 == 0;
      // 8-bit PCM is unsigned around 128, so 200 and 56 lie 72 above and below silence; 16-bit
      // samples are signed around 0.
      if (format.bits == 8)
        Put(samples, high ? 200 : 56, 1);
      else
        Put(samples, static_cast<std::uint16_t>(high ? 8000 : -8000), 2);
    }
  std::string wav = "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the format chunk and
  // 8 of the data header make 36.
  Put(wav, 36 + static_cast<std::uint32_t>(samples.size()), 4);
  wav += "WAVEfmt ";
  Put(wav, 16, 4);
  Put(wav, 1, 2);
  Put(wav, format.channels, 2);
  Put(wav, format.rate, 4);
  Put(wav, format.rate * blockAlign, 4);
  Put(wav, blockAlign, 2);
  Put(wav, format.bits, 2);
  wav += "data";
  Put(wav, static_cast<std::uint32_t>(samples.size()), 4);
  return wav + samples;
}

int PlayAsync(const std::string& wav) { return PlaySoundMemory(wav.data(), wav.size(), SND_ASYNC | SND_MEMORY); }
int PlaySync(const std::string& wav) { return PlaySoundMemory(wav.data(), wav.size(), SND_SYNC | SND_MEMORY); }

class SoundTest : public testing::Test {
 protected:
  void TearDown() override { StopSound(); }
};

TEST_F(SoundTest, AsynchronousPlayReturnsWithTheSoundStillQueued) {
  ASSERT_NE(PlayAsync(MakeWav(0.3)), 0);
  EXPECT_GT(QueuedSoundBytes(), 0u);
}

TEST_F(SoundTest, SynchronousPlayReturnsOnlyWhenTheQueueHasDrained) {
  ASSERT_NE(PlaySync(MakeWav(0.3)), 0);
  EXPECT_EQ(QueuedSoundBytes(), 0u);
}

TEST_F(SoundTest, ConvertsEveryPcmFormatToTheDevice) {
  const WavFormat formats[] = {{8000, 1, 16}, {11025, 1, 8}, {44100, 2, 16}, {48000, 2, 8}};
  for (const WavFormat& format : formats) {
    SCOPED_TRACE(format.rate);
    EXPECT_NE(PlayAsync(MakeWav(0.2, format)), 0);
    EXPECT_GT(QueuedSoundBytes(), 0u);
  }
  // The sound still queued from the loop must not keep this one from draining to zero.
  EXPECT_NE(PlaySync(MakeWav(0.05, {11025, 1, 8})), 0);
  EXPECT_EQ(QueuedSoundBytes(), 0u);
}

TEST_F(SoundTest, RefusesBytesThatAreNoWav) {
  const std::string wav = MakeWav(0.1);
  const std::string refused[] = {
      std::string(2000, '\x5A'),
      "RIFF",
      wav.substr(0, 30),                               // cut inside the format chunk
      "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x07\0\x01\0"s,  // an unknown encoding
  };
  for (const std::string& bytes : refused) {
    EXPECT_EQ(PlaySoundMemory(bytes.data(), bytes.size(), SND_SYNC), 0) << bytes.size();
    EXPECT_EQ(PlaySoundMemory(bytes.data(), bytes.size(), SND_ASYNC), 0) << bytes.size();
  }
  EXPECT_EQ(QueuedSoundBytes(), 0u);
}

TEST_F(SoundTest, ASecondPlayStopsTheFirst) {
  ASSERT_NE(PlayAsync(MakeWav(2.0)), 0);
  // Read at once, while nearly all of the two seconds is still queued.
  const std::size_t longSound = QueuedSoundBytes();
  ASSERT_NE(PlayAsync(MakeWav(0.1)), 0);
  const std::size_t shortSound = QueuedSoundBytes();
  EXPECT_GT(shortSound, 0u);
  // 2.0 s against 0.1 s is a ratio of 20, so the factor 5 leaves room for what the device has
  // already taken.
  EXPECT_LT(shortSound * 5, longSound);  // the short one alone, not added to what was left of the long one
}

TEST_F(SoundTest, ARefusedPlayStillStopsTheCurrentSound) {
  ASSERT_NE(PlayAsync(MakeWav(2.0)), 0);
  const std::string garbage(100, '\x01');
  EXPECT_EQ(PlayAsync(garbage), 0);
  EXPECT_EQ(QueuedSoundBytes(), 0u);
}

TEST_F(SoundTest, ANullSoundStopsWhatPlays) {
  for (const unsigned flags : {unsigned{SND_ASYNC}, unsigned{SND_SYNC}}) {
    ASSERT_NE(PlayAsync(MakeWav(2.0)), 0);
    EXPECT_NE(PlaySoundMemory(nullptr, 0, flags), 0);
    EXPECT_EQ(QueuedSoundBytes(), 0u);
  }
  const std::string wav = MakeWav(2.0);
  ASSERT_NE(PlayAsync(wav), 0);
  // A size of 0 counts as no sound even with a valid pointer: it stops playback and reports
  // success.
  EXPECT_NE(PlaySoundMemory(wav.data(), 0, SND_ASYNC), 0);
  EXPECT_EQ(QueuedSoundBytes(), 0u);
  ASSERT_NE(PlayAsync(wav), 0);
  StopSound();
  EXPECT_EQ(QueuedSoundBytes(), 0u);
}

TEST_F(SoundTest, LeavesCtrlCToTheHost) {
  ASSERT_NE(PlayAsync(MakeWav(0.05)), 0);
  struct sigaction current {};
  // With a null new action sigaction only reads the current one. The play comes first because SDL
  // can install its own handlers for these signals when it starts.
  ASSERT_EQ(sigaction(SIGINT, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
  ASSERT_EQ(sigaction(SIGTERM, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

}  // namespace
