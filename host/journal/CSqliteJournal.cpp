// The journal in one SQLite file, with its recovery file beside it.
#include "CSqliteJournal.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <cerrno>

#include "CJournalCheck.h"
#include "CPrivateFiles.h"

namespace {

// Why an existing journal cannot be written, in the therapist's words; empty when it can.
QString WriteProblem(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  // SQLite writes the WAL and its index beside the file, so the folder must take them too.
  for (const QString& target : {path, folder}) {
    if (::access(QFile::encodeName(target).constData(), W_OK) == 0) continue;
    if (errno == EROFS) return "nośnik, na którym leży, jest tylko do odczytu";
    return "brak prawa zapisu do " + target;
  }
  return QString();
}

}  // namespace

CSqliteJournal::CSqliteJournal(const QString& databasePath, int busyTimeoutMs)
    : CSqlJournal(std::make_unique<CSqliteDialect>(), databasePath,
                  QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs), databasePath + ".recovery.jsonl"),
      checkLimit_(CJournalCheck::kCheckedAtOpen),
      busyTimeoutMs_(busyTimeoutMs) {}

bool CSqliteJournal::Open() {
  const QString folder = QFileInfo(DatabasePath()).absolutePath();
  if (!CPrivateFiles::MakeFolder(folder)) return Fail("Nie można utworzyć folderu " + folder, QString());
  const QFileInfo file(DatabasePath());
  checkedAtOpen_ = !file.exists() || file.size() <= checkLimit_;
  if (file.exists() && checkedAtOpen_) SetDamage(CJournalCheck::Damage(DatabasePath()).value_or(QString()));
  QString reason;
  if (!Damage().isEmpty())
    reason = "baza jest uszkodzona (" + Damage() + ")";
  else if (file.exists())
    reason = WriteProblem(DatabasePath());
  if (reason.isEmpty()) {
    SetReadOnly(QString());
    // Made 0600 before SQLite makes it, so its WAL and shared-memory files take that mode too.
    CPrivateFiles::CreateFile(DatabasePath());
  } else {
    // The way of reading that works here: mode=ro, or immutable=1 on a medium that nothing can write.
    QString error;
    QString uri;
    {
      const QString probe = "talvero-probe-" + DatabasePath();
      {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", probe);
        if (CJournalCheck::OpenForReading(db, DatabasePath(), &error)) uri = db.databaseName();
        db.close();
      }
      QSqlDatabase::removeDatabase(probe);
    }
    if (uri.isEmpty()) return Fail("Nie można otworzyć bazy " + DatabasePath() + " do odczytu", error);
    SetReadOnly(reason, uri, "QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
  }
  const bool opened = CSqlJournal::Open();
  if (reason.isEmpty())
    for (const char* suffix : {"", "-wal", "-shm"}) CPrivateFiles::Restrict(DatabasePath() + suffix);
  return opened;
}

std::unique_ptr<CSqlJournal> CSqliteJournal::Twin() const {
  auto twin = std::make_unique<CSqliteJournal>(DatabasePath(), busyTimeoutMs_);
  twin->checkLimit_ = checkLimit_;
  // A damage found in a file too large to check again at once stands for the twin too.
  twin->SetDamage(Damage());
  return WithPlaces(std::move(twin));
}

void CSqliteJournal::MarkDamaged(const QString& damage) {
  Close();
  SetDamage(damage);
  const qint64 limit = checkLimit_;
  checkLimit_ = -1;  // checked already: the damage stands
  Open();
  checkLimit_ = limit;
}

bool CSqliteJournal::OpenRepaired() {
  Close();
  SetDamage(QString());
  return Open();
}
