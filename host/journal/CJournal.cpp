// The results journal: patients, every training's record and each patient's last settings, in SQLite.
#include "CJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>

#include "CRecoveryFile.h"

namespace {

// Step n brings the schema from version n to n + 1; a step is never changed once released.
const QList<QStringList>& MigrationSteps() {
  // The index is the version a step starts from: a new file, at version 0, runs entry 0 and then
  // entry 1. Deleting a patient takes the settings along through ON DELETE CASCADE, whereas
  // trainings have no such rule and their foreign key blocks the deletion.
  static const QList<QStringList> steps = {
      {
          "CREATE TABLE patients ("
          " id INTEGER PRIMARY KEY AUTOINCREMENT,"
          " name TEXT NOT NULL,"
          " note TEXT NOT NULL DEFAULT '')",
          "CREATE TABLE trainings ("
          " id INTEGER PRIMARY KEY AUTOINCREMENT,"
          " patient_id INTEGER NOT NULL REFERENCES patients(id),"
          " module TEXT NOT NULL,"
          " start_time REAL NOT NULL, work_time REAL NOT NULL, pause_time REAL NOT NULL,"
          " host_value1 INTEGER NOT NULL, host_value2 INTEGER NOT NULL,"
          " level_start INTEGER NOT NULL, level_stop INTEGER NOT NULL,"
          " correct INTEGER NOT NULL, incorrect INTEGER NOT NULL, total INTEGER NOT NULL,"
          " time_exp INTEGER NOT NULL, pauses INTEGER NOT NULL, reserved INTEGER NOT NULL,"
          " corrections INTEGER NOT NULL,"
          " score REAL NOT NULL, min_reaction REAL NOT NULL, max_reaction REAL NOT NULL, mean_reaction REAL NOT NULL,"
          " script BLOB NOT NULL, props BLOB NOT NULL,"
          " percent REAL NOT NULL, usr_break INTEGER NOT NULL,"
          // One training is one start of one module for one patient; a record imported twice stays one row.
          " UNIQUE (patient_id, module, start_time, host_value2))",
      },
      {
          "CREATE TABLE patient_settings ("
          " patient_id INTEGER NOT NULL REFERENCES patients(id) ON DELETE CASCADE,"
          " module TEXT NOT NULL,"
          " control TEXT NOT NULL,"
          " value TEXT NOT NULL,"
          " PRIMARY KEY (patient_id, module, control))",
          "CREATE INDEX trainings_by_patient ON trainings (patient_id, start_time)",
      },
  };
  return steps;
}

// RecordFromRow() reads these columns by position, so a change of order here must be made there
// too.
const char* const kTrainingColumns =
    "id, patient_id, module, start_time, work_time, pause_time, host_value1, host_value2, level_start, level_stop,"
    " correct, incorrect, total, time_exp, pauses, reserved, corrections, score, min_reaction, max_reaction,"
    " mean_reaction, script, props, percent, usr_break";

// Each value(c++) takes the next column of kTrainingColumns. A line added, dropped or moved shifts
// every field after it, and QVariant would convert many of the wrong values without an error.
CTrainingRecord RecordFromRow(const QSqlQuery& q) {
  CTrainingRecord r;
  int c = 0;
  r.id = q.value(c++).toLongLong();
  r.patientId = q.value(c++).toLongLong();
  r.module = q.value(c++).toString();
  r.startTime = q.value(c++).toDouble();
  r.workTime = q.value(c++).toDouble();
  r.pauseTime = q.value(c++).toDouble();
  r.hostValue1 = q.value(c++).toInt();
  r.hostValue2 = q.value(c++).toInt();
  r.levelStart = q.value(c++).toInt();
  r.levelStop = q.value(c++).toInt();
  r.correct = q.value(c++).toInt();
  r.incorrect = q.value(c++).toInt();
  r.total = q.value(c++).toInt();
  r.timeExp = q.value(c++).toInt();
  r.pauses = q.value(c++).toInt();
  r.reserved = q.value(c++).toInt();
  r.corrections = q.value(c++).toInt();
  r.score = q.value(c++).toFloat();
  r.minReaction = q.value(c++).toFloat();
  r.maxReaction = q.value(c++).toFloat();
  r.meanReaction = q.value(c++).toFloat();
  r.script = q.value(c++).toByteArray();
  r.props = q.value(c++).toByteArray();
  r.percent = q.value(c++).toDouble();
  r.usrBreak = q.value(c++).toBool();
  return r;
}

// Qt keeps connections in one registry for the whole process, where a second use of a name
// replaces the first connection. The atomic counter gives each journal its own name, starting with
// talvero-journal-1, even when journals are created on several threads.
QString NewConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("talvero-journal-%1").arg(++counter);
}

}  // namespace

