// The built container's sounds and pictures: every name the module reads, the wave format and the clock frames.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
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
const std::vector<std::string> kSounds = {
    "proszę wybrać nazwę kategorii.wav", "minął czas.wav", "proszę poprawić.wav", "prawidłowe wykonanie.wav",
    "_ping_dobrze.wav",                  "_ping_zle.wav"};
constexpr const char* kSpeaker = "std\\_głośnik.bmp";

std::string Stored(const std::string& utf8) { return Utf8ToCp1250(utf8).value(); }

// Every clock frame name the clock asks for over its 61 states, each once.
std::set<std::string> ClockFrameNames() {
  std::set<std::string> names;
  for (int state = 0; state <= CClock::kFullState; ++state)
    for (int layer = 0; layer < CClock::kLayers; ++layer) names.insert(CClock::FrameName(layer, state));
  return names;
}

class ShippedMedia : public testing::Test {
 protected:
  static void SetUpTestSuite() { container_ = new RESDATFILE(ORLANTA_CONTAINER_PATH); }
  static void TearDownTestSuite() { delete container_; }

  static std::vector<char> Bytes(const std::string& utf8Name) {
    std::vector<char> bytes;
    const int index = container_->FindEntry(Stored(utf8Name));
    if (index >= 0) container_->ReadEntry(index, bytes);
    return bytes;
  }
  static QImage Picture(const std::string& name) {
    const std::vector<char> bytes = Bytes(name);
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP");
  }
  // The clock at a state as the screen shows it: the eight frames the state names, each at its layer's place.
  static QImage ComposedClock(int state) {
    QImage clock(clockface::kDesignSide, clockface::kDesignSide, QImage::Format_RGB888);
    clock.fill(Qt::magenta);
    QPainter painter(&clock);
    for (int layer = 0; layer < CClock::kLayers; ++layer)
      painter.drawImage(clockface::LayerRect(layer, clockface::kDesignSide).topLeft(),
                        Picture(CClock::FrameName(layer, state)));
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
  expected.insert(kSounds.begin(), kSounds.end());
  for (const std::string& name : expected) EXPECT_GE(container_->FindEntry(Stored(name)), 0) << name;
  EXPECT_EQ(container_->Directory().size(), expected.size());
}

// The fields of a PCM wave file that the checks below need.
struct WaveInfo {
  std::uint16_t format = 0, channels = 0, bitsPerSample = 0;
  std::uint32_t sampleRate = 0;
  std::vector<std::int16_t> samples;
};

std::uint32_t Le(const std::vector<char>& b, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(b[at + i]);
  return value;
}

std::optional<WaveInfo> ParseWave(const std::vector<char>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  WaveInfo wave;
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = Le(b, at + 4, 4);
    if (size > b.size() - at - 8) return std::nullopt;
    const char* id = b.data() + at;
    if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
      wave.format = Le(b, at + 8, 2);
      wave.channels = Le(b, at + 10, 2);
      wave.sampleRate = Le(b, at + 12, 4);
      wave.bitsPerSample = Le(b, at + 22, 2);
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0 && haveFormat) {
      wave.samples.resize(size / 2);
      std::memcpy(wave.samples.data(), b.data() + at + 8, wave.samples.size() * 2);
      return wave;
    }
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

class ShippedSound : public ShippedMedia, public testing::WithParamInterface<std::string> {};

TEST_P(ShippedSound, IsShortNormalisedMono16BitPcmWithoutClicks) {
  const std::optional<WaveInfo> wave = ParseWave(Bytes(GetParam()));
  ASSERT_TRUE(wave) << "not a RIFF wave file with a format and a data chunk";
  EXPECT_EQ(wave->format, 1) << "PCM";
  EXPECT_EQ(wave->channels, 1);
  EXPECT_EQ(wave->bitsPerSample, 16);
  ASSERT_GT(wave->sampleRate, 0u);
  const double seconds = static_cast<double>(wave->samples.size()) / wave->sampleRate;
  EXPECT_GT(seconds, 0.2);
  EXPECT_LE(seconds, 2.5);
  int peak = 0;
  for (std::int16_t s : wave->samples) peak = std::max(peak, std::abs(int{s}));
  EXPECT_GT(peak, 32768 * 0.7) << "normalised close to full scale";
  EXPECT_LT(peak, 32767) << "clipped";
  EXPECT_LT(std::abs(int{wave->samples.front()}), 330) << "starts with a click";
  EXPECT_LT(std::abs(int{wave->samples.back()}), 330) << "ends with a click";
}

INSTANTIATE_TEST_SUITE_P(EverySound, ShippedSound, testing::ValuesIn(kSounds));

// A frame's size is its layer's rectangle on a 192-pixel clock; the left strip is 30 wide because the stored
// fraction lies just below 31/192.
struct FrameSize {
  int layer, width, height;
};

class ClockFrameSize : public ShippedMedia, public testing::WithParamInterface<FrameSize> {};

TEST_P(ClockFrameSize, EveryFrameOfTheLayerIs24BitWithTheLayersSize) {
  const FrameSize expected = GetParam();
  int frames = 0;
  for (const std::string& name : ClockFrameNames()) {
    if (name.compare(0, 12, "std\\clock_" + std::to_string(expected.layer) + "_") != 0) continue;
    ++frames;
    const std::vector<char> bytes = Bytes(name);
    ASSERT_GE(bytes.size(), 30u) << name;
    EXPECT_EQ(Le(bytes, 28, 2), 24u) << name << " bits per pixel";
    const QImage picture = Picture(name);
    ASSERT_FALSE(picture.isNull()) << name << " does not decode as a bitmap";
    EXPECT_EQ(picture.width(), expected.width) << name;
    EXPECT_EQ(picture.height(), expected.height) << name;
  }
  EXPECT_GT(frames, 0);
}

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
    EXPECT_TRUE(composed == drawn) << "state " << state;
  }
}

