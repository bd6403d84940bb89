// The journal in an SQL database through Qt SQL: the same statements for every dialect, the differences asked of it.
#include "CSqlJournal.h"

#include <sys/socket.h>

#include <QCollator>
#include <QHash>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <limits>

#include "CJournalMigrations.h"

namespace {

// Keeps patients, trainings and panel settings in SQL tables, with a local recovery file taking
// the trainings the database could not. Open connects, configures and migrates under the dialect's
// schema lock, then sends the waiting records; the other methods look at open_ first and fetch the
// connection by its name. Store tries Insert and then the file, and the training reads merge table
// rows with WaitingRecords, so a record shows up wherever it is kept. Failed writes go through
// Fail, which leaves the reason in lastError_.
const QDate kDayZero(1899, 12, 30);

const char* const kTrainingColumns =
    "id, patient_id, module, start_time, work_time, pause_time, host_value1, host_value2, level_start, level_stop,"
    " correct, incorrect, total, time_exp, pauses, reserved, corrections, score, min_reaction, max_reaction,"
    " mean_reaction, script, props, percent, usr_break, note, record_key, material, material_checksum, tasks_kept";

const char* const kTaskColumns =
    "training_id, number, level, set_number, word1, word2, word3, name1, name2, name3, name4, right_index,"
    " first_answer, last_answer, corrections, outcome, counted, reaction, pauses, late";

QByteArray NotNullBytes(const QByteArray& bytes) { return bytes.isNull() ? QByteArray("") : bytes; }

// The task's columns from `first` on, as kTaskColumns names them.
CTrainingTask TaskFromRow(const QSqlQuery& q, int first = 0) {
  CTrainingTask t;
  int c = first + 1;  // after the training's id
  t.number = q.value(c++).toInt();
  t.level = q.value(c++).toInt();
  t.setNumber = q.value(c++).toInt();
  for (QByteArray& word : t.words) word = NotNullBytes(q.value(c++).toByteArray());
  for (QByteArray& name : t.names) name = NotNullBytes(q.value(c++).toByteArray());
  t.rightIndex = q.value(c++).toInt();
  t.firstAnswer = q.value(c++).toInt();
  t.lastAnswer = q.value(c++).toInt();
  t.corrections = q.value(c++).toInt();
  t.outcome = q.value(c++).toInt();
  t.counted = q.value(c++).toBool();
  t.reaction = q.value(c++).toFloat();
  t.pauses = q.value(c++).toInt();
  t.late = q.value(c++).toBool();
  return t;
}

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
  r.note = q.value(c++).toString();
  r.key = q.value(c++).toString();
  r.material = q.value(c++).toString();
  r.materialChecksum = q.value(c++).toString();
  if (q.value(c++).toBool()) r.tasks = QList<CTrainingTask>{};
  return r;
}

// The columns of a list given with the table's name in front of each, for a query over two tables.
QString Prefixed(const char* columns, const QString& table) {
  QStringList named;
  for (const QString& column : QString::fromLatin1(columns).split(u',')) named.append(table + u'.' + column.trimmed());
  return named.join(QStringLiteral(", "));
}

// Both patient queries select id, name, note, archived, material in this order; archived is stored
// as 0 or 1.
CPatient PatientFromRow(const QSqlQuery& q) {
  return {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toBool(),
          q.value(4).toString()};
}

// A null QString is NULL to PostgreSQL's driver and text to SQLite's; the journal's texts are never NULL.
QVariant NotNull(const QVariant& value) {
  // A variant that is itself null passes through and stays NULL, which Insert uses for a missing
  // key. Only a variant holding a null QString is turned into empty text.
  const bool nullText = !value.isNull() && value.metaType() == QMetaType::fromType<QString>() && value.toString().isNull();
  return nullText ? QVariant(QString("")) : value;
}

// Values fill the question marks from left to right, so the query must be prepared first and the
// list must follow the statement's order.
void Bind(QSqlQuery& q, const QVariantList& values) {
  for (const QVariant& value : values) q.addBindValue(NotNull(value));
}

// Qt keeps connections in one process-wide registry by name. The counter gives each journal object
// its own entry, the first being talvero-journal-1, so two journals never share a connection.
QString NewConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("talvero-journal-%1").arg(++counter);
}

// The start of a local day in the record's unit, days since 30 December 1899.
double DayNumber(QDate date) { return double(kDayZero.daysTo(date)); }

QList<CTrainingRecord> Waiting(const COutbox& outbox, const QList<CTrainingRecord>& unsafe);

}  // namespace

CSqlJournal::CSqlJournal(std::unique_ptr<CSqlDialect> dialect, QString databaseName, QString connectOptions,
                         QString recoveryPath)
    : dialect_(std::move(dialect)),
      databaseName_(std::move(databaseName)),
      connectOptions_(std::move(connectOptions)),
      recoveryPath_(std::move(recoveryPath)),
      connectionName_(NewConnectionName()),
      outbox_({recoveryPath_}) {}