CJournal::CJournal(QString databasePath, int busyTimeoutMs)
    : databasePath_(std::move(databasePath)), connectionName_(NewConnectionName()), busyTimeoutMs_(busyTimeoutMs) {}

// removeDatabase() wants no QSqlDatabase copy of the connection left in use, so the one that
// closes it is a temporary, gone by the end of its statement. The false keeps Qt from opening the
// database just to close it.
CJournal::~CJournal() {
  if (QSqlDatabase::contains(connectionName_)) {
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
  }
}

// Always returns false, so that a bool method can record the reason and leave in one statement.
bool CJournal::Fail(const QString& what, const QString& detail) {
  lastError_ = detail.isEmpty() ? what : what + ": " + detail;
  return false;
}

// May be called again after a failure. open_ is cleared first and set only once the schema is
// current, so the other methods never work on a half-prepared database. The folder is created here
// because SQLite creates a missing file but not its folder.
bool CJournal::Open() {
  open_ = false;
  if (!QDir().mkpath(QFileInfo(databasePath_).absolutePath()))
    return Fail("Nie można utworzyć folderu " + QFileInfo(databasePath_).absolutePath(), QString());
  // On a repeated call the connection is already registered and is reused; adding the same name
  // again would replace it with a warning.
  QSqlDatabase db = QSqlDatabase::contains(connectionName_) ? QSqlDatabase::database(connectionName_, false)
                                                            : QSqlDatabase::addDatabase("QSQLITE", connectionName_);
  db.setDatabaseName(databasePath_);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_));
  if (!db.open()) return Fail("Nie można otworzyć bazy " + databasePath_, db.lastError().text());
  if (!Configure() || !Migrate()) {
    db.close();
    return false;
  }
  // Must be set before ImportRecovery(), which inserts nothing while open_ is false. Records that
  // cannot be imported do not make Open() fail; lastImport_ holds the counts.
  open_ = true;
  lastImport_ = ImportRecovery();
  return true;
}

bool CJournal::Configure() {
  QSqlQuery q(QSqlDatabase::database(connectionName_));
  if (!q.exec("PRAGMA foreign_keys = ON")) return Fail("Nie można włączyć kluczy obcych", q.lastError().text());
  // SQLite answers with the mode now in force instead of an error, so the reply has to be read: an
  // in-memory database would answer memory. compare() gives 0 for equal text, hence any other
  // result means WAL was not accepted.
  if (!q.exec("PRAGMA journal_mode = WAL") || !q.next() || q.value(0).toString().compare("wal", Qt::CaseInsensitive))
    return Fail("Baza " + databasePath_ + " nie przyjmuje dziennika WAL", q.lastError().text());
  return true;
}

