// Benchmark of InitializeScriptForms through the module's export: the container opened, the material loaded and both
// forms built, each time after FinalizeScriptForms has destroyed the previous ones.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "TalveroModule.h"

namespace {

void BM_InitializeScriptForms(benchmark::State& state) {
  auto* application = static_cast<QApplication*>(QCoreApplication::instance());
  for (auto _ : state) {
    if (InitializeScriptForms(application, QGuiApplication::primaryScreen()) != 0)
      state.SkipWithError("the module could not start: is vmx_Orlanta.dat beside the program?");
    state.PauseTiming();
    FinalizeScriptForms();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InitializeScriptForms)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir appData;  // the module's log goes here, not into the user's folder
  qputenv("APPDATA", appData.path().toLocal8Bit());
  QDir(appData.path()).mkpath("Mendrel/Talvero");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
