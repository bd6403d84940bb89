// One host opening a SQLite journal when told to, for the race test: it says "ready", waits for a line, opens.
#include <QCoreApplication>
#include <cstdio>

#include "CSqliteJournal.h"

// argv[1]: the journal. Standard output carries "ready" and then the error, if any; the status says the outcome.
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  CSqliteJournal journal(QString::fromLocal8Bit(argv[1]));
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  // Every host blocks here until the test has started them all, so their opens meet.
  char line[16];
  if (!std::fgets(line, sizeof line, stdin)) return 3;
  if (journal.Open()) return 0;
  std::fputs(journal.LastError().toUtf8().constData(), stdout);
  return 1;
}