// Reads the version from the file and runs only the steps still needed; at kSchemaVersion the loop
// does not run at all. A higher version is refused before any step, since this code does not know
// that schema.
bool CJournal::Migrate() {
  QSqlDatabase db = QSqlDatabase::database(connectionName_);
  QSqlQuery q(db);
  if (!q.exec("PRAGMA user_version") || !q.next())
    return Fail("Nie można odczytać bazy " + databasePath_, q.lastError().text());
  const int version = q.value(0).toInt();
  if (version > kSchemaVersion)
    return Fail("Baza " + databasePath_ + " pochodzi z nowszej wersji programu (schemat " + QString::number(version) +
                    "); zainstaluj nowszą wersję Talvero",
                QString());
  // Each step has its own transaction, which includes the new version number. If the second of two
  // steps fails, the file stays at the version the first one reached, and the next Open() goes on
  // from there. kSchemaVersion must not exceed the number of entries in MigrationSteps().
  for (int step = version; step < kSchemaVersion; ++step) {
    if (!db.transaction()) return Fail("Nie można zmienić bazy " + databasePath_, db.lastError().text());
    QSqlQuery s(db);
    bool ok = true;
    // Once a statement fails, ok && skips the rest, so s still holds the error of the one that
    // failed.
    for (const QString& statement : MigrationSteps()[step]) ok = ok && s.exec(statement);
    // user_version cannot be bound; the number is our own constant.
    ok = ok && s.exec(QStringLiteral("PRAGMA user_version = %1").arg(step + 1));
    if (!ok || !db.commit()) {
      const QString detail = s.lastError().text();
      db.rollback();
      return Fail("Nie można uaktualnić bazy " + databasePath_, detail);
    }
  }
  return true;
}

std::optional<qint64> CJournal::AddPatient(const QString& name, const QString& note) {
  if (!open_) return std::nullopt;
  QSqlQuery q(QSqlDatabase::database(connectionName_));
  q.prepare("INSERT INTO patients (name, note) VALUES (?, ?)");
  q.addBindValue(name);
  q.addBindValue(note);
  if (!q.exec()) {
    Fail("Nie można zapisać pacjenta", q.lastError().text());
    return std::nullopt;
  }
  return q.lastInsertId().toLongLong();
}

// False also when no row has this id, where the statement itself succeeds with 0 rows. SQLite
// counts matched rows, so saving unchanged values still gives 1 and true.
bool CJournal::UpdatePatient(const CPatient& patient) {
  if (!open_) return false;
  QSqlQuery q(QSqlDatabase::database(connectionName_));
  q.prepare("UPDATE patients SET name = ?, note = ? WHERE id = ?");
  q.addBindValue(patient.name);
  q.addBindValue(patient.note);
  q.addBindValue(patient.id);
  if (!q.exec()) return Fail("Nie można zapisać pacjenta", q.lastError().text());
  return q.numRowsAffected() == 1;
}

// The id as second key gives patients with the same name a fixed order. The list is also empty
// when the journal is closed or the query fails.
QList<CPatient> CJournal::Patients() const {
  QList<CPatient> patients;
  if (!open_) return patients;
  QSqlQuery q(QSqlDatabase::database(connectionName_));
  q.setForwardOnly(true);
  if (!q.exec("SELECT id, name, note FROM patients ORDER BY name COLLATE NOCASE, id")) return patients;
  while (q.next()) patients.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
  return patients;
}

