// Benchmark of presenting one task on a 1920 x 1080 screen: the draw, the font fitting, the shuffle and the repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "ScreenTestSupport.h"

namespace {

// The shipped sets' word lengths, repeated over one level; a lower threshold of 0 keeps the level for ever.
QByteArray BenchMaterial() {
  std::string text = "POZIOM\n";
  for (int set = 1; set <= 200; ++set)
    text += std::to_string(set) + ". samochód, autobus, pociąg – napoje, <b>pojazdy</b>, warzywa, części ciała\n";
  const std::string bytes = screentest::W(text.c_str());
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void BM_ShowNextTask(benchmark::State& state) {
  screentest::Environment env;
  env.panel.texts["EPoziomNizszy"] = "0";
  const QString given = qEnvironmentVariable("ORLANTA_BENCH_CONTAINER");
  const std::string path = given.isEmpty() ? env.Container(BenchMaterial()) : given.toStdString();
  TOrlantaMainForm form(&env.panel, QGuiApplication::primaryScreen(), nullptr, path);
  form.show();
  for (int tick = 0; tick < 6; ++tick) {
    env.Advance(1);
    form.TimerSecTimer();
  }
  for (auto _ : state) {
    form.ShowNextTask();
    benchmark::DoNotOptimize(form.TaskFontSize());
  }
  state.counters["font"] = form.TaskFontSize();
  form.close();
}
BENCHMARK(BM_ShowNextTask)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The per-task record alone, as a task makes it: opened with the names shown, an answer noted, ended with its
// answer record and handed to a receiver that copies it, as a host does.
void BM_TaskRecord(benchmark::State& state) {
  screentest::Environment env;
  env.panel.texts["EPoziomNizszy"] = "0";
  const std::string path = env.Container(BenchMaterial());
  TOrlantaMainForm form(&env.panel, QGuiApplication::primaryScreen(), nullptr, path);
  COrlanta& engine = form.Engine();
  engine.SetPropertiesFromForm();
  engine.ResetTraining();
  engine.NextTask(engine.AbsoluteLevel());
  std::size_t copied = 0;
  engine.SetTaskSink([&](const CTaskRecord& record) {
    std::string words = record.words[0] + record.names[0];
    copied += words.size();
  });
  CWyniki answer;
  answer.correct = true;
  for (auto _ : state) {
    engine.OpenTaskRecord({3, 2, 1, 0});
    engine.NoteConfirmedAnswer(1);
    engine.AppendAnswer(answer);
  }
  benchmark::DoNotOptimize(copied);
}
BENCHMARK(BM_TaskRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  screentest::UseScreenOfSize(1920, 1080);
  if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE")) qputenv("FONTCONFIG_FILE", ORLANTA_TEST_FONTS);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
