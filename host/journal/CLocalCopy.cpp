// This computer's copy of what it needs to train from a journal on a server: patients, settings, recent trainings.
#include "CLocalCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

#include "CPrivateFiles.h"
#include "CRecoveryFile.h"

namespace {

// The copy is only ever rebuilt from the server, so a file of another version is emptied, never migrated.
constexpr int kVersion = 1;

// Each statement has IF NOT EXISTS, so CreateTables can run them over a current file without
// touching its rows. The CHECK in the last table holds it to one row, which INSERT OR REPLACE
// overwrites.
const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS patients (id INTEGER PRIMARY KEY, name TEXT NOT NULL, note TEXT NOT NULL,"
    " archived INTEGER NOT NULL, material TEXT NOT NULL)",
    // panel: the controls and their values as a JSON object; {} when the server held none.
    "CREATE TABLE IF NOT EXISTS settings (patient_id INTEGER NOT NULL, module TEXT NOT NULL, panel TEXT NOT NULL,"
    " PRIMARY KEY (patient_id, module))",
    // record: the training as the outbox writes it; its journal row and note beside it.
    "CREATE TABLE IF NOT EXISTS trainings (patient_id INTEGER NOT NULL, id INTEGER NOT NULL,"
    " start_time REAL NOT NULL, number INTEGER NOT NULL, note TEXT NOT NULL, record TEXT NOT NULL,"
    " PRIMARY KEY (patient_id, id))",
    "CREATE TABLE IF NOT EXISTS numbers (patient_id INTEGER PRIMARY KEY, next INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS refreshed (one INTEGER PRIMARY KEY CHECK (one = 1), at TEXT NOT NULL)",
};

// Qt keeps connections in one process-wide registry by name, and adding a name again replaces the
// earlier connection. The counter gives each object its own, and it is atomic because objects may
// be made on different threads.
QString NewConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("talvero-local-copy-%1").arg(++counter);
}

// Values are bound in order to the ? marks. False covers both a statement that cannot be prepared
// and one that fails when run.
bool Exec(QSqlDatabase db, const QString& statement, const QVariantList& values = {}) {
  QSqlQuery q(db);
  if (!q.prepare(statement)) return false;
  for (const QVariant& value : values) q.addBindValue(value);
  return q.exec();
}

// Runs the writes in one transaction; a copy that cannot be written stays as it was.
template <class F>
bool InTransaction(QSqlDatabase db, F&& writes) {
  if (!db.transaction()) return false;
  // A failed commit falls through to the rollback as well, so the connection is not left inside an
  // open transaction.
  if (writes() && db.commit()) return true;
  db.rollback();
  return false;
}

}  // namespace

// Touches no file and registers no connection; that waits for the first call that goes through
// Ready().
CLocalCopy::CLocalCopy(QString path, bool writes)
    : path_(std::move(path)), writes_(writes), connection_(NewConnectionName()) {}

CLocalCopy::~CLocalCopy() {
  if (!QSqlDatabase::contains(connection_)) return;
  // The second argument keeps Qt from opening the connection just to close it. The handle is a
  // temporary that ends with this statement, because removeDatabase() expects no handle to be in
  // use any more.
  QSqlDatabase::database(connection_, false).close();
  QSqlDatabase::removeDatabase(connection_);
}

// "a.recovery.jsonl" gives "a.copy.sqlite"; a path with another ending keeps it, so "a.txt" gives
// "a.txt.copy.sqlite".
QString CLocalCopy::PathBeside(const QString& recoveryPath) {
  QString base = recoveryPath;
  if (base.endsWith(".recovery.jsonl")) base.chop(int(qstrlen(".recovery.jsonl")));
  return base + ".copy.sqlite";
}

