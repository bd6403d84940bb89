// A small program the outbox tests start several times at once: it appends records, stores them or opens the journal.
#include <QCoreApplication>
#include <cstdio>

#include "COutbox.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"

namespace {

// Records of one run are told apart by their number, the same number in every run meaning the same record.
CTrainingRecord Numbered(int n) {
  CTrainingRecord record = SampleRecord(1, n);
  record.key = QStringLiteral("outbox-test-%1").arg(n);
  return record;
}

}  // namespace

// append OUTBOX FIRST COUNT | store DATABASE FIRST COUNT | open DATABASE TIMES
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
