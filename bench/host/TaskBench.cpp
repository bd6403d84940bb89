// Benchmarks of a training's tasks in the host: the results view with 40 tasks, the analysis of 1 000 trainings.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>

#include "BenchTasks.h"
#include "CTaskAnalysis.h"
#include "TResultsView.h"
#include "TTaskAnalysisView.h"

namespace {

constexpr int kTasks = 40;
constexpr int kTrainings = 1000;

// A training of 40 tasks, every outcome among them, the names turning round the categories.
CTrainingRecord Training(int number) {
  CTrainingRecord r;
  r.patientId = 1;
  r.module = "Orlanta";
  r.startTime = 46000.5 + number;
  r.hostValue2 = number;
  r.tasks = BenchTasks(kTasks, number, [number](int n) { return 1 + (n + number) % 8; });
  return r;
}

void BM_ResultsViewWith40Tasks(benchmark::State& state) {
  TResultsView view;
  view.resize(1000, 700);
  view.show();
  const CTrainingRecord a = Training(1), b = Training(2);
  bool flip = false;
  for (auto _ : state) {
    view.ShowRecord((flip = !flip) ? a : b, "Orlanta - Czytanie", "Anna Nowak");
    QApplication::processEvents();  // laid out and painted, as the therapist sees it
    benchmark::DoNotOptimize(view.TasksTable()->rowCount());
  }
}
BENCHMARK(BM_ResultsViewWith40Tasks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

QList<CTrainingRecord> Trainings() {
  QList<CTrainingRecord> trainings;
  for (int n = 1; n <= kTrainings; ++n) trainings.append(Training(n));
  return trainings;
}

void BM_AnalysisOf40000Tasks(benchmark::State& state) {
  const QList<CTrainingRecord> trainings = Trainings();
  for (auto _ : state) benchmark::DoNotOptimize(CTaskAnalysis::Of(trainings).tasksCounted);
}
BENCHMARK(BM_AnalysisOf40000Tasks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The progress tab's box: the analysis, its lines and its table filled.
void BM_AnalysisViewOf40000Tasks(benchmark::State& state) {
  const QList<CTrainingRecord> trainings = Trainings();
  TTaskAnalysisView view;
  view.show();
  for (auto _ : state) {
    view.ShowTrainings(trainings);
    QApplication::processEvents();
    benchmark::DoNotOptimize(view.Table()->rowCount());
  }
}
BENCHMARK(BM_AnalysisViewOf40000Tasks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
