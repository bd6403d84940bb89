// The built container: every name the module reads, the sounds' format, length, loudness, spectrum, the clock frames.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <ostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "CClock.h"
#include "ClockFace.h"
#include "Cp1250.h"
#include "RESDATFILE.h"

namespace {

constexpr const char* kMaterial = "vmx_Orlanta_Czytanie.txt";

// Each sound's name and length. Feedback blocks the screen while it plays, so it stays short; the instruction
// plays while it shows for six seconds. The messages are spoken slowly enough for a listener with aphasia, about
// three syllables a second over all of them, and none faster than kMostSyllablesPerSecond.
struct SoundSpec {
  std::string name;
  double minSeconds, maxSeconds;
  int syllables;  // 0 for a signal
};
const std::vector<SoundSpec> kSounds = {
    {"proszę wybrać nazwę kategorii.wav", 2.5, 3.9, 10}, {"minął czas.wav", 0.5, 2.5, 3},
    {"proszę poprawić.wav", 0.5, 2.5, 5},               {"prawidłowe wykonanie.wav", 0.5, 2.5, 8},
    {"_ping_dobrze.wav", 0.2, 1.0, 0},                  {"_ping_zle.wav", 0.2, 1.0, 0}};
constexpr double kMostSyllablesPerSecond = 3.7, kMostMeanSyllablesPerSecond = 3.3;

// GoogleTest finds this overload by the argument's type and prints the sound's name for a
// parameter instead of its raw bytes.
void PrintTo(const SoundSpec& sound, std::ostream* out) { *out << sound.name; }
constexpr const char* kSpeaker = "std\\_głośnik.bmp";

// The container keeps its names in Windows-1250, so a lookup has to pass through here or names
// with Polish letters would not match. Plain ASCII names come out unchanged.
std::string Stored(const std::string& utf8) { return Utf8ToCp1250(utf8).value(); }

// Every clock frame name the clock asks for over its 61 states, each once.
std::set<std::string> ClockFrameNames() {
  std::set<std::string> names;
  // Both ends count: state 0 is the empty clock and kFullState the full one. The set merges a
  // frame name that several states share.
  for (int state = 0; state <= CClock::kFullState; ++state)
    for (int layer = 0; layer < CClock::kLayers; ++layer) names.insert(CClock::FrameName(layer, state));
  return names;
}

// Gives the tests one opened container and reads entries from it by UTF-8 name. The parameterized
// fixtures below derive from it to reach the same helpers.
class ShippedMedia : public testing::Test {
 protected:
  // Runs once for each test suite, not for each test. A derived fixture forms a suite of its own,
  // so it opens the container anew and TearDownTestSuite frees it before the next suite starts.
  static void SetUpTestSuite() { container_ = new RESDATFILE(ORLANTA_CONTAINER_PATH); }
  static void TearDownTestSuite() { delete container_; }

  static std::vector<char> Bytes(const std::string& utf8Name) {
    std::vector<char> bytes;
    const int index = container_->FindEntry(Stored(utf8Name));
    // A name that is not found leaves the bytes empty instead of failing here, so callers check
    // the size or the parsed result.
    if (index >= 0) container_->ReadEntry(index, bytes);
    return bytes;
  }
  static QImage Picture(const std::string& name) {
    const std::vector<char> bytes = Bytes(name);
    // Naming the format keeps Qt from accepting another kind of image; bytes that are not a bitmap
    // give a null image.
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP");
  }
  // The clock at a state as the screen shows it: the eight frames the state names, each at its layer's place.
  static QImage ComposedClock(int state) {
    QImage clock(clockface::kDesignSide, clockface::kDesignSide, QImage::Format_RGB888);
    // A pixel that no frame covers stays magenta, so a gap between frames shows up when the result
    // is compared with the clock drawn whole.
    clock.fill(Qt::magenta);
    QPainter painter(&clock);
    // Layers go on in index order, so a later one would cover an earlier one wherever they
    // overlapped.
    for (int layer = 0; layer < CClock::kLayers; ++layer)
      painter.drawImage(clockface::LayerRect(layer, clockface::kDesignSide).topLeft(),
                        Picture(CClock::FrameName(layer, state)));
    // Ends painting before the image is returned, so it is not handed out with a painter still
    // active on it.
    painter.end();
    return clock;
  }

