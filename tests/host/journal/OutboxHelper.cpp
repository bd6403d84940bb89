// A small program the outbox tests start several times at once: it appends records, stores them or opens the journal.
#include <sys/resource.h>

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "COutbox.h"
#include "CPostgresJournal.h"
#include "CSqliteJournal.h"
#include "CWorkerJournal.h"
#include "HostTestSupport.h"

namespace {

// Records of one run are told apart by their number, the same number in every run meaning the same record.
CTrainingRecord Numbered(int n) {
  CTrainingRecord record = SampleRecord(1, n);
  record.key = QStringLiteral("outbox-test-%1").arg(n);
  return record;
}

// A disk that fills up while the program runs: no file may grow past `bytes` until a line on stdin gives room.
int FullDisk(const QString& database, const QString& second, rlim_t bytes) {
  CSqliteJournal journal(database, 0);
  journal.AddSecondRecoveryPath(second);
  if (!journal.Open()) return 3;
  // Past the limit a write fails as on a full disk, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit full{bytes, limit.rlim_max};
  if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 4;
  const CJournal::CStoreOutcome outcome = journal.Store(Numbered(1000));
  std::printf("outcome %d unsafe %d\n", int(outcome), journal.UnsafeCount());
  std::fflush(stdout);
  char line[16];
  if (!std::fgets(line, sizeof line, stdin)) return 5;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 4;
  journal.SecureWaiting();
  journal.ImportRecovery();
  std::printf("stored %d waiting %d\n", int(journal.Trainings(1).size()) - journal.WaitingCount(),
              journal.WaitingCount());
  return 0;
}

// A window's journal on a server: it stores one record when told to, then waits to be killed.
int StoreOnServer(const QStringList& a) {
  CDatabaseSettings settings;
  settings.kind = CDatabaseSettings::CKind::Postgres;
  settings.host = "127.0.0.1";
  settings.port = a[3].toInt();
  settings.database = a[4];
  settings.user = a[5];
  settings.sslMode = "disable";
  CWorkerJournal journal(std::make_unique<CPostgresJournal>(settings, QString(), a[2]));
  std::printf("open %d\n", int(journal.IsOpen()));
  std::fflush(stdout);
  char line[16];
  if (!std::fgets(line, sizeof line, stdin)) return 5;
  std::printf("outcome %d\n", int(journal.Store(Numbered(7))));
  std::fflush(stdout);
  while (std::fgets(line, sizeof line, stdin)) {
  }
  return 0;
}

}  // namespace

// server RECOVERY PORT DATABASE USER
// append OUTBOX FIRST COUNT | store DATABASE FIRST COUNT | open DATABASE TIMES | full DATABASE SECOND BYTES
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList a = QCoreApplication::arguments();
  if (a.size() < 4) return 2;
  const QString mode = a[1], path = a[2];
  if (mode == "append" && a.size() == 5) {
    const COutbox outbox({path});
    const int first = a[3].toInt(), count = a[4].toInt();
    for (int n = first; n < first + count; ++n)
      if (!outbox.Append(Numbered(n))) return 1;
    return 0;
  }
  if (mode == "store" && a.size() == 5) {
    CSqliteJournal journal(path, 60000);
    const bool open = journal.Open();
    const int first = a[3].toInt(), count = a[4].toInt();
    for (int n = first; n < first + count; ++n)
      if (journal.Store(Numbered(n)) == CJournal::CStoreOutcome::KeptInMemory) return 1;
    return open ? 0 : 3;
  }
  if (mode == "server" && a.size() == 6) return StoreOnServer(a);
  if (mode == "full" && a.size() == 5) return FullDisk(path, a[3], rlim_t(a[4].toLongLong()));
  if (mode == "open") {
    for (int i = 0, times = a[3].toInt(); i < times; ++i) {
      CSqliteJournal journal(path, 60000);
      if (!journal.Open()) {
        std::fprintf(stderr, "%s\n", qPrintable(journal.LastError()));
        return 1;
      }
    }
    return 0;
  }
  return 2;
}