// The handle used for closing is a temporary that ends with its statement, because removeDatabase
// wants no handle or query on the connection left alive.
CSqlJournal::~CSqlJournal() {
  if (QSqlDatabase::contains(connectionName_)) {
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
  }
}

// The false keeps Qt from opening a closed connection by itself, which would bypass the locking,
// configuring and migrating done in Open.
QSqlDatabase CSqlJournal::Database() const { return QSqlDatabase::database(connectionName_, false); }

bool CSqlJournal::Fail(const QString& what, const QString& detail) {
  // SQLite's "attempt to write a readonly database" says less than the reason the journal is only read.
  const QString why = open_ && !readOnlyReason_.isEmpty() ? readOnlyReason_ : detail;
  lastError_ = why.isEmpty() ? what : what + ": " + why;
  return false;
}

void CSqlJournal::SetReadOnly(const QString& reason, const QString& driverName, const QString& options) {
  readOnlyReason_ = reason;
  readOnlyName_ = driverName;
  readOnlyOptions_ = options;
}

void CSqlJournal::Close() {
  if (QSqlDatabase::contains(connectionName_)) Database().close();
  open_ = false;
}

bool CSqlJournal::OpenForReading(QSqlDatabase& db) {
  // Nothing may change it, so an older schema cannot be brought up to date either.
  const std::optional<int> version = dialect_->SchemaVersion(db);
  QString problem;
  if (!version)
    problem = "Nie można odczytać bazy " + databaseName_ + ": " + db.lastError().text();
  else if (*version > JournalSchemaVersion())
    problem = "Baza " + databaseName_ + " pochodzi z nowszej wersji programu (schemat " + QString::number(*version) +
              "); zainstaluj nowszą wersję Talvero";
  else if (*version < JournalSchemaVersion())
    problem = "Baza " + databaseName_ + " pochodzi ze starszej wersji programu i nie można jej uaktualnić (" +
              readOnlyReason_ + ")";
  if (!problem.isEmpty()) {
    db.close();
    return Fail(problem, QString());
  }
  open_ = true;
  lastImport_ = {};
  return true;
}

bool CSqlJournal::Open() {
  open_ = false;
  socket_ = -1;
  // Qt's own "Driver not loaded" says neither what is missing nor where to get it.
  if (!QSqlDatabase::isDriverAvailable(dialect_->DriverName()))
    return Fail("Brak sterownika Qt " + dialect_->DriverName() + " potrzebnego dla bazy " + databaseName_ +
                    "; zainstaluj pakiet " + dialect_->DriverPackage() + " (apt install " + dialect_->DriverPackage() +
                    ")",
                QString());
  QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                        ? QSqlDatabase::database(connectionName_, false)
                        : QSqlDatabase::addDatabase(dialect_->DriverName(), connectionName_);
  const bool readOnly = !readOnlyReason_.isEmpty();
  db.setDatabaseName(readOnly ? readOnlyName_ : databaseName_);
  db.setConnectOptions(readOnly ? readOnlyOptions_ : connectOptions_);
  dialect_->SetUpConnection(db);
  if (!db.open()) return Fail("Nie można otworzyć bazy " + databaseName_, db.lastError().text());
  if (readOnly) return OpenForReading(db);
  // Two hosts starting at once against one database set it up and migrate it once: the second waits, then finds
  // it done.
  if (!dialect_->LockSchema(db)) {
    Fail("Nie można zablokować bazy " + databaseName_, db.lastError().text());
    db.close();
    return false;
  }
  QString error;
  const bool configured = dialect_->Configure(db, error);
  const bool ready = configured && Migrate();
  dialect_->UnlockSchema(db);
  if (!ready) {
    db.close();
    return configured ? false : Fail("Baza " + databaseName_, error);
  }
  open_ = true;
  socket_ = dialect_->Socket(db);
  lastImport_ = ImportRecovery();
  return true;
}

bool CSqlJournal::EnsureConnected() {
  if (open_ && !dialect_->ConnectionLost(Database())) return true;
  // As Reconnect: while the server stays away the journal goes on, its records waiting in the recovery file.
  const bool wasOpen = open_;
  socket_ = -1;
  Database().close();
  if (Open()) return true;
  open_ = wasOpen;
  return false;
}

