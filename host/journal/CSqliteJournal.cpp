// The journal in one SQLite file, with its recovery file beside it.
#include "CSqliteJournal.h"

#include <QFileInfo>

#include "CPrivateFiles.h"

CSqliteJournal::CSqliteJournal(const QString& databasePath, int busyTimeoutMs)
    : CSqlJournal(std::make_unique<CSqliteDialect>(), databasePath,
                  QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs), databasePath + ".recovery.jsonl"),
      busyTimeoutMs_(busyTimeoutMs) {}

bool CSqliteJournal::Open() {
  const QString folder = QFileInfo(DatabasePath()).absolutePath();
  if (!CPrivateFiles::MakeFolder(folder)) return Fail("Nie można utworzyć folderu " + folder, QString());
  // Made 0600 before SQLite makes it, so its WAL and shared-memory files take that mode too.
  CPrivateFiles::CreateFile(DatabasePath());
  const bool opened = CSqlJournal::Open();
  for (const char* suffix : {"", "-wal", "-shm"}) CPrivateFiles::Restrict(DatabasePath() + suffix);
  return opened;
}
