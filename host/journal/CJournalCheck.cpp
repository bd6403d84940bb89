// Whether a journal file is whole (PRAGMA quick_check), and its repair: what still reads, copied into a new file.
#include "CJournalCheck.h"

#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <limits>

#include "CCallConnection.h"
#include "CJournalMigrations.h"
#include "CPrivateFiles.h"
#include "CSqliteJournal.h"

namespace CJournalCheck {

namespace {

constexpr int kProblemsShown = 3;
constexpr int kRowsPerRead = 500;

bool IsCorruption(const QSqlError& error) {
  // SQLITE_CORRUPT and SQLITE_NOTADB, with their extended codes.
  bool number = false;
  const int code = error.nativeErrorCode().toInt(&number) & 0xff;
  return number && (code == 11 || code == 26);
}

// Qt reads an empty blob or text as a null one and would bind it as NULL; a real NULL stays one.
QVariant AsRead(const QVariant& value) {
  if (value.isNull()) return value;
  if (value.metaType() == QMetaType::fromType<QByteArray>() && value.toByteArray().isNull()) return QByteArray("");
  if (value.metaType() == QMetaType::fromType<QString>() && value.toString().isNull()) return QString("");
  return value;
}

struct CTableCopy {
  int rows = 0;
  int damagedAreas = 0;
};

QStringList Columns(const QSqlDatabase& db, const QString& table) {
  QStringList columns;
  QSqlQuery q(db);
  // The table names are the journal's own, read from the new file's schema.
  if (!q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) return columns;
  while (q.next()) columns.append(q.value(1).toString());
  return columns;
}

// Reads from the first row at or after `from`: true when that works or there is none, false on a damaged page.
bool ReadableFrom(const QSqlDatabase& db, const QString& select, qint64 from) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(select + " LIMIT 1")) return false;
  q.addBindValue(from);
  if (!q.exec()) return false;
  q.next();
  return !q.lastError().isValid();
}

// Copies the table in rowid order. Where a read meets a damaged page, the next rowid that reads again is found by
// doubling the step and then halving it, and the copy goes on from there: the rows of pages that still read all
// come across, which a plain SELECT of the table, stopping at the first damaged page, would not bring. The damaged
// file is read on a connection of its own: once SQLite has met a damaged page, it refuses the connection's writes.
std::optional<CTableCopy> CopyTable(const QSqlDatabase& from, QSqlDatabase& db, const QString& table,
                                    QString& error) {
  const QStringList target = Columns(db, table);
  QStringList common;
  for (const QString& column : Columns(from, table))
    if (target.contains(column)) common.append('"' + column + '"');
  CTableCopy copy;
  if (common.isEmpty()) return copy;  // the damaged file's schema does not read, or has not this table
  const QString list = common.join(", ");
  const QString select =
      QStringLiteral("SELECT rowid, %1 FROM \"%2\" WHERE rowid >= ? ORDER BY rowid").arg(list, table);
  QSqlQuery insert(db);
  const QStringList marks(common.size(), "?");
  if (!insert.prepare(QStringLiteral("INSERT OR IGNORE INTO \"%1\" (%2) VALUES (%3)")
                          .arg(table, list, marks.join(", ")))) {
    error = insert.lastError().text();
    return std::nullopt;
  }
  qint64 next = std::numeric_limits<qint64>::min();
  for (;;) {
    QSqlQuery read(from);
    read.setForwardOnly(true);
    read.prepare(select + QStringLiteral(" LIMIT %1").arg(kRowsPerRead));
    read.addBindValue(next);
    int got = 0;
    if (read.exec()) {
      while (read.next()) {
        ++got;
        next = read.value(0).toLongLong() + 1;
        for (int c = 0; c < common.size(); ++c) insert.bindValue(c, AsRead(read.value(c + 1)));
        if (!insert.exec()) {
          error = insert.lastError().text();
          return std::nullopt;
        }
        // A row met twice (a damaged page may show one again) goes in once.
        if (insert.numRowsAffected() == 1) ++copy.rows;
        if (next == std::numeric_limits<qint64>::min()) return copy;  // the highest rowid there is
      }
    }
    const bool damaged = read.lastError().isValid();
    if (!damaged && got < kRowsPerRead) return copy;
    if (!damaged) continue;
    // next does not read: find the first place after it that does. The gaps are counted unsigned, since the
    // search may start at the lowest rowid there is.
    ++copy.damagedAreas;
    constexpr qint64 kHighest = std::numeric_limits<qint64>::max();
    qint64 bad = next, good = 0;
    bool found = false;
    for (quint64 step = 1;;) {
      const qint64 probe = quint64(kHighest) - quint64(bad) <= step ? kHighest : qint64(quint64(bad) + step);
      if (ReadableFrom(from, select, probe)) {
        good = probe;
        found = true;
        break;
      }
      if (probe == kHighest) break;  // nothing after the damage reads
      bad = probe;
      step *= 2;
    }
    if (!found) return copy;
    while (quint64(good) - quint64(bad) > 1) {
      const qint64 middle = qint64(quint64(bad) + (quint64(good) - quint64(bad)) / 2);
      (ReadableFrom(from, select, middle) ? good : bad) = middle;
    }
    next = good;
  }
}