  static RESDATFILE* container_;
};

RESDATFILE* ShippedMedia::container_ = nullptr;

TEST_F(ShippedMedia, HoldsEveryNameTheModuleReadsAndNothingElse) {
  ASSERT_EQ(container_->Status(), 0) << ORLANTA_CONTAINER_PATH;
  std::set<std::string> expected = ClockFrameNames();
  expected.insert(kMaterial);
  expected.insert(kSpeaker);
  for (const SoundSpec& sound : kSounds) expected.insert(sound.name);
  for (const std::string& name : expected) EXPECT_GE(container_->FindEntry(Stored(name)), 0) << name;
  // With every expected name found above, an equal count leaves no room for an extra entry.
  EXPECT_EQ(container_->Directory().size(), expected.size());
}

// The fields of a PCM wave file that the checks below need.
struct WaveInfo {
  std::uint16_t format = 0, channels = 0, bitsPerSample = 0;
  std::uint32_t sampleRate = 0;
  // Filled as 16-bit values whatever bitsPerSample says, so the levels mean something only for a
  // 16-bit file.
  std::vector<std::int16_t> samples;
};

// Reads a little-endian number by taking the highest byte first: 22 56 in hex gives 0x56, then
// 0x5622, which is 22050. The caller must make sure that the bytes exist. The cast to unsigned
// char keeps a byte of 0x80 or more from being sign-extended over the higher bits.
std::uint32_t Le(const std::vector<char>& b, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(b[at + i]);
  return value;
}

// Walks the chunks after the 12-byte RIFF header, skips those it does not know and returns at the
// first data chunk that follows a format chunk. Anything that ends before that gives nullopt.
std::optional<WaveInfo> ParseWave(const std::vector<char>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  WaveInfo wave;
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = Le(b, at + 4, 4);
    // The loop condition guarantees at + 8 <= b.size(), so the subtraction cannot wrap, and a huge
    // size is refused without an addition that might overflow.
    if (size > b.size() - at - 8) return std::nullopt;
    const char* id = b.data() + at;
    // The last field read ends 16 bytes into the chunk's body, so a shorter format chunk is passed
    // over as unknown.
    if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
      wave.format = Le(b, at + 8, 2);
      wave.channels = Le(b, at + 10, 2);
      wave.sampleRate = Le(b, at + 12, 4);
      wave.bitsPerSample = Le(b, at + 22, 2);
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0 && haveFormat) {
      // An odd last byte is dropped. The copy below takes the bytes as they lie, which gives the
      // right values on a little-endian machine.
      wave.samples.resize(size / 2);
      std::memcpy(wave.samples.data(), b.data() + at + 8, wave.samples.size() * 2);
      return wave;
    }
    // Chunks start at even offsets: a body of 5 bytes takes 8 + 5 + 1 = 14 bytes with its header
    // and padding.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// Levels in dB against full scale, the reference sox uses too (32768 is 0 dB).
double DecibelsOf(double amplitude) { return 20 * std::log10(amplitude / 32768); }

double RmsDecibels(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
  // The divisor is at least 1, so no samples give a level of minus infinity rather than 0 / 0. A
  // steady amplitude of 4096 gives 20 * log10(1/8), about -18.1 dB.
  return DecibelsOf(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(samples.size(), 1))));
}

double PeakDecibels(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  // Widened to int first, because 32768, the magnitude of the lowest sample, does not fit in 16
  // bits.
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
  return DecibelsOf(peak);
}

// The RMS range every sound keeps, the widest spread across the six, and the highest peak (a little headroom).
constexpr double kQuietestRms = -24, kLoudestRms = -18, kMostSpread = 3, kHighestPeak = -0.9;

class ShippedSound : public ShippedMedia, public testing::WithParamInterface<SoundSpec> {
 protected:
  static std::optional<WaveInfo> Wave(const std::string& name) { return ParseWave(Bytes(name)); }
};

