// Benchmarks of CClock: one state change that reads one or two frames, and the 50-step run-down after a time-out.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "CClock.h"
#include "RESDATFILE.h"
#include "TestContainer.h"

namespace {

// Frames as large as the shipped ones: 24-bit pictures cut from a 192-pixel design.
QSize FrameSize(int layer) {
  switch (layer) {
    case 0:
      return {192, 32};
    case 1:
      return {192, 31};
    case 2:
    case 3:
      return {31, 129};
    default:
      return {65, 65};
  }
}

struct ClockFixture {
  QTemporaryDir dir;
  std::unique_ptr<RESDATFILE> container;
  QWidget owner;
  std::unique_ptr<CClock> clock;

  // ORLANTA_BENCH_CONTAINER names a built container to measure its real frames instead.
  ClockFixture() {
    const QString given = qEnvironmentVariable("ORLANTA_BENCH_CONTAINER");
    container = std::make_unique<RESDATFILE>(given.isEmpty() ? WriteFrames() : given.toStdString());
    clock = std::make_unique<CClock>(&owner, *container);
    clock->SetFaceSize(88);
  }

  std::string WriteFrames() {
    std::vector<std::pair<std::string, QByteArray>> entries;
    for (int layer = 0; layer < 8; ++layer) {
      for (int number = 0; number <= 0x3C; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "std\\clock_%d_%02X.bmp", layer, number);
        const QSize size = FrameSize(layer);
        QImage image(size, QImage::Format_RGB888);
        image.fill(testcontainer::FrameColor(layer, number));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        entries.emplace_back(name, bytes);
      }
    }
    return testcontainer::WriteContainer(dir.filePath("clock.dat"), entries);
  }
};

// Alternates between states 47 and 46: every step reloads the two upper- and lower-right quarters.
void BM_ClockStateChangeTwoFrames(benchmark::State& state) {
  ClockFixture f;
  bool low = false;
  for (auto _ : state) {
    f.clock->SetPosition(low ? 46.0f / 60 : 47.0f / 60);
    low = !low;
  }
}
BENCHMARK(BM_ClockStateChangeTwoFrames)->Unit(benchmark::kMicrosecond);

// Alternates between states 40 and 39: one frame, the lower-right quarter.
void BM_ClockStateChangeOneFrame(benchmark::State& state) {
  ClockFixture f;
  bool low = false;
  for (auto _ : state) {
    f.clock->SetPosition(low ? 39.0f / 60 : 40.0f / 60);
    low = !low;
  }
}
BENCHMARK(BM_ClockStateChangeOneFrame)->Unit(benchmark::kMicrosecond);

void BM_ClockSameState(benchmark::State& state) {
  ClockFixture f;
  for (auto _ : state) f.clock->SetPosition(0.5f);
}
BENCHMARK(BM_ClockSameState)->Unit(benchmark::kMicrosecond);

// The fade after a time-out: from a full clock down to 0 in 50 steps.
void BM_ClockRunDown50Steps(benchmark::State& state) {
  ClockFixture f;
  for (auto _ : state) {
    state.PauseTiming();
    f.clock->SetPosition(1.0f);
    state.ResumeTiming();
    for (int step = 1; step <= 50; ++step) f.clock->SetPosition(1.0f - step / 50.0f);
  }
}
BENCHMARK(BM_ClockRunDown50Steps)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