bool CLocalCopy::CreateTables() const {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QSqlQuery q(db);
  // With WAL a reader goes on reading while the writer commits. NORMAL may lose the latest commits
  // in a power cut but keeps the file consistent, which is enough for data that can be fetched
  // again.
  if (!q.exec("PRAGMA journal_mode = WAL") || !q.exec("PRAGMA synchronous = NORMAL")) return false;
  if (!q.exec("PRAGMA user_version") || !q.next()) return false;
  const int version = q.value(0).toInt();
  // Ends the read first: SQLite can refuse to drop a table while a statement is still active on
  // the same connection.
  q.finish();
  // Version 0 is a new file, or one whose making stopped before the end; the CREATE statements
  // complete it. The number is written last, so a reader accepts the file only once its tables are
  // there, and a rebuild that was cut short starts over at the next opening.
  if (version != 0 && version != kVersion)
    for (const char* table : {"patients", "settings", "trainings", "numbers", "refreshed"})
      if (!Exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)))) return false;
  for (const char* statement : kTables)
    if (!Exec(db, QLatin1String(statement))) return false;
  // A PRAGMA takes no bound values; the number is the program's own.
  return Exec(db, QStringLiteral("PRAGMA user_version = %1").arg(kVersion));
}

// Const because the reading methods open the file too, hence the mutable flags. Only OpenToWrite
// sets failed_, so a writer that failed stays off for the life of the object, while a reader tries
// again at each call until the file is usable.
bool CLocalCopy::Ready() const {
  if (opened_) return true;
  if (failed_) return false;
  opened_ = writes_ ? OpenToWrite() : OpenToRead();
  return opened_;
}

bool CLocalCopy::OpenToWrite() const {
  // Set before anything is tried, so each early return counts as a failure; only success clears
  // it.
  failed_ = true;
  if (!QSqlDatabase::isDriverAvailable("QSQLITE")) return false;
  if (!CPrivateFiles::MakeFolder(QFileInfo(path_).absolutePath())) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Made 0600 before SQLite makes it, so its WAL and shared-memory files take that mode too.
    CPrivateFiles::CreateFile(path_);
    // The second attempt finds the connection already registered by the first and uses it again.
    QSqlDatabase db = QSqlDatabase::contains(connection_) ? QSqlDatabase::database(connection_, false)
                                                          : QSqlDatabase::addDatabase("QSQLITE", connection_);
    db.setDatabaseName(path_);
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=2000");
    // SQLite can open a file that is no database without complaint, as it reads the content only
    // with the first statement. CreateTables() is therefore part of the test.
    if (db.open() && CreateTables()) {
      failed_ = false;
      return true;
    }
    // Closed before the files are removed, so that the next attempt does not go on with the
    // deleted ones.
    db.close();
    // A file that SQLite cannot use (damaged, not a database) is only a copy: it is made again from the server.
    if (attempt == 0)
      for (const QString& file : {path_, path_ + "-wal", path_ + "-shm"}) QFile::remove(file);
  }
  return false;
}

bool CLocalCopy::OpenToRead() const {
  // Nothing is made here: a window whose server never answered leaves no empty file, and one of another version
  // is read once its writer has made it over.
  if (!QFileInfo::exists(path_) || !QSqlDatabase::isDriverAvailable("QSQLITE")) return false;
  QSqlDatabase db = QSqlDatabase::contains(connection_) ? QSqlDatabase::database(connection_, false)
                                                        : QSqlDatabase::addDatabase("QSQLITE", connection_);
  db.setDatabaseName(path_);
  db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=200");
  if (!db.open()) return false;
  QSqlQuery q(db);
  // The version must match exactly; 0, a file whose tables are still being made, is refused too.
  if (q.exec("PRAGMA user_version") && q.next() && q.value(0).toInt() == kVersion) return true;
  q.finish();
  // Only the file is closed. The connection stays registered, and the next call of Ready() opens
  // it again.
  db.close();
  return false;
}