TEST_P(ShippedSound, IsMono16BitPcmOfItsLengthAndLoudnessWithoutClicks) {
  const SoundSpec& sound = GetParam();
  const std::optional<WaveInfo> wave = Wave(sound.name);
  // Stops the test here, since everything below dereferences the parsed wave.
  ASSERT_TRUE(wave) << "not a RIFF wave file with a format and a data chunk";
  EXPECT_EQ(wave->format, 1) << "PCM";
  EXPECT_EQ(wave->channels, 1);
  EXPECT_EQ(wave->bitsPerSample, 16);
  ASSERT_GT(wave->sampleRate, 0u);
  // Samples divided by rate give seconds only for one channel, which is checked above.
  const double seconds = static_cast<double>(wave->samples.size()) / wave->sampleRate;
  EXPECT_GE(seconds, sound.minSeconds);
  EXPECT_LE(seconds, sound.maxSeconds);
  const double rms = RmsDecibels(wave->samples);
  EXPECT_GE(rms, kQuietestRms) << "too quiet";
  EXPECT_LE(rms, kLoudestRms) << "too loud";
  EXPECT_LE(PeakDecibels(wave->samples), kHighestPeak) << "no headroom left";
  // 330 is about 1% of full scale; a sound that begins or ends further from zero makes an audible
  // jump.
  EXPECT_LT(std::abs(int{wave->samples.front()}), 330) << "starts with a click";
  EXPECT_LT(std::abs(int{wave->samples.back()}), 330) << "ends with a click";
}

INSTANTIATE_TEST_SUITE_P(EverySound, ShippedSound, testing::ValuesIn(kSounds));

// A message and a signal played one after the other sound about equally loud, and no signal startles.
TEST_F(ShippedMedia, SoundsMatchInLoudnessAndNoSignalIsLouderThanTheSpeech) {
  double quietest = 0, loudest = -200, quietestSpeech = 0, loudestSignal = -200;
  for (const SoundSpec& sound : kSounds) {
    const std::optional<WaveInfo> wave = ParseWave(Bytes(sound.name));
    ASSERT_TRUE(wave) << sound.name;
    const double rms = RmsDecibels(wave->samples);
    quietest = std::min(quietest, rms);
    loudest = std::max(loudest, rms);
    if (sound.syllables > 0)
      quietestSpeech = std::min(quietestSpeech, rms);
    else
      loudestSignal = std::max(loudestSignal, rms);
  }
  EXPECT_LE(loudest - quietest, kMostSpread);
  EXPECT_LE(loudestSignal, quietestSpeech);
}

TEST_F(ShippedMedia, MessagesComeAtACalmPace) {
  double syllables = 0, seconds = 0;
  for (const SoundSpec& sound : kSounds) {
    if (sound.syllables == 0) continue;
    const std::optional<WaveInfo> wave = ParseWave(Bytes(sound.name));
    ASSERT_TRUE(wave && wave->sampleRate > 0) << sound.name;
    const double length = static_cast<double>(wave->samples.size()) / wave->sampleRate;
    EXPECT_LE(sound.syllables / length, kMostSyllablesPerSecond) << sound.name;
    syllables += sound.syllables;
    seconds += length;
  }
  EXPECT_LE(syllables / seconds, kMostMeanSyllablesPerSecond);
}

// In-place radix-2 transform; the size is a power of two.
void Fourier(std::vector<std::complex<double>>& x) {
  const std::size_t n = x.size();
  // Puts the values in bit-reversed order, which the in-place passes below need. j counts like i
  // but carries from the top bit down: for n = 8 it runs 4, 2, 6, 1, 5, 3, 7. Swapping only when i
  // < j keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  // Each pass joins pairs of finished transforms of half the length into one of the full length,
  // until one transform covers all the values.
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
    for (std::size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < length / 2; ++k, w *= step) {
        // Both inputs are read before either place is overwritten by the two results.
        const std::complex<double> even = x[start + k], odd = x[start + k + length / 2] * w;
        x[start + k] = even + odd;
        x[start + k + length / 2] = even - odd;
      }
    }
  }
}

