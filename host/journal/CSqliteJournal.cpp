// The journal in one SQLite file, with its recovery file beside it.
#include "CSqliteJournal.h"

#include <QDir>
#include <QFileInfo>

CSqliteJournal::CSqliteJournal(const QString& databasePath, int busyTimeoutMs)
    : CSqlJournal(std::make_unique<CSqliteDialect>(), databasePath,
                  QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs), databasePath + ".recovery.jsonl") {}

bool CSqliteJournal::Open() {
  const QString folder = QFileInfo(DatabasePath()).absolutePath();
  if (!QDir().mkpath(folder)) return Fail("Nie można utworzyć folderu " + folder, QString());
  return CSqlJournal::Open();
}