int Count(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  return q.exec(sql) && q.next() ? q.value(0).toInt() : 0;
}

QString KeptName(const QString& path, const QString& label) {
  const QFileInfo file(path);
  const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
  const QString stem = file.path() + "/" + file.completeBaseName() + "." + label + "-" + stamp;
  QString name = stem + "." + file.suffix();
  for (int n = 2; QFileInfo::exists(name); ++n) name = stem + "-" + QString::number(n) + "." + file.suffix();
  return name;
}

// A second name for the file first, so that at no moment is the journal's name missing; a file system without
// hard links has the file moved instead.
bool KeepAs(const QString& from, const QString& to) {
  if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
    CPrivateFiles::Restrict(to);
    return true;
  }
  return QFile::rename(from, to);
}

}  // namespace

void RemoveWithCompanions(const QString& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + suffix);
}

QString ReadOnlyUri(const QString& path, bool immutable) {
  const QString url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
  return url + (immutable ? "?immutable=1" : "?mode=ro");
}

bool OpenForReading(QSqlDatabase& db, const QString& path, QString* error) {
  db.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
  QString reason;
  for (const bool immutable : {false, true}) {
    db.setDatabaseName(ReadOnlyUri(path, immutable));
    // A read-only medium lets the file open and fails at the first read, where the WAL's index would be made.
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec("SELECT count(*) FROM sqlite_master")) return true;
      reason = q.lastError().text();
      if (IsCorruption(q.lastError())) break;
      db.close();
    } else {
      reason = db.lastError().text();
    }
    // With a WAL of changes not yet in the file, immutable would show the file without them.
    if (QFileInfo(path + "-wal").size() > 0) break;
  }
  if (error) *error = reason;
  return db.isOpen();
}

std::optional<QString> Damage(const QString& path) {
  CCallConnection connection("talvero-check");
  QSqlDatabase db = connection.Make();
  QString error;
  if (!OpenForReading(db, path, &error)) return error.isEmpty() ? QStringLiteral("nie można odczytać pliku") : error;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.exec("PRAGMA quick_check")) return q.lastError().text();
  QStringList problems;
  while (q.next()) {
    const QString line = q.value(0).toString();
    if (line == "ok" || line.startsWith("*** in database")) continue;
    problems.append(line);
  }
  if (q.lastError().isValid()) problems.append(q.lastError().text());
  if (problems.isEmpty()) return std::nullopt;
  const qsizetype all = problems.size();
  if (all > kProblemsShown) {
    problems = problems.mid(0, kProblemsShown);
    problems.append(QStringLiteral("i %1 innych").arg(all - kProblemsShown));
  }
  return problems.join("; ");
}