// The share of a sound's energy between two frequencies, from its whole-length spectrum.
double EnergyShare(const WaveInfo& wave, double fromHz, double toHz) {
  // Rounds up to the power of two that Fourier needs; the rest of the spectrum vector stays zero.
  // 30000 samples are padded to 32768, while 8192 stay as they are.
  std::size_t size = 1;
  while (size < wave.samples.size()) size <<= 1;
  std::vector<std::complex<double>> spectrum(size);
  std::copy(wave.samples.begin(), wave.samples.end(), spectrum.begin());
  Fourier(spectrum);
  double inBand = 0, total = 0;
  // Bin 0, the constant offset, is left out. The bins above size / 2 mirror the lower ones for
  // real input and would add nothing to the share.
  for (std::size_t k = 1; k <= size / 2; ++k) {
    const double hz = static_cast<double>(k) * wave.sampleRate / static_cast<double>(size);
    const double energy = std::norm(spectrum[k]);
    total += energy;
    // The upper limit is exclusive, so a bin on the border of two adjoining bands counts in one of
    // them only.
    if (hz >= fromHz && hz < toHz) inBand += energy;
  }
  // Silence or an empty wave has no energy to divide by and gives 0.
  return total > 0 ? inBand / total : 0;
}

// Checks the measure itself on pure tones, so that a failing band test below points to the sound
// and not to the arithmetic.
TEST(SpectrumMeasure, FindsAToneInItsBand) {
  struct Case {
    double toneHz, fromHz, toHz, share;
  };
  const std::vector<Case> cases = {{300, 250, 400, 1}, {300, 0, 250, 0}, {150, 0, 250, 1}, {1200, 800, 2000, 1}};
  for (const Case& c : cases) {
    WaveInfo wave;
    wave.sampleRate = 22050;
    for (int i = 0; i < 8192; ++i)
      wave.samples.push_back(static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * c.toneHz * i / 22050)));
    // The tolerance allows for leakage: bins lie 22050 / 8192, about 2.7 Hz, apart, and 300 Hz
    // falls between two of them.
    EXPECT_NEAR(EnergyShare(wave, c.fromHz, c.toHz), c.share, 0.02) << c.toneHz << " Hz";
  }
}

// The negative signal must carry on laptop and monitor speakers, which fade below about 350 Hz, and stay unlike
// the bright chime of a correct answer.
struct BandShare {
  std::string name;
  // The band is in hertz; least and most are inclusive bounds on its share of the energy, from 0
  // to 1.
  double fromHz, toHz, least, most;
};

void PrintTo(const BandShare& band, std::ostream* out) {
  *out << band.name << " " << band.fromHz << "-" << band.toHz << " Hz";
}

class ShippedSignalBand : public ShippedMedia, public testing::WithParamInterface<BandShare> {};

TEST_P(ShippedSignalBand, KeepsItsEnergyWhereSmallSpeakersPlayIt) {
  const BandShare band = GetParam();
  const std::optional<WaveInfo> wave = ParseWave(Bytes(band.name));
  ASSERT_TRUE(wave) << band.name;
  const double share = EnergyShare(*wave, band.fromHz, band.toHz);
  EXPECT_GE(share, band.least) << band.fromHz << "-" << band.toHz << " Hz";
  EXPECT_LE(share, band.most) << band.fromHz << "-" << band.toHz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Signals, ShippedSignalBand,
                         testing::Values(BandShare{"_ping_zle.wav", 400, 700, 0.8, 1},
                                         BandShare{"_ping_zle.wav", 0, 350, 0, 0.05},
                                         BandShare{"_ping_zle.wav", 800, 11025, 0, 0.1},
                                         BandShare{"_ping_dobrze.wav", 800, 11025, 0.9, 1},
                                         BandShare{"_ping_dobrze.wav", 0, 400, 0, 0.05}));

// A small speaker's roll-off: two 2-pole Butterworth high-pass filters at 350 Hz in a row, as a laptop's or a
// monitor's speakers play a sound. Each is the bilinear-transform biquad, run over the samples from silence.
std::vector<double> ThroughSmallSpeaker(const std::vector<std::int16_t>& samples, double sampleRate) {
  constexpr double kCornerHz = 350;
  const double w = 2 * std::numbers::pi * kCornerHz / sampleRate;
  const double alpha = std::sin(w) * std::numbers::sqrt2 / 2;  // sin(w) / 2Q with Q = 1/sqrt(2)
  const double a0 = 1 + alpha, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
  const double b0 = (1 + std::cos(w)) / 2 / a0, b1 = -2 * b0, b2 = b0;
  std::vector<double> signal(samples.begin(), samples.end());
  for (int stage = 0; stage < 2; ++stage) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : signal) {
      const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = v, y2 = y1, y1 = y;
      v = y;
    }
  }
  return signal;
}