TEST_F(ShippedMedia, OnlyTheFullClockLightsTheTopStrip) {
  const QImage full = Picture("std\\clock_0_3C.bmp");
  const QImage running = Picture("std\\clock_0_00.bmp");
  ASSERT_FALSE(full.isNull());
  EXPECT_FALSE(full == running);
}

// Where the face shows time left: the sector starts full at twelve and empties clockwise.
struct FacePoint {
  int state;
  double degreesClockwise;  // from twelve
  bool timeLeft;
};

class ClockSector : public ShippedMedia, public testing::WithParamInterface<FacePoint> {};

QRgb PixelAt(const QImage& clock, double degreesClockwise, double radius) {
  const double radians = degreesClockwise * std::numbers::pi / 180;
  return clock.pixel(static_cast<int>(96 + radius * std::sin(radians)), static_cast<int>(96 - radius * std::cos(radians)));
}

TEST_P(ClockSector, ShowsTimeLeftOnlyWhereTheSectorRemains) {
  const FacePoint point = GetParam();
  const QRgb empty = PixelAt(ComposedClock(0), point.degreesClockwise, 40);
  const QRgb shown = PixelAt(ComposedClock(point.state), point.degreesClockwise, 40);
  EXPECT_EQ(shown != empty, point.timeLeft) << "state " << point.state << " at " << point.degreesClockwise;
}

INSTANTIATE_TEST_SUITE_P(Sector, ClockSector,
                         testing::Values(FacePoint{60, 3, true}, FacePoint{60, 357, true}, FacePoint{59, 3, false},
                                         FacePoint{59, 9, true}, FacePoint{50, 57, false}, FacePoint{50, 63, true},
                                         FacePoint{45, 87, false}, FacePoint{45, 93, true}, FacePoint{30, 177, false},
                                         FacePoint{30, 183, true}, FacePoint{10, 297, false},
                                         FacePoint{10, 303, true}, FacePoint{1, 351, false},
                                         FacePoint{1, 357, true}));

// The edge of the time left is green while much is left, yellow at half and red near the end.
TEST_F(ShippedMedia, TimeLeftTurnsFromGreenThroughYellowToRed) {
  const QRgb start = PixelAt(ComposedClock(60), 4, 45);
  const QRgb half = PixelAt(ComposedClock(30), 184, 45);
  const QRgb end = PixelAt(ComposedClock(3), 344, 45);
  EXPECT_GT(qGreen(start), qRed(start) + 60);
  EXPECT_GT(qRed(half), 180);
  EXPECT_GT(qGreen(half), 160);
  EXPECT_LT(qBlue(half), 100);
  EXPECT_GT(qRed(end), qGreen(end) + 100);
}

}  // namespace