// Returns true for a training already stored: ON CONFLICT DO NOTHING skips a row with the same
// patient, module, start time and host_value2 without an error. A patient_id that does not exist
// still fails on the foreign key. r.id is not written, as SQLite assigns its own.
bool CJournal::Insert(const CTrainingRecord& r) {
  QSqlDatabase db = QSqlDatabase::database(connectionName_);
  if (!db.transaction()) return Fail("Baza jest zajęta lub niedostępna", db.lastError().text());
  QSqlQuery q(db);
  q.prepare(
      "INSERT INTO trainings (patient_id, module, start_time, work_time, pause_time, host_value1, host_value2,"
      " level_start, level_stop, correct, incorrect, total, time_exp, pauses, reserved, corrections, score,"
      " min_reaction, max_reaction, mean_reaction, script, props, percent, usr_break)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
      " ON CONFLICT DO NOTHING");
  // The values are bound by position and must follow the column list above. Qt binds a null
  // QByteArray as SQL NULL, which the NOT NULL columns script and props refuse, so an empty one
  // takes its place.
  for (const QVariant& value : {QVariant(r.patientId),
                                QVariant(r.module),
                                QVariant(r.startTime),
                                QVariant(r.workTime),
                                QVariant(r.pauseTime),
                                QVariant(r.hostValue1),
                                QVariant(r.hostValue2),
                                QVariant(r.levelStart),
                                QVariant(r.levelStop),
                                QVariant(r.correct),
                                QVariant(r.incorrect),
                                QVariant(r.total),
                                QVariant(r.timeExp),
                                QVariant(r.pauses),
                                QVariant(r.reserved),
                                QVariant(r.corrections),
                                QVariant(double(r.score)),
                                QVariant(double(r.minReaction)),
                                QVariant(double(r.maxReaction)),
                                QVariant(double(r.meanReaction)),
                                QVariant(r.script.isNull() ? QByteArray("") : r.script),
                                QVariant(r.props.isNull() ? QByteArray("") : r.props),
                                QVariant(r.percent),
                                QVariant(int(r.usrBreak))})
    q.addBindValue(value);
  if (!q.exec() || !db.commit()) {
    // Read before rollback(), which may change the connection's last error. If the statement
    // succeeded and only the commit failed, the reason is in db and not in q.
    const QString detail = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
    db.rollback();
    return Fail("Nie można zapisać wyniku w bazie " + databasePath_, detail);
  }
  return true;
}

// Tries the database first and falls back to the recovery file when the journal is closed or the
// insert fails. Lost means that the file could not take the record either; one kept there is tried
// again at the next Open().
CJournal::CStoreOutcome CJournal::Store(const CTrainingRecord& record) {
  if (open_ && Insert(record)) return CStoreOutcome::Stored;
  // A reason left by a failed Open() says more than this general one, so it is not overwritten.
  if (!open_ && lastError_.isEmpty()) lastError_ = "Baza " + databasePath_ + " nie jest otwarta";
  return CRecoveryFile::Append(RecoveryPath(), record) ? CStoreOutcome::KeptInRecovery : CStoreOutcome::Lost;
}

// Needs no open database. Lines that could not be read as a record belong to no patient and are
// left out.
QList<CTrainingRecord> CJournal::WaitingRecords(qint64 patientId) const {
  QList<CTrainingRecord> waiting;
  for (const CRecoveryFile::CLine& line : CRecoveryFile::ReadLines(RecoveryPath()))
    if (line.record && line.record->patientId == patientId) waiting.append(*line.record);
  return waiting;
}

// Joins the stored trainings with those still waiting in the recovery file, so a result the
// database did not take still shows. With the journal closed only the waiting ones are returned.
QList<CTrainingRecord> CJournal::Trainings(qint64 patientId) const {
  QList<CTrainingRecord> records;
  if (open_) {
    QSqlQuery q(QSqlDatabase::database(connectionName_));
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT %1 FROM trainings WHERE patient_id = ? ORDER BY start_time, id").arg(kTrainingColumns));
    q.addBindValue(patientId);
    if (q.exec())
      while (q.next()) records.append(RecordFromRow(q));
  }
  const QList<CTrainingRecord> waiting = WaitingRecords(patientId);
  if (!waiting.isEmpty()) {
    records += waiting;
    // The waiting records were appended at the end and have to be moved into place: stored starts
    // 10 and 30 with a waiting 20 become 10, 20, 30. The stable sort keeps the id order of equal
    // starts and puts stored records before waiting ones.
    std::stable_sort(records.begin(), records.end(),
                     [](const CTrainingRecord& a, const CTrainingRecord& b) { return a.startTime < b.startTime; });
  }
  return records;
}