// How many dB quieter, by RMS, a sound comes out of a small speaker.
double SmallSpeakerLoss(const std::vector<std::int16_t>& samples, double sampleRate) {
  const std::vector<double> out = ThroughSmallSpeaker(samples, sampleRate);
  double in = 0, through = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    in += static_cast<double>(samples[i]) * samples[i];
    through += out[i] * out[i];
  }
  return through > 0 ? 10 * std::log10(in / through) : 200;
}

TEST(SmallSpeakerMeasure, LosesLittleAboveItsCornerAndMuchBelow) {
  struct Case {
    double toneHz, leastDb, mostDb;
  };
  // At the corner each stage takes 3 dB; an octave below, 4th order takes about 24 dB.
  const std::vector<Case> cases = {{1000, 0, 0.2}, {600, 0.7, 1.3}, {350, 5.7, 6.3}, {175, 23, 26}, {100, 40, 47}};
  for (const Case& c : cases) {
    std::vector<std::int16_t> tone;
    for (int i = 0; i < 22050; ++i)
      tone.push_back(static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * c.toneHz * i / 22050)));
    const double loss = SmallSpeakerLoss(tone, 22050);
    EXPECT_GE(loss, c.leastDb) << c.toneHz << " Hz";
    EXPECT_LE(loss, c.mostDb) << c.toneHz << " Hz";
  }
}

// Heard through small speakers the negative signal must stay about as loud as the speech beside it, so it may
// lose little more than the messages do.
TEST_F(ShippedMedia, NegativeSignalKeepsItsLevelThroughSmallSpeakers) {
  constexpr double kMostLossDb = 3;
  const std::optional<WaveInfo> wave = ParseWave(Bytes("_ping_zle.wav"));
  ASSERT_TRUE(wave);
  EXPECT_LE(SmallSpeakerLoss(wave->samples, wave->sampleRate), kMostLossDb);
}

// A frame's size is its layer's rectangle on a 192-pixel clock; the left strip is 30 wide because the stored
// fraction lies just below 31/192.
struct FrameSize {
  int layer, width, height;
};

class ClockFrameSize : public ShippedMedia, public testing::WithParamInterface<FrameSize> {};

TEST_P(ClockFrameSize, EveryFrameOfTheLayerIs24BitWithTheLayersSize) {
  const FrameSize expected = GetParam();
  // Counted so that a layer whose prefix matches no name fails at the end instead of passing with
  // nothing checked.
  int frames = 0;
  for (const std::string& name : ClockFrameNames()) {
    // The prefix is 12 characters long with a one-digit layer, such as std\clock_0_; a two-digit
    // layer would need a longer comparison.
    if (name.compare(0, 12, "std\\clock_" + std::to_string(expected.layer) + "_") != 0) continue;
    ++frames;
    const std::vector<char> bytes = Bytes(name);
    // The bit depth is the two-byte field at offset 28 of a bitmap, so 30 bytes must be there
    // before it is read.
    ASSERT_GE(bytes.size(), 30u) << name;
    EXPECT_EQ(Le(bytes, 28, 2), 24u) << name << " bits per pixel";
    const QImage picture = Picture(name);
    ASSERT_FALSE(picture.isNull()) << name << " does not decode as a bitmap";
    EXPECT_EQ(picture.width(), expected.width) << name;
    EXPECT_EQ(picture.height(), expected.height) << name;
  }
  EXPECT_GT(frames, 0);
}

// The sizes fill the 192-pixel square: 32 + 129 + 31 rows from top to bottom, 30 + 66 + 65 + 31
// columns across the middle, and 64 + 65 rows in the inner four frames to make 129.
INSTANTIATE_TEST_SUITE_P(EveryLayer, ClockFrameSize,
                         testing::Values(FrameSize{0, 192, 32}, FrameSize{1, 192, 31}, FrameSize{2, 30, 129},
                                         FrameSize{3, 31, 129}, FrameSize{4, 66, 64}, FrameSize{5, 65, 64},
                                         FrameSize{6, 66, 65}, FrameSize{7, 65, 65}));

TEST_F(ShippedMedia, SpeakerIconIsASquare24BitBitmap) {
  const std::vector<char> bytes = Bytes(kSpeaker);
  ASSERT_GE(bytes.size(), 30u);
  EXPECT_EQ(Le(bytes, 28, 2), 24u);
  const QImage icon = Picture(kSpeaker);
  ASSERT_FALSE(icon.isNull());
  EXPECT_GE(icon.width(), 32);
  EXPECT_EQ(icon.width(), icon.height());
}

