// One host opening a journal when told to, for the race tests: it says "ready", waits for a line, opens.
#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "CDatabaseSettings.h"
#include "CPostgresJournal.h"
#include "CSqliteJournal.h"

// Arguments: a SQLite journal's path, or --server URI RECOVERY-PATH. Standard output carries "ready" and then the
// error, if any; the status says the outcome.
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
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
  if (journal->Open()) return 0;
  std::fputs(journal->LastError().toUtf8().constData(), stdout);
  return 1;
}