CRepair Repair(const QString& path) {
  CRepair result;
  if (!QFileInfo(path).isFile()) {
    result.error = "Nie ma pliku " + path;
    return result;
  }
  const QString fresh = path + ".naprawa";
  RemoveWithCompanions(fresh);  // what an earlier attempt left; never the journal itself
  {
    // The current schema, made by the journal's own steps.
    CSqliteJournal journal(fresh);
    if (!journal.Open()) {
      result.error = "Nie można utworzyć nowej bazy " + fresh + ": " + journal.LastError();
      RemoveWithCompanions(fresh);
      return result;
    }
  }
  QFile::remove(fresh + ".recovery.jsonl");
  {
    CCallConnection source("talvero-check");
    QSqlDatabase from = source.Make();
    QString failure;
    bool ok = OpenForReading(from, path, &failure);
    if (ok) {
      QSqlQuery version(from);
      if (version.exec("PRAGMA user_version") && version.next() && version.value(0).toInt() > JournalSchemaVersion()) {
        ok = false;
        failure = "baza pochodzi z nowszej wersji programu; napraw ją tą wersją";
      }
    }
    CCallConnection connection("talvero-check");
    QSqlDatabase db = connection.Make();
    db.setDatabaseName(fresh);
    if (ok && !db.open()) {
      ok = false;
      failure = db.lastError().text();
    }
    QSqlQuery q(db);
    // A row whose patient is lost must still come across.
    if (ok) ok = q.exec("PRAGMA foreign_keys = OFF");
    QStringList tables;
    if (ok) {
      QSqlQuery list(db);
      ok = list.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid");
      while (list.next()) tables.append(list.value(0).toString());
    }
    if (ok) ok = db.transaction();
    for (const QString& table : tables) {
      if (!ok) break;
      QString error;
      const std::optional<CTableCopy> copy = CopyTable(from, db, table, error);
      if (!copy) {
        ok = false;
        failure = QStringLiteral("tabela %1: %2").arg(table, error);
        break;
      }
      result.damagedAreas += copy->damagedAreas;
    }
    // Trainings and settings whose patient's row is lost keep a patient of that number, named so.
    if (ok) {
      const int before = Count(db, "SELECT count(*) FROM patients");
      QSqlQuery orphans(db);
      orphans.prepare(
          "INSERT INTO patients (id, name, note) SELECT id, ? || id, ? FROM ("
          " SELECT patient_id AS id FROM trainings UNION SELECT patient_id FROM patient_settings)"
          " WHERE id NOT IN (SELECT id FROM patients)");
      orphans.addBindValue(QStringLiteral("Pacjent nr "));
      orphans.addBindValue(QStringLiteral("Dane pacjenta nie dały się odczytać przy naprawie bazy; jego treningi tak."));
      ok = orphans.exec();
      if (!ok) failure = orphans.lastError().text();
      result.unnamedPatients = Count(db, "SELECT count(*) FROM patients") - before;
    }
    if (ok && !db.commit()) {
      ok = false;
      failure = db.lastError().text();
    }
    if (!ok) db.rollback();
    if (ok) {
      ok = q.exec("PRAGMA integrity_check") && q.next() && q.value(0).toString() == "ok";
      if (!ok) failure = "nowa baza nie przeszła sprawdzenia";
    }
    if (ok) {
      result.patients = Count(db, "SELECT count(*) FROM patients") - result.unnamedPatients;
      result.trainings = Count(db, "SELECT count(*) FROM trainings");
      result.settings = Count(db, "SELECT count(*) FROM patient_settings");
      // An empty journal in its place would hide the patients; the file stays as it is for someone to look at.
      if (result.patients + result.unnamedPatients + result.trainings + result.settings == 0) {
        ok = false;
        failure = "z uszkodzonej bazy nie da się odczytać żadnego pacjenta ani treningu";
      }
    }
    if (!ok) {
      result.error = "Nie udało się przenieść danych do nowej bazy: " + failure;
      db.close();
      from.close();
      RemoveWithCompanions(fresh);
      return result;
    }
  }
  const CSwap swap = PutInPlace(path, fresh, "uszkodzona");
  result.damagedCopy = swap.kept;
  result.error = swap.error;
  result.ok = swap.error.isEmpty();
  return result;
}

CSwap PutInPlace(const QString& path, const QString& fresh, const QString& label) {
  CSwap swap;
  // The old file and its WAL keep all they hold under the dated name; the journal's own WAL must go before the
  // new file takes the name, or SQLite would lay the old changes over it.
  if (QFileInfo::exists(path)) {
    swap.kept = KeptName(path, label);
    for (const char* suffix : {"-wal", "-shm"})
      if (QFileInfo::exists(path + suffix) && !KeepAs(path + suffix, swap.kept + suffix)) {
        swap.error = "Nie można odłożyć pliku " + path + suffix;
        RemoveWithCompanions(fresh);
        return swap;
      }
    if (!KeepAs(path, swap.kept)) {
      swap.error = "Nie można odłożyć dotychczasowej bazy jako " + swap.kept;
      RemoveWithCompanions(fresh);
      return swap;
    }
  }
  for (const char* suffix : {"-wal", "-shm"}) QFile::remove(path + suffix);
  if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
    swap.error = "Nie można postawić nowej bazy na miejscu " + path + "; jest w pliku " + fresh;
    return swap;
  }
  CPrivateFiles::Restrict(path);
  return swap;
}

QString Report(const CRepair& repair) {
  QString text = QStringLiteral("Do nowej bazy przeniesiono: pacjentów %1, treningów %2, ustawień %3.")
                     .arg(repair.patients)
                     .arg(repair.trainings)
                     .arg(repair.settings);
  if (repair.unnamedPatients > 0)
    text += QStringLiteral(" Pacjenci, których dane przepadły, a treningi nie: %1 (na liście jako „Pacjent nr …”).")
                .arg(repair.unnamedPatients);
  return text + "\nUszkodzona baza została zachowana w pliku " + repair.damagedCopy + ".";
}

}  // namespace CJournalCheck