// Put together from the frames the clock asks for, every state is one unbroken clock: the one drawn whole.
TEST_F(ShippedMedia, FramesOfEveryStateComposeTheWholeClock) {
  for (int state = 0; state <= CClock::kFullState; ++state) {
    const QImage drawn = clockface::DrawClock(state);
    const QImage composed = ComposedClock(state);
    // The comparison covers size and pixel format as well as pixels. EXPECT lets the loop go on,
    // so one run lists every state that differs.
    EXPECT_TRUE(composed == drawn) << "state " << state;
  }
}

TEST_F(ShippedMedia, OnlyTheFullClockLightsTheTopStrip) {
  // The last part of the name is the state in hexadecimal: 3C is 60, the full clock.
  const QImage full = Picture("std\\clock_0_3C.bmp");
  const QImage running = Picture("std\\clock_0_00.bmp");
  ASSERT_FALSE(full.isNull());
  EXPECT_FALSE(full == running);
}

// Where the face shows time left: the sector starts full at twelve and empties clockwise.
struct FacePoint {
  // One state is 6 degrees, so the time left begins at (60 - state) * 6 degrees: 60 for state 50,
  // 354 for state 1.
  int state;
  double degreesClockwise;  // from twelve
  bool timeLeft;
};

class ClockSector : public ShippedMedia, public testing::WithParamInterface<FacePoint> {};

QRgb PixelAt(const QImage& clock, double degreesClockwise, double radius) {
  const double radians = degreesClockwise * std::numbers::pi / 180;
  // The centre is (96, 96) and y grows downwards, hence the minus before the cosine. 90 degrees at
  // radius 40 gives the pixel (136, 96), to the right of the centre.
  return clock.pixel(static_cast<int>(96 + radius * std::sin(radians)), static_cast<int>(96 - radius * std::cos(radians)));
}

TEST_P(ClockSector, ShowsTimeLeftOnlyWhereTheSectorRemains) {
  const FacePoint point = GetParam();
  // The empty clock at the same point serves as the reference, so the test needs no colour values
  // and drawing common to both states cancels out.
  const QRgb empty = PixelAt(ComposedClock(0), point.degreesClockwise, 40);
  const QRgb shown = PixelAt(ComposedClock(point.state), point.degreesClockwise, 40);
  EXPECT_EQ(shown != empty, point.timeLeft) << "state " << point.state << " at " << point.degreesClockwise;
}

// Points lie 3 degrees to either side of the sector's edge. For state 45 the edge is at 90
// degrees, so 87 is already empty and 93 still filled.
INSTANTIATE_TEST_SUITE_P(Sector, ClockSector,
                         testing::Values(FacePoint{60, 3, true}, FacePoint{60, 357, true}, FacePoint{59, 3, false},
                                         FacePoint{59, 9, true}, FacePoint{50, 57, false}, FacePoint{50, 63, true},
                                         FacePoint{45, 87, false}, FacePoint{45, 93, true}, FacePoint{30, 177, false},
                                         FacePoint{30, 183, true}, FacePoint{10, 297, false},
                                         FacePoint{10, 303, true}, FacePoint{1, 351, false},
                                         FacePoint{1, 357, true}));

// The edge of the time left is green while much is left, yellow at half and red near the end.
TEST_F(ShippedMedia, TimeLeftTurnsFromGreenThroughYellowToRed) {
  // Each point lies just inside the remaining sector, where its edge is coloured: state 60 begins
  // at 0 degrees, state 30 at 180 and state 3 at 342.
  const QRgb start = PixelAt(ComposedClock(60), 4, 45);
  const QRgb half = PixelAt(ComposedClock(30), 184, 45);
  const QRgb end = PixelAt(ComposedClock(3), 344, 45);
  EXPECT_GT(qGreen(start), qRed(start) + 60);
  // Yellow means red and green both high with little blue, so all three channels are checked.
  EXPECT_GT(qRed(half), 180);
  EXPECT_GT(qGreen(half), 160);
  EXPECT_LT(qBlue(half), 100);
  EXPECT_GT(qRed(end), qGreen(end) + 100);
}

}  // namespace