// Goes through Trainings() so that numbers waiting in the recovery file count too. Gaps are not
// filled: 3 and 7 give 8, and a patient without trainings gets 1.
qint32 CJournal::NextTrainingNumber(qint64 patientId) const {
  qint32 highest = 0;
  for (const CTrainingRecord& record : Trainings(patientId)) highest = std::max(highest, record.hostValue2);
  return highest + 1;
}

// No value means that nothing is saved, that the journal is closed or that the query failed, so
// saving an empty set reads back as no settings.
std::optional<CPanelValues> CJournal::LoadSettings(qint64 patientId, const QString& module) const {
  if (!open_) return std::nullopt;
  QSqlQuery q(QSqlDatabase::database(connectionName_));
  q.setForwardOnly(true);
  q.prepare("SELECT control, value FROM patient_settings WHERE patient_id = ? AND module = ?");
  q.addBindValue(patientId);
  q.addBindValue(module);
  if (!q.exec()) return std::nullopt;
  CPanelValues values;
  while (q.next()) values.insert(q.value(0).toString(), q.value(1).toString());
  if (values.isEmpty()) return std::nullopt;
  return values;
}

// Replaces the whole set for this patient and module: a control missing from values loses its
// saved value. Delete and inserts share one transaction, so a failure brings the old set back.
bool CJournal::SaveSettings(qint64 patientId, const QString& module, const CPanelValues& values) {
  if (!open_) return Fail("Baza " + databasePath_ + " nie jest otwarta", QString());
  QSqlDatabase db = QSqlDatabase::database(connectionName_);
  if (!db.transaction()) return Fail("Baza jest zajęta lub niedostępna", db.lastError().text());
  QSqlQuery clear(db);
  clear.prepare("DELETE FROM patient_settings WHERE patient_id = ? AND module = ?");
  clear.addBindValue(patientId);
  clear.addBindValue(module);
  QSqlQuery insert(db);
  insert.prepare("INSERT INTO patient_settings (patient_id, module, control, value) VALUES (?, ?, ?, ?)");
  QString detail;
  bool ok = clear.exec();
  if (!ok) detail = clear.lastError().text();
  // ok in the condition skips the inserts when the delete failed and stops at the first insert
  // that fails, which leaves detail with that first reason. The statement is prepared once and
  // bound anew for each control.
  for (auto it = values.constBegin(); ok && it != values.constEnd(); ++it) {
    insert.bindValue(0, patientId);
    insert.bindValue(1, module);
    insert.bindValue(2, it.key());
    insert.bindValue(3, it.value());
    ok = insert.exec();
    if (!ok) detail = insert.lastError().text();
  }
  if (ok && !db.commit()) {
    ok = false;
    detail = db.lastError().text();
  }
  if (!ok) {
    db.rollback();
    return Fail("Nie można zapisać ustawień pacjenta w bazie " + databasePath_, detail);
  }
  return true;
}

// Tries every line of the recovery file and keeps those that did not get in. Of five lines with
// one unreadable and one refused, three are imported and two written back. Unreadable text is kept
// as it was, so nothing is dropped for being damaged.
CRecoveryImport CJournal::ImportRecovery() {
  CRecoveryImport result;
  const QList<CRecoveryFile::CLine> lines = CRecoveryFile::ReadLines(RecoveryPath());
  if (lines.isEmpty()) return result;
  QList<QByteArray> kept;
  for (const CRecoveryFile::CLine& line : lines) {
    if (!line.record) {
      ++result.unreadable;
      kept.append(line.text);
    } else if (open_ && Insert(*line.record)) {
      ++result.imported;
    } else {
      ++result.waiting;
      kept.append(line.text);
    }
  }
  // Comes after the inserts, each already committed, so a crash in between leaves a line in the
  // file too many rather than a record too few. Insert() lets a repeat of a stored training pass
  // without a second row. A failed rewrite is noted in lastError_, and the counts are still
  // returned.
  if (!CRecoveryFile::Rewrite(RecoveryPath(), kept)) Fail("Nie można uaktualnić pliku " + RecoveryPath(), QString());
  return result;
}
