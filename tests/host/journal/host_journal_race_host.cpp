// One host opening a journal when told to, for the race tests: it says "ready", waits for a line, opens, and may
// then store a run of sample trainings.
#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "CDatabaseSettings.h"
#include "CPostgresJournal.h"
#include "CSqliteJournal.h"
#include "SampleRecords.h"

// After opening, stores trainings FIRST .. FIRST+COUNT-1 of a patient; true when the journal stored every one.
static bool StoreRun(CSqlJournal& journal, const QStringList& run) {
  const qint64 patient = run[0].toLongLong();
  const int first = run[1].toInt(), count = run[2].toInt();
  for (int number = first; number < first + count; ++number) {
    if (journal.Store(SampleRecord(patient, number)) == CJournal::CStoreOutcome::Stored) continue;
    std::printf("training %d not stored: %s", number, journal.LastError().toUtf8().constData());
    return false;
  }
  return true;
}

// Arguments: a SQLite journal's path, or --server URI RECOVERY-PATH, optionally followed by --store PATIENT FIRST
// COUNT. Standard output carries "ready" and then the error, if any; the status says the outcome.
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QStringList run;
  if (const qsizetype at = args.indexOf("--store"); at >= 0 && args.size() == at + 4) {
    run = args.mid(at + 1);
    args = args.mid(0, at);
  }
  std::unique_ptr<CSqlJournal> journal;
  if (args.size() == 1) {
    journal = std::make_unique<CSqliteJournal>(args[0]);
  } else if (args.size() == 3 && args[0] == "--server") {
    QString error;
    const std::optional<CDatabaseSettings> server = CDatabaseSettings::FromUri(args[1], error);
    if (!server) {
      std::fputs(error.toUtf8().constData(), stdout);
      return 2;
    }
    journal = std::make_unique<CPostgresJournal>(*server, QString(), args[2]);
  } else {
    return 2;
  }
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  // Every host blocks here until the test has started them all, so their opens meet.
  char line[16];
  if (!std::fgets(line, sizeof line, stdin)) return 3;
  if (journal->Open()) return run.isEmpty() || StoreRun(*journal, run) ? 0 : 1;
  std::fputs(journal->LastError().toUtf8().constData(), stdout);
  return 1;
}