// Replaces the whole list, so an empty one clears patients, settings, trainings and numbers alike.
// False means the copy cannot be used or kept its former content.
bool CLocalCopy::SavePatients(const QList<CPatient>& all) {
  if (!Ready()) return false;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return InTransaction(db, [&] {
    if (!Exec(db, "DELETE FROM patients")) return false;
    // A null QString is bound as SQL NULL, which the NOT NULL columns refuse, so a null note or
    // material becomes an empty string.
    for (const CPatient& p : all)
      if (!Exec(db, "INSERT INTO patients (id, name, note, archived, material) VALUES (?, ?, ?, ?, ?)",
                {p.id, p.name, QString(p.note.isNull() ? "" : p.note), int(p.archived),
                 QString(p.material.isNull() ? "" : p.material)}))
        return false;
    // A patient deleted on the server leaves no settings or results behind on this computer.
    for (const char* table : {"settings", "trainings", "numbers"})
      if (!Exec(db, QStringLiteral("DELETE FROM %1 WHERE patient_id NOT IN (SELECT id FROM patients)")
                        .arg(QLatin1String(table))))
        return false;
    // Written in the same transaction, so the time moves on only together with the list it
    // describes.
    return Exec(db, "INSERT OR REPLACE INTO refreshed (one, at) VALUES (1, ?)",
                {QDateTime::currentDateTime().toString(Qt::ISODate)});
  });
}

// The rows go from all four tables or from none. The refresh time stays, since the list as a whole
// was not copied again.
void CLocalCopy::ForgetPatient(qint64 patientId) {
  if (!Ready()) return;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  InTransaction(db, [&] {
    for (const char* table : {"settings", "trainings", "numbers"})
      if (!Exec(db, QStringLiteral("DELETE FROM %1 WHERE patient_id = ?").arg(QLatin1String(table)), {patientId}))
        return false;
    return Exec(db, "DELETE FROM patients WHERE id = ?", {patientId});
  });
}

void CLocalCopy::SaveSettings(qint64 patientId, const QString& module, const std::optional<CPanelValues>& values) {
  if (!Ready()) return;
  // No values and empty values are both stored as {}, so Settings() later returns an empty set for
  // them. A missing row is what tells it that nothing is known.
  QJsonObject panel;
  if (values)
    for (auto it = values->constBegin(); it != values->constEnd(); ++it) panel.insert(it.key(), it.value());
  Exec(QSqlDatabase::database(connection_, false),
       "INSERT OR REPLACE INTO settings (patient_id, module, panel) VALUES (?, ?, ?)",
       {patientId, module, QString::fromUtf8(QJsonDocument(panel).toJson(QJsonDocument::Compact))});
}

// Compares what is held with what is given and writes the difference. With 1 and 2 held, and 2
// with a new note and 3 given, it writes 2 and 3 and deletes 1.
void CLocalCopy::SaveTrainings(qint64 patientId, const QList<CTrainingRecord>& trainings) {
  if (!Ready()) return;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  // A stored training changes only by its note, so only new ones and changed notes are written.
  QHash<qint64, QString> held;
  {
    // The block ends this query before the transaction begins, so no read is left open during the
    // writes.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare("SELECT id, note FROM trainings WHERE patient_id = ?");
    q.addBindValue(patientId);
    // Without the held rows the difference is unknown: old trainings would not be found for
    // deletion, so nothing is written.
    if (!q.exec()) return;
    while (q.next()) held.insert(q.value(0).toLongLong(), q.value(1).toString());
  }
  QList<CTrainingRecord> kept;
  for (const CTrainingRecord& record : trainings)
    if (record.id != 0) kept.append(record);  // one still in the outbox waits there, not here
  // Relies on the list being oldest first: of 130 trainings mid(30) drops the first 30 and keeps
  // the last 100.
  if (kept.size() > kKeptTrainings) kept = kept.mid(kept.size() - kKeptTrainings);
  InTransaction(db, [&] {
    QSet<qint64> ids;
    for (const CTrainingRecord& record : kept) {
      // Noted before the unchanged ones are skipped; otherwise the loop below would delete them.
      ids.insert(record.id);
      const QString note = record.note.isNull() ? QString("") : record.note;
      const auto at = held.constFind(record.id);
      if (at != held.constEnd() && *at == note) continue;
      if (!Exec(db,
                "INSERT OR REPLACE INTO trainings (patient_id, id, start_time, number, note, record)"
                " VALUES (?, ?, ?, ?, ?, ?)",
                {patientId, record.id, record.startTime, record.hostValue2, note,
                 QString::fromUtf8(CRecoveryFile::EncodeLine(record))}))
        return false;
    }
    // Removes rows that are no longer among the kept ones, whether pushed out by newer trainings
    // or absent from the list given.
    for (auto it = held.constBegin(); it != held.constEnd(); ++it)
      if (!ids.contains(it.key()) &&
          !Exec(db, "DELETE FROM trainings WHERE patient_id = ? AND id = ?", {patientId, it.key()}))
        return false;
    return true;
  });
}