void CSqlJournal::AbortConnection() {
  // Not closed here: the thread waiting on it closes it; the waiting call just returns with an error.
  if (const int fd = socket_; fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

bool CSqlJournal::Reconnect() {
  QSqlDatabase db = Database();
  if (open_ && QSqlQuery(db).exec("SELECT 1")) {
    // Records the database refused earlier (busy, a lost answer) go now that it answers.
    lastImport_ = WaitingCount() > 0 ? ImportRecovery() : CRecoveryImport{};
    return true;
  }
  // Trainings go on while the server is away: their records wait in the recovery file and Open sends them.
  const bool wasOpen = open_;
  socket_ = -1;
  db.close();
  if (Open()) return true;
  open_ = wasOpen;
  return false;
}

// Brings the schema up one step at a time, each step in its own transaction together with its
// version number. From version 2 with steps 1 to 4, steps 1 and 2 are skipped; if 3 commits and 4
// fails, the recorded version is 3 and the next Open resumes at 4.
bool CSqlJournal::Migrate() {
  QSqlDatabase db = Database();
  const std::optional<int> version = dialect_->SchemaVersion(db);
  if (!version) return Fail("Nie można odczytać bazy " + databaseName_, db.lastError().text());
  // A schema newer than this program knows is refused before anything is changed.
  if (*version > JournalSchemaVersion())
    return Fail("Baza " + databaseName_ + " pochodzi z nowszej wersji programu (schemat " +
                    QString::number(*version) + "); zainstaluj nowszą wersję Talvero",
                QString());
  for (const CMigrationStep& step : JournalMigrations()) {
    if (step.version <= *version) continue;
    if (!db.transaction()) return Fail("Nie można zmienić bazy " + databaseName_, db.lastError().text());
    QSqlQuery s(db);
    bool ok = true;
    // Once a statement fails the rest are skipped, so the query's last error still belongs to the
    // one that failed.
    for (const QString& statement : step.statements) ok = ok && s.exec(dialect_->Statement(statement));
    QString detail = s.lastError().text();
    ok = ok && dialect_->SetSchemaVersion(db, step.version);
    if (!ok || !db.commit()) {
      // The statements all passed, so the failure came from setting the version or committing and
      // the connection holds its text. It is read before rollback can replace it.
      if (detail.isEmpty()) detail = db.lastError().text();
      db.rollback();
      return Fail("Nie można uaktualnić bazy " + databaseName_, detail);
    }
  }
  return true;
}

std::optional<qint64> CSqlJournal::AddPatient(const QString& name, const QString& note) {
  if (!open_) return std::nullopt;
  QSqlQuery q(Database());
  // The number comes from the database's identity column, so two computers never hand out the same one.
  q.prepare("INSERT INTO patients (name, note) VALUES (?, ?)" + dialect_->ReturningId());
  Bind(q, {name, note});
  if (!q.exec()) {
    Fail("Nie można zapisać pacjenta", q.lastError().text());
    return std::nullopt;
  }
  // Where the dialect's addition makes the insert return a row, the number is in it; otherwise the
  // driver's last inserted id is used.
  return q.next() ? q.value(0).toLongLong() : q.lastInsertId().toLongLong();
}

bool CSqlJournal::UpdatePatient(const CPatient& patient) {
  if (!open_) return false;
  QSqlQuery q(Database());
  // One in the bin is changed only once it is back.
  q.prepare("UPDATE patients SET name = ?, note = ?, material = ? WHERE id = ? AND deleted_at IS NULL");
  Bind(q, {patient.name, patient.note, patient.material, patient.id});
  if (!q.exec()) return Fail("Nie można zapisać pacjenta", q.lastError().text());
  return q.numRowsAffected() == 1;
}

QList<CPatient> CSqlJournal::Patients(bool withArchived) const {
  QList<CPatient> patients;
  lastReadOk_ = false;
  if (!open_) return patients;
  QSqlQuery q(Database());
  q.setForwardOnly(true);
  q.prepare(
      "SELECT id, name, note, archived, material FROM patients WHERE (archived = 0 OR ? = 1) AND deleted_at IS NULL"
      " ORDER BY lower(name), id");
  q.addBindValue(int(withArchived));
  if (!q.exec()) return patients;
  while (q.next()) patients.append(PatientFromRow(q));
  lastReadOk_ = q.lastError().type() == QSqlError::NoError;
  return patients;
}

std::optional<CPatient> CSqlJournal::Patient(qint64 patientId) const {
  lastReadOk_ = false;
  if (!open_) return std::nullopt;
  QSqlQuery q(Database());
  q.prepare("SELECT id, name, note, archived, material FROM patients WHERE id = ? AND deleted_at IS NULL");
  q.addBindValue(patientId);
  if (!q.exec()) return std::nullopt;
  lastReadOk_ = true;
  if (!q.next()) return std::nullopt;
  return PatientFromRow(q);
}

bool CSqlJournal::SetArchived(qint64 patientId, bool archived) {
  if (!open_) return Fail("Baza " + databaseName_ + " nie jest otwarta", QString());
  QSqlQuery q(Database());
  q.prepare("UPDATE patients SET archived = ? WHERE id = ? AND deleted_at IS NULL");
  Bind(q, {int(archived), patientId});
  if (!q.exec()) return Fail("Nie można zmienić pacjenta", q.lastError().text());
  return q.numRowsAffected() == 1;
}

bool CSqlJournal::DeletePatient(qint64 patientId) { return DeleteForGood({patientId}, std::nullopt).has_value(); }

std::optional<int> CSqlJournal::DeleteForGood(const QList<qint64>& patientIds, std::optional<qint64> binnedBy) {
  if (!open_) {
    Fail("Baza " + databaseName_ + " nie jest otwarta", QString());
    return std::nullopt;
  }
  QSqlDatabase db = Database();
  if (!db.transaction()) {
    Fail("Baza jest zajęta lub niedostępna", db.lastError().text());
    return std::nullopt;
  }
  QString detail;
  bool ok = true;
  int deleted = 0;
  for (qsizetype i = 0; ok && i < patientIds.size(); ++i) {
    const qint64 patientId = patientIds[i];
    if (binnedBy) {
      // Holds the row until the commit, so a restore on another computer either comes first (and the patient
      // stays) or waits and finds nothing left to restore.
      QSqlQuery still(db);
      still.prepare("UPDATE patients SET deleted_at = deleted_at WHERE id = ? AND deleted_at IS NOT NULL"
                    " AND deleted_at <= ?");
      Bind(still, {patientId, *binnedBy});
      if (!still.exec()) {
        detail = still.lastError().text();
        ok = false;
        break;
      }
      if (still.numRowsAffected() != 1) continue;
    }
    QSqlQuery q(db);
    for (const char* statement :
         {"DELETE FROM patient_settings WHERE patient_id = ?",
          "DELETE FROM training_tasks WHERE training_id IN (SELECT id FROM trainings WHERE patient_id = ?)",
          "DELETE FROM trainings WHERE patient_id = ?", "DELETE FROM patients WHERE id = ?"}) {
      q.prepare(statement);
      q.addBindValue(patientId);
      if (!q.exec()) {
        detail = q.lastError().text();
        ok = false;
        break;
      }
    }
    if (ok) deleted += q.numRowsAffected();  // the patient's own row, the last one deleted
  }
  if (ok && !db.commit()) {
    detail = db.lastError().text();
    ok = false;
  }
  if (!ok) {
    db.rollback();
    Fail("Nie można usunąć pacjenta", detail);
    return std::nullopt;
  }
  return deleted;
}

bool CSqlJournal::MoveToBin(qint64 patientId, const QDateTime& when) {
  if (!open_) return Fail("Baza " + databaseName_ + " nie jest otwarta", QString());
  QSqlQuery q(Database());
  q.prepare("UPDATE patients SET deleted_at = ? WHERE id = ? AND deleted_at IS NULL");
  Bind(q, {when.toSecsSinceEpoch(), patientId});
  if (!q.exec()) return Fail("Nie można usunąć pacjenta", q.lastError().text());
  if (q.numRowsAffected() != 1) return Fail("Nie można usunąć pacjenta", "nie ma go już na liście");
  return true;
}

bool CSqlJournal::RestoreFromBin(qint64 patientId) {
  if (!open_) return Fail("Baza " + databaseName_ + " nie jest otwarta", QString());
  QSqlQuery q(Database());
  q.prepare("UPDATE patients SET deleted_at = NULL WHERE id = ? AND deleted_at IS NOT NULL");
  q.addBindValue(patientId);
  if (!q.exec()) return Fail("Nie można przywrócić pacjenta", q.lastError().text());
  if (q.numRowsAffected() != 1)
    return Fail("Nie można przywrócić pacjenta", "nie ma go już w koszu (mógł zostać usunięty na dobre)");
  return true;
}

QList<CBinnedPatient> CSqlJournal::Bin() const {
  QList<CBinnedPatient> bin;
  if (!open_) return bin;
  QSqlQuery q(Database());
  q.setForwardOnly(true);
  if (!q.exec("SELECT id, name, note, archived, material, deleted_at,"
              " (SELECT COUNT(*) FROM trainings WHERE trainings.patient_id = patients.id)"
              " FROM patients WHERE deleted_at IS NOT NULL ORDER BY deleted_at DESC, id"))
    return bin;
  while (q.next())
    bin.append({PatientFromRow(q), QDateTime::fromSecsSinceEpoch(q.value(5).toLongLong()), q.value(6).toInt()});
  // Trainings still waiting in the recovery file come back with them too.
  for (const CTrainingRecord& waiting : Waiting(outbox_, unsafe_))
    for (CBinnedPatient& binned : bin)
      if (binned.patient.id == waiting.patientId) ++binned.trainings;
  return bin;
}

std::optional<int> CSqlJournal::EmptyBin(const QList<qint64>& patientIds) {
  return DeleteForGood(patientIds, std::numeric_limits<qint64>::max());
}

std::optional<int> CSqlJournal::ExpireBin(const QDateTime& now) {
  const qint64 binnedBy = now.addDays(-kBinDays).toSecsSinceEpoch();
  QList<qint64> expired;
  for (const CBinnedPatient& binned : Bin())
    if (binned.deleted.toSecsSinceEpoch() <= binnedBy) expired.append(binned.patient.id);
  if (expired.isEmpty()) return open_ ? std::optional<int>(0) : std::nullopt;
  return DeleteForGood(expired, binnedBy);
}

int CSqlJournal::TrainingCount(qint64 patientId) const {
  // Waiting records count even while the database is closed: 3 rows and 2 waiting make 5, or 2
  // when the table cannot be read.
  int count = int(WaitingRecords(patientId).size());
  if (!open_) return count;
  QSqlQuery q(Database());
  q.prepare("SELECT COUNT(*) FROM trainings WHERE patient_id = ?");
  q.addBindValue(patientId);
  if (q.exec() && q.next()) count += q.value(0).toInt();
  return count;
}

CSqlJournal::CInserted CSqlJournal::Insert(const CTrainingRecord& r) {
  QSqlDatabase db = Database();
  if (!db.transaction()) {
    Fail("Baza jest zajęta lub niedostępna", db.lastError().text());
    return CInserted::Refused;
  }
  QSqlQuery q(db);
  q.prepare(dialect_->InsertOrIgnore(
      "INSERT INTO trainings (patient_id, module, start_time, work_time, pause_time, host_value1, host_value2,"
      " level_start, level_stop, correct, incorrect, total, time_exp, pauses, reserved, corrections, score,"
      " min_reaction, max_reaction, mean_reaction, script, props, percent, usr_break, note, record_key, material,"
      " material_checksum, tasks_kept)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  Bind(q, {r.patientId,
           r.module,
           r.startTime,
           r.workTime,
           r.pauseTime,
           r.hostValue1,
           r.hostValue2,
           r.levelStart,
           r.levelStop,
           r.correct,
           r.incorrect,
           r.total,
           r.timeExp,
           r.pauses,
           r.reserved,
           r.corrections,
           double(r.score),
           double(r.minReaction),
           double(r.maxReaction),
           double(r.meanReaction),
           r.script.isNull() ? QByteArray("") : r.script,
           r.props.isNull() ? QByteArray("") : r.props,
           r.percent,
           int(r.usrBreak),
           r.note.isNull() ? QString("") : r.note,
           r.key.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(r.key),
           r.material,
           r.materialChecksum,
           int(r.tasks.has_value())});
  QString detail;
  bool ok = q.exec();
  if (!ok) detail = q.lastError().text();
  // Nothing inserted: the record's key (or its patient, module, start and number) is there already, and it keeps
  // the tasks it came with the first time.
  const bool isNew = ok && q.numRowsAffected() != 0;
  if (isNew && r.tasks && !r.tasks->isEmpty()) ok = InsertTasks(db, r, detail);
  if (ok && !db.commit()) {
    ok = false;
    detail = db.lastError().text();
  }
  if (!ok) {
    db.rollback();
    Fail("Nie można zapisać wyniku w bazie " + databaseName_, detail);
    return CInserted::Refused;
  }
  return isNew ? CInserted::New : CInserted::AlreadyThere;
}

bool CSqlJournal::InsertTasks(QSqlDatabase& db, const CTrainingRecord& r, QString& detail) {
  QSqlQuery id(db);
  id.prepare("SELECT id FROM trainings WHERE patient_id = ? AND module = ? AND start_time = ? AND host_value2 = ?");
  Bind(id, {r.patientId, r.module, r.startTime, r.hostValue2});
  if (!id.exec() || !id.next()) {
    detail = id.lastError().isValid() ? id.lastError().text() : QStringLiteral("no row for the training");
    return false;
  }
  const qint64 trainingId = id.value(0).toLongLong();
  QSqlQuery q(db);
  q.prepare(QStringLiteral("INSERT INTO training_tasks (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?)")
                .arg(kTaskColumns));
  for (const CTrainingTask& t : *r.tasks) {
    QVariantList values = {trainingId, t.number, t.level, t.setNumber};
    for (const QByteArray& word : t.words) values.append(NotNullBytes(word));
    for (const QByteArray& name : t.names) values.append(NotNullBytes(name));
    values += QVariantList{t.rightIndex, t.firstAnswer, t.lastAnswer, t.corrections, t.outcome,
                           int(t.counted),  double(t.reaction), t.pauses, int(t.late)};
    Bind(q, values);
    if (!q.exec()) {
      detail = q.lastError().text();
      return false;
    }
  }
  return true;
}

CJournal::CStoreOutcome CSqlJournal::Store(const CTrainingRecord& received) {
  // The key is made before the first attempt and travels with the record, so a record sent twice (its commit
  // reached the server, the answer did not reach us; the program died in between) is stored once.
  CTrainingRecord record = received;
  if (record.key.isEmpty()) record.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
  SecureWaiting();
  // Safe on this computer before any database is tried.
  const bool safe = outbox_.Append(record).has_value();
  if (!safe) unsafe_.append(record);
  // A journal only read never takes it: it waits for a journal that can.
  if (open_ && readOnlyReason_.isEmpty() && Insert(record) != CInserted::Refused) {
    if (safe)
      outbox_.Remove({record.key});
    else
      unsafe_.removeLast();
    return CStoreOutcome::Stored;
  }
  if (!open_ && lastError_.isEmpty()) lastError_ = "Baza " + databaseName_ + " nie jest otwarta";
  if (open_ && !readOnlyReason_.isEmpty()) lastError_ = readOnlyReason_;
  return safe ? CStoreOutcome::KeptInRecovery : CStoreOutcome::KeptInMemory;
}

bool CSqlJournal::SecureWaiting() {
  while (!unsafe_.isEmpty() && outbox_.Append(unsafe_.first())) unsafe_.removeFirst();
  return unsafe_.isEmpty();
}

namespace {

// Each waiting record once, though a file may hold it twice (two places, a repeat after a lost answer).
QList<CTrainingRecord> Waiting(const COutbox& outbox, const QList<CTrainingRecord>& unsafe) {
  QList<CTrainingRecord> records;
  QSet<QString> seen;
  for (const COutbox::CEntry& entry : outbox.Read())
    if (entry.record && !seen.contains(entry.key)) {
      seen.insert(entry.key);
      records.append(*entry.record);
    }
  for (const CTrainingRecord& record : unsafe)
    if (!seen.contains(record.key)) {
      seen.insert(record.key);
      records.append(record);
    }
  return records;
}

}  // namespace

int CSqlJournal::WaitingCount() const { return int(Waiting(outbox_, unsafe_).size()); }

QList<CTrainingRecord> CSqlJournal::WaitingRecords(qint64 patientId) const {
  QList<CTrainingRecord> waiting = Waiting(outbox_, unsafe_);
  waiting.removeIf([&](const CTrainingRecord& r) { return r.patientId != patientId; });
  return waiting;
}

QList<CTrainingRecord> CSqlJournal::Select(const QString& where, const QVariantList& values, bool withTasks) const {
  QList<CTrainingRecord> records;
  lastReadOk_ = false;
  if (!open_) return records;
  QSqlQuery q(Database());
  q.setForwardOnly(true);
  q.prepare(QStringLiteral("SELECT %1 FROM trainings WHERE %2 ORDER BY start_time, id").arg(kTrainingColumns, where));
  Bind(q, values);
  if (!q.exec()) return records;
  while (q.next()) records.append(RecordFromRow(q));
  lastReadOk_ = q.lastError().type() == QSqlError::NoError;
  if (!withTasks) return records;
  // The tasks of all of them in one more query, put with their trainings by id.
  QHash<qint64, qsizetype> byId;
  for (qsizetype i = 0; i < records.size(); ++i)
    if (records[i].tasks) byId.insert(records[i].id, i);
  if (byId.isEmpty()) return records;
  QSqlQuery tasks(Database());
  tasks.setForwardOnly(true);
  tasks.prepare(QStringLiteral("SELECT %1 FROM training_tasks WHERE training_id IN (SELECT id FROM trainings WHERE %2)"
                               " ORDER BY training_id, number")
                    .arg(kTaskColumns, where));
  Bind(tasks, values);
  lastReadOk_ = lastReadOk_ && tasks.exec();
  while (lastReadOk_ && tasks.next()) {
    const auto at = byId.constFind(tasks.value(0).toLongLong());
    if (at != byId.constEnd()) records[*at].tasks->append(TaskFromRow(tasks));
  }
  lastReadOk_ = lastReadOk_ && tasks.lastError().type() == QSqlError::NoError;
  return records;
}

namespace {

QList<CTrainingRecord> MergedByStart(QList<CTrainingRecord> records, QList<CTrainingRecord> waiting) {
  if (waiting.isEmpty()) return records;
  // Stored, but the program stopped before the record left the file: it is shown once.
  QSet<QString> stored;
  for (const CTrainingRecord& record : records)
    if (!record.key.isEmpty()) stored.insert(record.key);
  waiting.removeIf([&](const CTrainingRecord& r) { return !r.key.isEmpty() && stored.contains(r.key); });
  records += waiting;
  std::stable_sort(records.begin(), records.end(),
                   [](const CTrainingRecord& a, const CTrainingRecord& b) { return a.startTime < b.startTime; });
  return records;
}

}  // namespace

QList<CTrainingRecord> CSqlJournal::Trainings(qint64 patientId) const {
  return MergedByStart(Select("patient_id = ?", {patientId}), WaitingRecords(patientId));
}

QList<CTrainingRecord> CSqlJournal::TrainingsWithoutTasks(qint64 patientId) const {
  return MergedByStart(Select("patient_id = ?", {patientId}, false), WaitingRecords(patientId));
}

bool CSqlJournal::VisitTrainings(qint64 patientId, bool withTasks, const CVisit& visit) const {
  // A training waiting in the outbox is merged in by its start; that is rare and short, so it takes the list.
  if (!WaitingRecords(patientId).isEmpty()) {
    const QList<CTrainingRecord> all = withTasks ? Trainings(patientId) : TrainingsWithoutTasks(patientId);
    // Only the waiting ones when the database did not answer: not all of them.
    if (!lastReadOk_) {
      lastError_ = "Nie można odczytać treningów z bazy " + databaseName_;
      return false;
    }
    for (const CTrainingRecord& record : all)
      if (!visit(record)) return false;
    return true;
  }
  if (!open_) {
    lastError_ = "Baza " + databaseName_ + " nie jest otwarta";
    return false;
  }
  // Forward only: a server hands the rows over as they are read, not the whole answer at once. With tasks, the
  // tasks come from a second query in the same order, walked beside the first. A server's driver streams only one
  // query at a time, so then the patient's trainings are read whole first (one patient's, never the journal's)
  // and the tasks, the many rows, stream.
  QSqlQuery q(Database()), tasks(Database());
  q.setForwardOnly(!withTasks);
  q.prepare(
      QStringLiteral("SELECT %1 FROM trainings WHERE patient_id = ? ORDER BY start_time, id").arg(kTrainingColumns));
  Bind(q, {patientId});
  const auto failed = [&](const QSqlQuery& which) {
    lastError_ = "Nie można odczytać treningów z bazy " + databaseName_ + ": " + which.lastError().text();
    return false;
  };
  if (!q.exec()) return failed(q);
  bool task = false;  // a task row is there to be taken
  if (withTasks) {
    tasks.setForwardOnly(true);
    tasks.prepare(QStringLiteral("SELECT %1 FROM training_tasks k JOIN trainings t ON t.id = k.training_id"
                                 " WHERE t.patient_id = ? ORDER BY t.start_time, t.id, k.number")
                      .arg(Prefixed(kTaskColumns, "k")));
    Bind(tasks, {patientId});
    if (!tasks.exec()) return failed(tasks);
    task = tasks.next();
  }
  while (q.next()) {
    CTrainingRecord record = RecordFromRow(q);
    // The tasks of this training are the next rows, if it kept any.
    for (; task && tasks.value(0).toLongLong() == record.id; task = tasks.next())
      if (record.tasks) record.tasks->append(TaskFromRow(tasks));
    if (!visit(record)) return false;
  }
  if (q.lastError().isValid()) return failed(q);
  if (withTasks && tasks.lastError().isValid()) return failed(tasks);
  return true;
}

QList<CTrainingRecord> CSqlJournal::Trainings(qint64 patientId, QDate from, QDate to) const {
  // The last day is included by ending before the start of the next one. For 1 January 1900 as
  // both dates, first is 2 and end is 3: a training at 2.75, 18:00, is in, and one at 3.0 is out.
  const double first = DayNumber(from), end = DayNumber(to.addDays(1));
  QList<CTrainingRecord> waiting = WaitingRecords(patientId);
  // The same half-open range as in the SQL condition below; the two must change together.
  waiting.removeIf([&](const CTrainingRecord& r) { return r.startTime < first || r.startTime >= end; });
  return MergedByStart(Select("patient_id = ? AND start_time >= ? AND start_time < ?", {patientId, first, end}),
                       waiting);
}

qint32 CSqlJournal::NextTrainingNumber(qint64 patientId) const {
  qint32 highest = 0;
  lastReadOk_ = false;
  if (open_) {
    QSqlQuery q(Database());
    q.prepare("SELECT MAX(host_value2) FROM trainings WHERE patient_id = ?");
    q.addBindValue(patientId);
    if (q.exec() && q.next()) {
      highest = q.value(0).toInt();
      lastReadOk_ = true;
    }
  }
  for (const CTrainingRecord& record : WaitingRecords(patientId)) highest = std::max(highest, record.hostValue2);
  return highest + 1;
}

// Finds the row by patient, module, start time and number, not by id, because a record that has
// not been read back from the table has id 0. The start time is compared exactly, so it must be
// passed on unchanged.
bool CSqlJournal::SetNote(const CTrainingRecord& t, const QString& note) {
  if (!open_) return Fail("Baza " + databaseName_ + " nie jest otwarta", QString());
  QSqlQuery q(Database());
  q.prepare("UPDATE trainings SET note = ? WHERE patient_id = ? AND module = ? AND start_time = ? AND host_value2 = ?");
  Bind(q, {note, t.patientId, t.module, t.startTime, t.hostValue2});
  if (!q.exec()) return Fail("Nie można zapisać notatki", q.lastError().text());
  // No matching row is taken to mean that the record is still in the recovery file.
  if (q.numRowsAffected() != 1)
    return Fail("Trening czeka w pliku awaryjnym " + RecoveryPath() +
                    "; notatkę można dopisać, gdy zostanie przeniesiony do bazy",
                QString());
  return true;
}

std::optional<CPanelValues> CSqlJournal::LoadSettings(qint64 patientId, const QString& module) const {
  lastSettingsSource_ = CSettingsSource::Unknown;
  if (!open_) return std::nullopt;
  QSqlQuery q(Database());
  q.setForwardOnly(true);
  q.prepare("SELECT control, value FROM patient_settings WHERE patient_id = ? AND module = ?");
  Bind(q, {patientId, module});
  if (!q.exec()) return std::nullopt;
  CPanelValues values;
  while (q.next()) values.insert(q.value(0).toString(), q.value(1).toString());
  lastSettingsSource_ = CSettingsSource::Journal;
  if (values.isEmpty()) return std::nullopt;
  return values;
}

// Replaces the whole set for this patient and module: controls absent from values lose their rows.
// Deleting and inserting share a transaction, so a failure keeps the former settings.
bool CSqlJournal::SaveSettings(qint64 patientId, const QString& module, const CPanelValues& values) {
  if (!open_) return Fail("Baza " + databaseName_ + " nie jest otwarta", QString());
  QSqlDatabase db = Database();
  if (!db.transaction()) return Fail("Baza jest zajęta lub niedostępna", db.lastError().text());
  QSqlQuery clear(db);
  clear.prepare("DELETE FROM patient_settings WHERE patient_id = ? AND module = ?");
  Bind(clear, {patientId, module});
  QSqlQuery insert(db);
  insert.prepare("INSERT INTO patient_settings (patient_id, module, control, value) VALUES (?, ?, ?, ?)");
  QString detail;
  bool ok = clear.exec();
  if (!ok) detail = clear.lastError().text();
  // The insert is prepared once and bound again for each control by position. The first failure
  // ends the loop with its text in detail.
  for (auto it = values.constBegin(); ok && it != values.constEnd(); ++it) {
    insert.bindValue(0, patientId);
    insert.bindValue(1, NotNull(module));
    insert.bindValue(2, NotNull(it.key()));
    insert.bindValue(3, NotNull(it.value()));
    ok = insert.exec();
    if (!ok) detail = insert.lastError().text();
  }
  if (ok && !db.commit()) {
    ok = false;
    detail = db.lastError().text();
  }
  if (!ok) {
    db.rollback();
    return Fail("Nie można zapisać ustawień pacjenta w bazie " + databaseName_, detail);
  }
  return true;
}

bool CSqlJournal::Backup(const QString& targetPath) {
  // Here the last error is added, so the user also sees why the database did not open.
  if (!open_) return Fail("Baza " + databaseName_ + " nie jest otwarta", lastError_);
  const std::optional<QString> statement = dialect_->BackupStatement();
  if (!statement) return Fail("Tej bazy nie można skopiować programem Talvero", QString());
  // An existing file is refused, so an earlier copy is never written over.
  if (QFileInfo::exists(targetPath)) return Fail("Plik " + targetPath + " już istnieje", QString());
  QSqlQuery q(Database());
  q.prepare(*statement);
  // The file name goes in as a bound value, never as part of the statement's text.
  q.addBindValue(QFileInfo(targetPath).absoluteFilePath());
  if (!q.exec()) return Fail("Nie można zapisać kopii " + targetPath, q.lastError().text());
  return true;
}

CRecoveryImport CSqlJournal::ImportRecovery() {
  CRecoveryImport result;
  SecureWaiting();
  // Read under the file's lock, sent without it (a slow server never holds up another window's append), and
  // taken out under it again by key, so lines added meanwhile stay.
  QSet<QString> done;
  for (const COutbox::CEntry& entry : outbox_.Read()) {
    if (!entry.record) {
      ++result.unreadable;
      continue;
    }
    // A second line of one record (both places, a repeat): it leaves with the first.
    if (done.contains(entry.key)) {
      ++result.alreadyStored;
      continue;
    }
    CTrainingRecord record = *entry.record;
    record.key = entry.key;
    const CInserted inserted = open_ && readOnlyReason_.isEmpty() ? Insert(record) : CInserted::Refused;
    if (inserted == CInserted::Refused) {
      ++result.waiting;
      continue;
    }
    ++(inserted == CInserted::New ? result.imported : result.alreadyStored);
    done.insert(entry.key);
  }
  // Those only in memory as well, when the database takes them.
  for (qsizetype i = 0; open_ && readOnlyReason_.isEmpty() && i < unsafe_.size();) {
    const CInserted inserted = done.contains(unsafe_[i].key) ? CInserted::AlreadyThere : Insert(unsafe_[i]);
    if (inserted == CInserted::Refused) {
      ++result.waiting;
      ++i;
      continue;
    }
    if (inserted == CInserted::New) ++result.imported;
    unsafe_.removeAt(i);
  }
  if (!outbox_.Remove(done)) Fail("Nie można uaktualnić pliku " + RecoveryPath(), QString());
  return result;
}
