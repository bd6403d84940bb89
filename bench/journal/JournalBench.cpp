// The journal on SQLite and on a PostgreSQL server: two journals writing 1 000 trainings at once, 1 000 read back.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <latch>
#include <thread>

#include "CPostgresJournal.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"
#include "PostgresServer.h"

namespace {

enum CBackEnd { kSqlite = 0, kPostgres = 1 };

CPostgresServer& Server() {
  static CPostgresServer* server = [] {
    auto* s = new CPostgresServer;
    s->SetDurable(true);  // the figures are meant for a real server, which syncs its commits
    s->Start();
    return s;
  }();
  return *server;
}

// A new journal for each back end: its own SQLite file, or its own database on the server.
class CPlace {
 public:
  explicit CPlace(int backEnd) : backEnd_(backEnd) {
    if (backEnd_ == kPostgres) db_ = Server().CreateDatabase();
  }
  std::unique_ptr<CSqlJournal> Journal(const QString& name) const {
    if (backEnd_ == kSqlite) return std::make_unique<CSqliteJournal>(folder_.filePath("talvero.sqlite"));
    return std::make_unique<CPostgresJournal>(db_, QString(), folder_.filePath(name + ".recovery.jsonl"));
  }

 private:
  int backEnd_;
  QTemporaryDir folder_;
  CDatabaseSettings db_;
};

bool Usable(benchmark::State& state) {
  if (state.range(0) == kPostgres && !Server().IsRunning()) {
    state.SkipWithError(qPrintable("PostgreSQL nie jest dostępny: " + Server().Problem()));
    return false;
  }
  return true;
}

// Two hosts store 500 trainings each at the same moment, each in its own transaction; the time is the wall time
// of the 1 000 and the counters are what one training costs the host at the end of it.
void BM_StoreFromTwoJournals(benchmark::State& state) {
  if (!Usable(state)) return;
  constexpr int kEach = 500;
  std::vector<double> all;
  for (auto _ : state) {
    const CPlace place(int(state.range(0)));
    qint64 patient = 0;
    {
      auto setup = place.Journal("setup");
      setup->Open();
      patient = setup->AddPatient("Jan Kowalski", QString()).value_or(0);
    }
    std::latch ready(3);
    std::vector<std::vector<double>> times(2);
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w) {
      writers.emplace_back([&, w] {
        auto journal = place.Journal(QString("w%1").arg(w));
        journal->Open();
        ready.arrive_and_wait();
        for (int i = 1; i <= kEach; ++i) {
          QElapsedTimer timer;
          timer.start();
          journal->Store(SampleRecord(patient, w * kEach + i));
          times[w].push_back(timer.nsecsElapsed() / 1e6);
        }
      });
    }
    ready.arrive_and_wait();
    QElapsedTimer wall;
    wall.start();
    for (std::thread& writer : writers) writer.join();
    state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    for (const auto& list : times) all.insert(all.end(), list.begin(), list.end());
  }
  std::sort(all.begin(), all.end());
  if (all.empty()) return;
  state.counters["store_median_ms"] = all[all.size() / 2];
  state.counters["store_p99_ms"] = all[all.size() * 99 / 100];
  state.counters["store_max_ms"] = all.back();
}
BENCHMARK(BM_StoreFromTwoJournals)
    ->ArgName("postgres")
    ->Arg(kSqlite)
    ->Arg(kPostgres)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

// A patient's 1 000 trainings read back, as the progress view asks for them.
void BM_ReadThousandTrainings(benchmark::State& state) {
  if (!Usable(state)) return;
  const CPlace place(int(state.range(0)));
  auto journal = place.Journal("reader");
  journal->Open();
  const qint64 patient = journal->AddPatient("Jan Kowalski", QString()).value_or(0);
  for (int n = 1; n <= 1000; ++n) journal->Store(SampleRecord(patient, n));
  for (auto _ : state) {
    const QList<CTrainingRecord> trainings = journal->Trainings(patient);
    if (trainings.size() != 1000) state.SkipWithError("the journal lost trainings");
    benchmark::DoNotOptimize(trainings);
  }
}
BENCHMARK(BM_ReadThousandTrainings)
    ->ArgName("postgres")
    ->Arg(kSqlite)
    ->Arg(kPostgres)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete &Server();
  return 0;
}
