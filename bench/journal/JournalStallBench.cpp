// How long the window's thread is held up when the server stops answering as a training's record is stored.
// The tests' stalling proxy stands between the journal and a PostgreSQL server started for the run and stops
// forwarding without closing, as a pulled cable or a frozen server would. Prints the figures; exit 1 on no server.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "CPostgresJournal.h"
#include "CWorkerJournal.h"
#include "HostTestSupport.h"
#include "PostgresServer.h"
#include "StallingProxyClient.h"

namespace {

struct CTimes {
  QList<double> ms;
  void Add(const QElapsedTimer& timer) { ms.append(timer.nsecsElapsed() / 1e6); }
  double Max() const { return ms.isEmpty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
  double Median() const {
    QList<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted.isEmpty() ? 0 : sorted[sorted.size() / 2];
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
  CPostgresServer server;
  if (!server.Start()) {
    std::fprintf(stderr, "no PostgreSQL server: %s\n", qPrintable(server.Problem()));
    return 1;
  }
  CProxy proxy;
  if (!proxy.Start(server)) return 1;
  const CDatabaseSettings settings = ThroughProxy(server.CreateDatabase(), proxy);
  QTemporaryDir folder;
  CWorkerJournal journal(std::make_unique<CPostgresJournal>(settings, QString(), folder.filePath("r.jsonl")));
  if (!journal.IsOpen()) return 1;
  const qint64 patient = journal.AddPatient("Anna Nowak", QString()).value_or(0);
  journal.SaveSettings(patient, "Orlanta", {{"OrlantaEPoziom", "4"}});

  // What the window does as a training ends: the record, the patient's settings, the progress, the next number.
  CTimes answering, stalled, idleFreeze;
  int number = 0, keptHere = 0;
  const auto endOfTraining = [&](CTimes& times) {
    QElapsedTimer timer;
    timer.start();
    const CJournal::CStoreOutcome outcome = journal.Store(SampleRecord(patient, ++number));
    times.Add(timer);
    if (outcome != CJournal::CStoreOutcome::Stored) ++keptHere;
    timer.start();
    journal.SaveSettings(patient, "Orlanta", {{"OrlantaEPoziom", "5"}});
    times.Add(timer);
    timer.start();
    journal.Trainings(patient);
    times.Add(timer);
    timer.start();
    journal.NextTrainingNumber(patient);
    times.Add(timer);
    timer.start();
    journal.Patients();
    times.Add(timer);
  };
  for (int round = 0; round < rounds; ++round) endOfTraining(answering);
  const int keptWhileAnswering = keptHere;
  keptHere = 0;
  for (int round = 0; round < rounds; ++round) {
    proxy.Stop();
    endOfTraining(stalled);
    proxy.Go();
    journal.Settle();
  }
  const int keptWhileStalled = keptHere;
  // The server freezing while the window stands idle: the first call waits its deadline, the rest do not.
  for (int round = 0; round < rounds; ++round) {
    proxy.Stop();
    QElapsedTimer timer;
    timer.start();
    journal.Patients();
    idleFreeze.Add(timer);
    proxy.Go();
    journal.Settle();
  }
  journal.Settle();
  // Started while the server is frozen, as the program starts on a server: the journal is opened on the worker,
  // and the window's journal and its first patient list come at once from this computer's copy meanwhile.
  proxy.Stop();
  QElapsedTimer timer;
  timer.start();
  double workerMs = 0, listMs = 0;
  qsizetype listed = 0;
  bool pendingAtList = false, connectedAfter = false;
  {
    CWorkerJournal frozenAtStart(std::make_unique<CPostgresJournal>(settings, QString(), folder.filePath("r.jsonl")),
                                 CJournalDeadlines(), CWorkerJournal::CStart::InBackground);
    workerMs = timer.nsecsElapsed() / 1e6;
    timer.start();
    listed = frozenAtStart.Patients().size();
    listMs = timer.nsecsElapsed() / 1e6;
    pendingAtList = frozenAtStart.Connecting();
    proxy.Go();
    frozenAtStart.Settle();
    connectedAfter = frozenAtStart.IsOpen();
  }
  const int waiting = journal.WaitingCount();
  std::printf("rounds %d\n", rounds);
  std::printf("server answering: longest call %.2f ms, median %.2f ms, %d of %d records left in the outbox\n",
              answering.Max(), answering.Median(), keptWhileAnswering, rounds);
  std::printf("server stops answering as the record is stored: longest call %.2f ms, median %.2f ms, "
              "%d of %d records left in the outbox for the moment\n",
              stalled.Max(), stalled.Median(), keptWhileStalled, rounds);
  std::printf("server frozen while the window is idle, first call: longest %.2f ms, median %.2f ms\n",
              idleFreeze.Max(), idleFreeze.Median());
  std::printf("started while the server is frozen: the window's journal %.2f ms, the first patient list %.2f ms "
              "with %d patient(s) from this computer's copy, the connection %s then, %s once the server answered\n",
              workerMs, listMs, int(listed), pendingAtList ? "still being made" : "no longer being made",
              connectedAfter ? "connected" : "not connected");
  std::printf("records still waiting at the end: %d (stored: %d)\n", waiting,
              int(journal.Trainings(patient).size()) - waiting);
  return waiting == 0 ? 0 : 1;
}