// Overwrites the number held, even with a smaller one; NextNumber() makes up for that from the
// kept trainings.
void CLocalCopy::SaveNextNumber(qint64 patientId, qint32 next) {
  if (!Ready()) return;
  Exec(QSqlDatabase::database(connection_, false), "INSERT OR REPLACE INTO numbers (patient_id, next) VALUES (?, ?)",
       {patientId, next});
}

// Reads the row SavePatients() writes; a time that cannot be parsed counts as none.
std::optional<QDateTime> CLocalCopy::Refreshed() const {
  if (!Ready()) return std::nullopt;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (!q.exec("SELECT at FROM refreshed WHERE one = 1") || !q.next()) return std::nullopt;
  const QDateTime at = QDateTime::fromString(q.value(0).toString(), Qt::ISODate);
  return at.isValid() ? std::optional(at) : std::nullopt;
}

QList<CPatient> CLocalCopy::Patients() const {
  QList<CPatient> patients;
  if (!Ready()) return patients;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.setForwardOnly(true);
  // SQLite's built-in lower() folds ASCII letters only; the id settles the order of equal names.
  if (!q.exec("SELECT id, name, note, archived, material FROM patients ORDER BY lower(name), id")) return patients;
  while (q.next())
    patients.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toBool(),
                     q.value(4).toString()});
  return patients;
}

std::optional<CPanelValues> CLocalCopy::Settings(qint64 patientId, const QString& module) const {
  if (!Ready()) return std::nullopt;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.prepare("SELECT panel FROM settings WHERE patient_id = ? AND module = ?");
  q.addBindValue(patientId);
  q.addBindValue(module);
  if (!q.exec() || !q.next()) return std::nullopt;
  const QJsonDocument panel = QJsonDocument::fromJson(q.value(0).toString().toUtf8());
  // Text that is not a JSON object is treated like a missing row, not like empty settings.
  if (!panel.isObject()) return std::nullopt;
  CPanelValues values;
  const QJsonObject controls = panel.object();
  for (auto it = controls.constBegin(); it != controls.constEnd(); ++it) values.insert(it.key(), it->toString());
  return values;
}

QList<CTrainingRecord> CLocalCopy::Trainings(qint64 patientId) const {
  QList<CTrainingRecord> trainings;
  if (!Ready()) return trainings;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.setForwardOnly(true);
  q.prepare("SELECT id, note, record FROM trainings WHERE patient_id = ? ORDER BY start_time, id");
  q.addBindValue(patientId);
  if (!q.exec()) return trainings;
  while (q.next()) {
    std::optional<CTrainingRecord> record = CRecoveryFile::DecodeLine(q.value(2).toString().toUtf8());
    // A record that cannot be decoded is left out and the others are still returned.
    if (!record) continue;
    // Id and note come from their columns and replace whatever the decoded line holds; the note
    // column is also the one SaveTrainings() compares.
    record->id = q.value(0).toLongLong();
    record->note = q.value(1).toString();
    trainings.append(*record);
  }
  return trainings;
}

qint32 CLocalCopy::NextNumber(qint64 patientId) const {
  if (!Ready()) return 0;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  // With two arguments MAX yields NULL if either is NULL, hence each COALESCE. A saved 12 and a
  // highest kept number of 14 give MAX(12, 15) = 15; a saved 20 gives 20; with neither it is 0.
  q.prepare(
      "SELECT MAX(COALESCE((SELECT next FROM numbers WHERE patient_id = ?), 0),"
      " COALESCE((SELECT MAX(number) + 1 FROM trainings WHERE patient_id = ?), 0))");
  // Bound twice, once for each ? in the two subqueries.
  q.addBindValue(patientId);
  q.addBindValue(patientId);
  if (!q.exec() || !q.next()) return 0;
  return q.value(0).toInt();
}
