// SQLite's words for the journal's neutral schema, its version in PRAGMA user_version, its backup.
#include "CSqlDialect.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <chrono>
#include <thread>

QString CSqliteDialect::Statement(const QString& neutral) const {
  QString sql = neutral;
  sql.replace("{id}", "INTEGER PRIMARY KEY AUTOINCREMENT");
  sql.replace("{real}", "REAL");
  sql.replace("{blob}", "BLOB");
  sql.replace("{bigint}", "INTEGER");
  return sql;
}

bool CSqliteDialect::Configure(QSqlDatabase& db, QString& error) const {
  QSqlQuery q(db);
  if (!q.exec("PRAGMA foreign_keys = ON")) {
    error = "Nie można włączyć kluczy obcych: " + q.lastError().text();
    return false;
  }
  if (!q.exec("PRAGMA journal_mode = WAL") || !q.next() || q.value(0).toString().compare("wal", Qt::CaseInsensitive)) {
    error = "Baza nie przyjmuje dziennika WAL: " + q.lastError().text();
    return false;
  }
  return true;
}

std::optional<int> CSqliteDialect::SchemaVersion(QSqlDatabase& db) const {
  QSqlQuery q(db);
  if (!q.exec("PRAGMA user_version") || !q.next()) return std::nullopt;
  return q.value(0).toInt();
}

bool CSqliteDialect::SetSchemaVersion(QSqlDatabase& db, int version) const {
  // A PRAGMA takes no bound values; the number is the program's own.
  QSqlQuery q(db);
  return q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

QString CSqliteDialect::InsertOrIgnore(const QString& insert) const { return insert + " ON CONFLICT DO NOTHING"; }

std::optional<QString> CSqliteDialect::BackupStatement() const { return QStringLiteral("VACUUM INTO ?"); }

CSqliteDialect::~CSqliteDialect() {
  if (folderLock_ >= 0) ::close(folderLock_);
}

bool CSqliteDialect::LockSchema(QSqlDatabase& db) const {
  const QString path = db.databaseName();
  if (path.isEmpty() || path == ":memory:" || folderLock_ >= 0) return true;
  // The folder itself takes the lock: nothing is left behind, and a program that dies lets go at once. SQLite's own
  // locks on the file are of another kind and never meet this one.
  folderLock_ = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderLock_ < 0) return true;  // opening the database has already said what is wrong with the folder
  for (int waited = 0; waited < 30000; waited += 5) {
    if (::flock(folderLock_, LOCK_EX | LOCK_NB) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  UnlockSchema(db);
  return false;
}

void CSqliteDialect::UnlockSchema(QSqlDatabase&) const {
  if (folderLock_ >= 0) ::close(folderLock_);
  folderLock_ = -1;
}
