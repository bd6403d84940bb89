// The journal on a real PostgreSQL server started by the test: migrating, many writers, the server away, two computers.
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "CCommandLine.h"
#include "CDataPaths.h"
#include "CJournalCopy.h"
#include "CJournalMigrations.h"
#include "CPostgresDialect.h"
#include "CPostgresJournal.h"
#include "CRecoveryFile.h"
#include "CSqliteJournal.h"
#include "CWorkerJournal.h"
#include "HostTestSupport.h"
#include "PostgresServer.h"
#include "RacingHosts.h"
#include "TDatabaseDialog.h"

namespace {

// A connection of the test's own, to look at what the journal left on the server.
class CInspector {
 public:
  // Qt knows connections by name, and adding a name again replaces the connection that had it. The
  // shared counter gives inspect-1, inspect-2 and so on, so several inspectors can be open at
  // once.
  explicit CInspector(const CDatabaseSettings& settings) : name_(QStringLiteral("inspect-%1").arg(++count_)) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name_);
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setUserName(settings.user);
    db.setDatabaseName(settings.database);
    if (!db.open()) qWarning("%s", qPrintable(db.lastError().text()));
  }
  ~CInspector() {
    // The handle used for closing ends with its statement. removeDatabase() needs that, since Qt
    // warns and breaks queries when a handle to the connection is still alive.
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
  }
  // Gives the first column of the first row. A failure, or a query without a row, comes back as
  // text beginning with "error: ". toInt() of that text is 0, so a comparison with a count above
  // zero fails, and a test that expects a refusal can read the server's words in it.
  QVariant Value(const QString& sql, const QVariantList& values = {}) const {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.prepare(sql)) return QString("error: " + q.lastError().text());
    for (const QVariant& value : values) q.addBindValue(value);
    if (!q.exec() || !q.next()) return QString("error: " + q.lastError().text());
    return q.value(0);
  }
  bool Exec(const QString& sql) const {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.exec(sql)) qWarning("%s", qPrintable(q.lastError().text()));
    return !q.lastError().isValid();
  }

 private:
  static inline int count_ = 0;
  QString name_;
};

// One computer of the practice: the shared server, a recovery file of its own.
struct CComputer {
  // The name decides the recovery file. Two objects with different names act as two computers;
  // making one again with the same name acts as a restart of the same computer, which finds the
  // records left waiting.
  CComputer(const CDatabaseSettings& settings, const QString& folder, const QString& name)
      : journal(settings, QString(), folder + "/" + name + ".recovery.jsonl") {}
  CPostgresJournal journal;
};

// A waiting record takes one line, so this is the number of records that have not yet been taken
// over by the server.
int RecoveryLines(const CJournal& journal) { return int(CRecoveryFile::ReadLines(journal.RecoveryPath()).size()); }

}  // namespace

// The tests write through CPostgresJournal, mostly as one or two CComputer objects, and look at
// the result through a CInspector, a connection that knows nothing of the journal's code. Where
// real concurrency matters, separate processes are started instead.
class TestPostgresJournal : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void migratesAnEmptyDatabase();
  void migratesAnOlderDatabaseKeepingItsRows();
  void racingHostsMigrateOnce();
  void twoWritersLoseNothingAndStoreNothingTwice();
  void aRecordSentTwiceIsStoredOnce();
  void serverAwayRecordsFollowExactlyOnce_data();
  void serverAwayRecordsFollowExactlyOnce();
  void everyJournalOperationWorksOnTheServer();
  void patientNumbersComeFromTheServer();
  void theLaterNameWins();
  void aPatientTrainedOnTwoComputersKeepsTheLevel();
  void copiesTheSqliteJournalWithItsNumbers();
  void copyRefusesATargetThatIsNotEmpty();
  void aPasswordIsAskedForOnlyWhenLibpqHasNone();
  void eachPracticeSeesOnlyItsOwnSchema();
  void theCommandLineListsWhatBothComputersWrote();
  void theCommandLineCopiesThisComputersJournal();
  void theProgramOnTwoAccountsListsWhatBothWrote();

 private:
  CPostgresServer& server_ = CPostgresServer::Shared();
  CDatabaseSettings db_;
  QTemporaryDir folder_;
};

// Qt Test runs this before each test function and each data row, so every one of them starts on a
// new database and can count on patient numbers starting at 1. Roles belong to the whole server
// and are not renewed with it.
void TestPostgresJournal::init() {
  REQUIRE_POSTGRES(server_);
  db_ = server_.CreateDatabase();
  QVERIFY2(server_.Problem().isEmpty(), qPrintable(server_.Problem()));
}

void TestPostgresJournal::migratesAnEmptyDatabase() {
  CComputer computer(db_, folder_.path(), "a");
  QVERIFY2(computer.journal.Open(), qPrintable(computer.journal.LastError()));
  const CInspector inspect(db_);
  QCOMPARE(inspect.Value("SELECT version FROM journal_version").toInt(), JournalSchemaVersion());
  // The version is one row that is kept up to date, not a row per migration step.
  QCOMPARE(inspect.Value("SELECT count(*) FROM journal_version").toInt(), 1);
  for (const char* column : {"trainings.record_key", "trainings.note", "patients.archived", "patients.material",
                             "trainings.material", "trainings.material_checksum"}) {
    // "trainings.note" is split into the table name trainings and the column name note, the two
    // values bound below.
    const QStringList parts = QString::fromLatin1(column).split('.');
    QCOMPARE(inspect
                 .Value("SELECT count(*) FROM information_schema.columns WHERE table_name = ? AND column_name = ?",
                        {parts[0], parts[1]})
                 .toInt(),
             1);
  }
  // Opening again changes nothing.
  CComputer again(db_, folder_.path(), "b");
  QVERIFY(again.journal.Open());
  QCOMPARE(inspect.Value("SELECT count(*) FROM journal_version").toInt(), 1);
}

void TestPostgresJournal::migratesAnOlderDatabaseKeepingItsRows() {
  // The first release's schema, in this server's words, with a patient and a training in it.
  {
    const CInspector inspect(db_);
    // The migrations are written once for both kinds of database; the dialect turns each statement
    // into what PostgreSQL accepts.
    const CPostgresDialect dialect(db_);
    for (const QString& statement : JournalMigrations().first().statements)
      QVERIFY(inspect.Exec(dialect.Statement(statement)));
    QVERIFY(inspect.Exec("CREATE TABLE journal_version (version INTEGER NOT NULL)"));
    // This row tells Open() that the first step is already done. Without it the journal would look
    // new, and creating the tables again would fail.
    QVERIFY(inspect.Exec("INSERT INTO journal_version VALUES (1)"));
    QVERIFY(inspect.Exec("INSERT INTO patients (name, note) VALUES ('Jan Kowalski', 'afazja')"));
    // patient_id 1 is the patient inserted just above: no id was given there, so the new table's
    // numbering gave the first one.
    QVERIFY(inspect.Exec(
        "INSERT INTO trainings (patient_id, module, start_time, work_time, pause_time, host_value1, host_value2,"
        " level_start, level_stop, correct, incorrect, total, time_exp, pauses, reserved, corrections, score,"
        " min_reaction, max_reaction, mean_reaction, script, props, percent, usr_break)"
        " VALUES (1, 'Orlanta', 46000.5, 0.01, 0, 1, 1, 1, 2, 7, 3, 10, 0, 0, 0, 1, 40, 1, 5, 2, '', 'x', 99, 0)"));
  }
  CComputer computer(db_, folder_.path(), "a");
  QVERIFY2(computer.journal.Open(), qPrintable(computer.journal.LastError()));
  QCOMPARE(CInspector(db_).Value("SELECT version FROM journal_version").toInt(), JournalSchemaVersion());
  const QList<CPatient> patients = computer.journal.Patients();
  QCOMPARE(patients.size(), 1);
  QCOMPARE(patients[0].note, QString("afazja"));
  const QList<CTrainingRecord> trainings = computer.journal.Trainings(patients[0].id);
  QCOMPARE(trainings.size(), 1);
  QCOMPARE(trainings[0].correct, 7);
  // The row was inserted without a key or a material, and a column without a value has to read
  // back as empty instead of making the row unreadable.
  QVERIFY(trainings[0].key.isEmpty());
  QVERIFY(trainings[0].material.isEmpty());
  QVERIFY(patients[0].material.isEmpty());
  // The numbers go on after the old rows.
  QCOMPARE(computer.journal.AddPatient("Anna Nowak", QString()), std::optional<qint64>(2));
}

// Separate processes, as the computers of a practice are.
void TestPostgresJournal::racingHostsMigrateOnce() {
  constexpr int kHosts = 6;
  QList<QStringList> hosts;
  // The hosts share one database, but each gets a path of its own in the folder, so the server is
  // the only place where they meet.
  for (int i = 0; i < kHosts; ++i) hosts.append({"--server", db_.Uri(), folder_.filePath(QString::number(i))});
  const QStringList problems = RaceHosts(hosts);
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
  const CInspector inspect(db_);
  // Two hosts that both took the database for an empty one would leave two version rows, or one
  // would fail on a table that already exists and be named in the problems.
  QCOMPARE(inspect.Value("SELECT count(*) FROM journal_version").toInt(), 1);
  QCOMPARE(inspect.Value("SELECT version FROM journal_version").toInt(), JournalSchemaVersion());
}

void TestPostgresJournal::twoWritersLoseNothingAndStoreNothingTwice() {
  qint64 patient = 0;
  {
    // This journal closes at the end of the block, before the writers start; what they need from
    // it is the patient's number.
    CComputer setup(db_, folder_.path(), "setup");
    QVERIFY(setup.journal.Open());
    patient = setup.journal.AddPatient("Jan Kowalski", QString()).value_or(0);
  }
  constexpr int kEach = 500;
  QList<QStringList> writers;
  // The writers get ranges that do not overlap: writer 0 stores 1 to 500 and writer 1 stores 501
  // to 1000. A number missing or doubled afterwards is therefore the journal's doing.
  for (int w = 0; w < 2; ++w)
    writers.append({"--server", db_.Uri(), folder_.filePath(QString("w%1").arg(w)), "--store", QString::number(patient),
                    QString::number(w * kEach + 1), QString::number(kEach)});
  const QStringList problems = RaceHosts(writers);
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
  const CInspector inspect(db_);
  // The checks work together: 1000 rows show that nothing is missing, 1000 different keys that
  // nothing was stored twice, and 1000 different numbers from 1 to 1000 that there is no gap.
  QCOMPARE(inspect.Value("SELECT count(*) FROM trainings").toInt(), 2 * kEach);
  QCOMPARE(inspect.Value("SELECT count(DISTINCT record_key) FROM trainings").toInt(), 2 * kEach);
  QCOMPARE(inspect.Value("SELECT count(DISTINCT host_value2) FROM trainings").toInt(), 2 * kEach);
  QCOMPARE(inspect.Value("SELECT min(host_value2) || '-' || max(host_value2) FROM trainings").toString(),
           QString("1-1000"));
  // No file is left at either writer's path, so no record is still waiting on a computer.
  QVERIFY(!QFile::exists(folder_.filePath("w0")) && !QFile::exists(folder_.filePath("w1")));
}

void TestPostgresJournal::aRecordSentTwiceIsStoredOnce() {
  CComputer computer(db_, folder_.path(), "a");
  QVERIFY(computer.journal.Open());
  const qint64 patient = computer.journal.AddPatient("Jan Kowalski", QString()).value_or(0);
  CTrainingRecord record = SampleRecord(patient, 1);
  // The key is set by hand so that both copies of the record carry the same one. It is how the
  // journal can tell that a record is already stored.
  record.key = "0b6e4a7e-3c1f-4c55-9b1e-2f7d8f1a9c01";
  record.tasks = SampleTasks();
  QCOMPARE(computer.journal.Store(record), CJournal::CStoreOutcome::Stored);
  // Its commit reached the server, the answer did not: the host kept it in the recovery file as well.
  QVERIFY(CRecoveryFile::Append(computer.journal.RecoveryPath(), record));
  // The import finds the key on the server, adds no row, and still removes the line: a record that
  // has arrived must not be tried again for ever.
  computer.journal.ImportRecovery();
  QCOMPARE(RecoveryLines(computer.journal), 0);
  QCOMPARE(computer.journal.Trainings(patient).size(), 1);
  QCOMPARE(computer.journal.Trainings(patient)[0].key, record.key);
  // Its tasks went in with it the first time and only then.
  QVERIFY(computer.journal.Trainings(patient)[0].tasks == SampleTasks());
  // Row by row from the server, as an export reads it: with its tasks, once.
  QList<CTrainingRecord> visited;
  QVERIFY(computer.journal.VisitTrainings(patient, true, [&](const CTrainingRecord& r) {
    visited.append(r);
    return true;
  }));
  QCOMPARE(visited.size(), 1);
  QVERIFY(visited[0].tasks == SampleTasks());
}

// The two ways back after an outage: the same journal object connects again, or a new one is
// opened on the recovery file the old one left.
void TestPostgresJournal::serverAwayRecordsFollowExactlyOnce_data() {
  QTest::addColumn<bool>("reconnect");
  QTest::newRow("the host reconnects") << true;
  QTest::newRow("at the next start") << false;
}

void TestPostgresJournal::serverAwayRecordsFollowExactlyOnce() {
  QFETCH(bool, reconnect);
  // Held by pointer so that the journal can be replaced halfway through, as a restart would.
  auto computer = std::make_unique<CComputer>(db_, folder_.path(), "a");
  QVERIFY(computer->journal.Open());
  const qint64 patient = computer->journal.AddPatient("Jan Kowalski", QString()).value_or(0);
  for (int n = 1; n <= 3; ++n)
    QCOMPARE(computer->journal.Store(SampleRecord(patient, n)), CJournal::CStoreOutcome::Stored);

  // Stopped under an open connection, so the next Store() finds out only while it is being carried
  // out.
  QVERIFY2(server_.Stop(), qPrintable(server_.Problem()));
  for (int n = 4; n <= 5; ++n)
    QCOMPARE(computer->journal.Store(SampleRecord(patient, n)), CJournal::CStoreOutcome::KeptInRecovery);
  // A failed attempt to reconnect must leave the waiting lines as they are; the two counted next
  // are records 4 and 5.
  QVERIFY(!computer->journal.Reconnect());
  QCOMPARE(RecoveryLines(computer->journal), 2);
  // Storing still works after the failed attempt, when the journal already knows that the server
  // is away.
  QCOMPARE(computer->journal.Store(SampleRecord(patient, 6)), CJournal::CStoreOutcome::KeptInRecovery);
  QCOMPARE(RecoveryLines(computer->journal), 3);

  QVERIFY2(server_.Start(), qPrintable(server_.Problem()));
  // The same name "a" leads to the same recovery file; with another name the three records would
  // not be found.
  if (!reconnect) computer = std::make_unique<CComputer>(db_, folder_.path(), "a");
  QVERIFY2(reconnect ? computer->journal.Reconnect() : computer->journal.Open(),
           qPrintable(computer->journal.LastError()));
  // Records 4, 5 and 6 arrive; 1 to 3 were stored before the server stopped.
  QCOMPARE(computer->journal.LastImport().imported, 3);
  QCOMPARE(RecoveryLines(computer->journal), 0);
  // Once more changes nothing.
  QVERIFY(computer->journal.Reconnect());
  QCOMPARE(computer->journal.ImportRecovery().imported, 0);
  const QList<CTrainingRecord> trainings = computer->journal.Trainings(patient);
  QCOMPARE(trainings.size(), 6);
  // Index 0 holds number 1 and index 5 number 6, so the late records also stand in their right
  // order.
  for (int i = 0; i < trainings.size(); ++i) QCOMPARE(trainings[i].hostValue2, i + 1);
  // Counted over the whole table, so a copy stored under another patient would show as well.
  QCOMPARE(CInspector(db_).Value("SELECT count(*) FROM trainings").toInt(), 6);
}

void TestPostgresJournal::everyJournalOperationWorksOnTheServer() {
  CComputer computer(db_, folder_.path(), "a");
  CPostgresJournal& journal = computer.journal;
  QVERIFY(journal.Open());
  const qint64 anna =
      journal.AddPatient(QString::fromUtf8("Anna Żółć"), QString::fromUtf8("po udarze; ąę")).value_or(0);
  const qint64 jan = journal.AddPatient("Jan Kowalski", QString()).value_or(0);
  // A start with every digit of a double, bytes a text column would not keep.
  CTrainingRecord odd = SampleRecord(anna, 1);
  odd.startTime = 46013.123456789012;
  // The length is given because the bytes contain a zero: without it the array would end after two
  // of the four.
  odd.script = QByteArray("S\x9c\0\xff", 4);
  odd.usrBreak = true;
  QCOMPARE(journal.Store(odd), CJournal::CStoreOutcome::Stored);
  for (int n = 2; n <= 4; ++n) QCOMPARE(journal.Store(SampleRecord(anna, n)), CJournal::CStoreOutcome::Stored);
  QCOMPARE(journal.Store(SampleRecord(jan, 1)), CJournal::CStoreOutcome::Stored);

  const CTrainingRecord back = journal.Trainings(anna).first();
  QCOMPARE(back.startTime, odd.startTime);
  QCOMPARE(back.script, odd.script);
  QCOMPARE(back.props, odd.props);
  QCOMPARE(back.score, odd.score);
  QCOMPARE(back.meanReaction, odd.meanReaction);
  QCOMPARE(back.usrBreak, true);
  QCOMPARE(journal.Patient(anna)->note, QString::fromUtf8("po udarze; ąę"));

  QVERIFY2(journal.SetNote(odd, QString::fromUtf8("zmęczona")), qPrintable(journal.LastError()));
  QCOMPARE(journal.Trainings(anna).first().note, QString::fromUtf8("zmęczona"));
  // Training 9 was never stored. A note that finds no row to go on has to be reported as a
  // failure, not passed over.
  QVERIFY(!journal.SetNote(SampleRecord(anna, 9), "nic"));
  // Anna has 1 to 4, so 5 comes next; Jan's training does not move her numbering.
  QCOMPARE(journal.NextTrainingNumber(anna), 5);
  QCOMPARE(journal.TrainingCount(anna), 4);
  // Trainings 2 and 3 start at noon of 24 and 25 December 2025.
  const QList<CTrainingRecord> range = journal.Trainings(anna, QDate(2025, 12, 24), QDate(2025, 12, 25));
  QCOMPARE(range.size(), 2);
  QCOMPARE(range[0].hostValue2, 2);

  QVERIFY(journal.SaveSettings(jan, "Orlanta", {{"OrlantaEPoziom", "3"}}));
  QVERIFY(journal.SetArchived(anna, true));
  // An archived patient is left out unless asked for: here Jan alone, then Jan and Anna.
  QCOMPARE(journal.Patients().size(), 1);
  QCOMPARE(journal.Patients(true).size(), 2);
  // Deleting a patient takes the trainings and the settings along, as the next three checks show.
  QVERIFY(journal.DeletePatient(jan));
  QVERIFY(!journal.Patient(jan));
  QCOMPARE(journal.TrainingCount(jan), 0);
  QVERIFY(!journal.LoadSettings(jan, "Orlanta"));
  // A server's journal is copied with the server's own tools.
  QVERIFY(!journal.Backup(folder_.filePath("kopia.sqlite")));
}

void TestPostgresJournal::patientNumbersComeFromTheServer() {
  CComputer a(db_, folder_.path(), "a"), b(db_, folder_.path(), "b");
  QVERIFY(a.journal.Open());
  QVERIFY(b.journal.Open());
  // Taking turns, neither computer counts for itself.
  QList<qint64> numbers;
  // A0 gets 1, B0 gets 2, A1 gets 3. A computer that counted on from its own last number would
  // give B0 the number 1 again.
  for (int i = 0; i < 3; ++i) {
    numbers.append(a.journal.AddPatient(QString("A%1").arg(i), QString()).value_or(0));
    numbers.append(b.journal.AddPatient(QString("B%1").arg(i), QString()).value_or(0));
  }
  QCOMPARE(numbers, QList<qint64>({1, 2, 3, 4, 5, 6}));
  QCOMPARE(a.journal.Patients().size(), 6);
  QCOMPARE(b.journal.Patient(1)->name, QString("A0"));
}

void TestPostgresJournal::theLaterNameWins() {
  CComputer a(db_, folder_.path(), "a"), b(db_, folder_.path(), "b");
  QVERIFY(a.journal.Open());
  QVERIFY(b.journal.Open());
  const qint64 id = a.journal.AddPatient("Jan Kowalski", "afazja").value_or(0);
  // Both copies are read before either is written, so B's copy still has the old name when it is
  // saved.
  CPatient onA = *a.journal.Patient(id), onB = *b.journal.Patient(id);
  onA.name = "Jan Kowalski-Nowak";
  onB.note = "afazja ruchowa";
  QVERIFY(a.journal.UpdatePatient(onA));
  // An update writes the whole patient, not just the changed field. B changed the note alone, yet
  // its old name replaces the one A has just saved.
  QVERIFY(b.journal.UpdatePatient(onB));
  // Asked on both computers: A, too, must show what the server has now, not what it wrote itself.
  for (const CJournal* journal : {static_cast<CJournal*>(&a.journal), static_cast<CJournal*>(&b.journal)}) {
    QCOMPARE(journal->Patient(id)->name, QString("Jan Kowalski"));
    QCOMPARE(journal->Patient(id)->note, QString("afazja ruchowa"));
  }
}

void TestPostgresJournal::aPatientTrainedOnTwoComputersKeepsTheLevel() {
  CComputer a(db_, folder_.path(), "a"), b(db_, folder_.path(), "b");
  QVERIFY(a.journal.Open());
  QVERIFY(b.journal.Open());
  const qint64 id = a.journal.AddPatient("Jan Kowalski", QString()).value_or(0);
  // Each computer reads the settings just before its training and writes them right after it.
  CJournal* turns[] = {&a.journal, &b.journal, &a.journal, &b.journal};
  int level = 1;
  for (CJournal* computer : turns) {
    const std::optional<CPanelValues> before = computer->LoadSettings(id, "Orlanta");
    // On the first turn there are no settings yet, which counts as level 1. The turns then find 1,
    // 2, 3 and 4 and write 2, 3, 4 and 5, so a computer relying on its own last value would be one
    // level behind.
    QCOMPARE(before ? before->value("OrlantaEPoziom").toInt() : 1, level);
    ++level;
    QVERIFY(computer->SaveSettings(id, "Orlanta", {{"OrlantaEPoziom", QString::number(level)}}));
    // The number is asked for just before storing, so the trainings get 1 to 4 across both
    // computers.
    QCOMPARE(computer->Store(SampleRecord(id, computer->NextTrainingNumber(id))), CJournal::CStoreOutcome::Stored);
  }
  QCOMPARE(a.journal.LoadSettings(id, "Orlanta")->value("OrlantaEPoziom"), QString("5"));
  QCOMPARE(b.journal.Trainings(id).size(), 4);
  QCOMPARE(b.journal.NextTrainingNumber(id), 5);
}

namespace {

// This computer's journal as a practice has it: a deleted patient leaves a gap in the numbers, an archived one,
// settings, notes, a training still waiting in the recovery file.
void FillSqliteJournal(CSqliteJournal& journal) {
  // A failed QVERIFY or QCOMPARE ends the function it stands in. Here that is this helper, and the
  // calling test goes on with a journal filled only in part, though already marked as failed.
  QVERIFY(journal.Open());
  // The lines below name patients by number. They count on these four getting 1 to 4 in this
  // order, so the journal has to be empty before.
  for (const char* name : {"Jan Kowalski", "Usunięty", "Zofia Żak", "Łucja Ćwik"})
    QVERIFY(journal.AddPatient(QString::fromUtf8(name), "uwagi: ąę"));
  QVERIFY(journal.DeletePatient(2));
  QVERIFY(journal.SetArchived(4, true));
  // Three trainings for each of the three patients left make nine; one of them, patient 3's
  // second, has tasks.
  for (qint64 patient : {1, 3, 4})
    for (int n = 1; n <= 3; ++n) {
      CTrainingRecord record = SampleRecord(patient, n);
      if (patient == 3 && n == 2) record.tasks = SampleTasks();
      QCOMPARE(journal.Store(record), CJournal::CStoreOutcome::Stored);
    }
  QVERIFY(journal.SetNote(SampleRecord(3, 2), "zmęczona"));
  QVERIFY(journal.SaveSettings(1, "Orlanta", {{"OrlantaEPoziom", "4"}, {"OrlantaCkMysz", "1"}}));
  QVERIFY(journal.SaveSettings(3, "Orlanta", {{"OrlantaEPoziom", "2"}}));
  CTrainingRecord waiting = SampleRecord(1, 4);
  waiting.tasks = SampleTasks();
  // Written straight to the file, past the journal, so the record stays waiting until a journal is
  // next opened on this path.
  QVERIFY(CRecoveryFile::Append(journal.RecoveryPath(), waiting));
}

}  // namespace

void TestPostgresJournal::copiesTheSqliteJournalWithItsNumbers() {
  CSqliteJournal local(folder_.filePath("talvero.sqlite"));
  FillSqliteJournal(local);
  // Opening the file a second time takes in the waiting record, so the source has ten trainings
  // when the copy starts.
  CSqliteJournal source(local.DatabasePath());
  QVERIFY(source.Open());
  CComputer server(db_, folder_.path(), "a");
  QVERIFY(server.journal.Open());

  const CJournalCopyResult copy = CopyJournal(source, server.journal);
  QVERIFY2(copy.ok, qPrintable(copy.error));
  // Of four patients one was deleted, which leaves 3. Nine trainings and the one that waited make
  // 10. Two of them have tasks, six each, which makes 12.
  const CJournalCounts expected{3, 3, 10, 1, 12};  // the tasks of two trainings, one of them from the recovery file
  QCOMPARE(copy.source, expected);
  QCOMPARE(copy.target, expected);
  // Counted once more over the server's connection, so the result does not rest on the numbers the
  // copy reports about itself.
  QCOMPARE(CountJournal(server.journal.Connection()), expected);

  // Without the archived patients first, then with them: the flag has to survive the copy as well
  // as the row.
  for (bool archived : {false, true}) {
    const QList<CPatient> before = source.Patients(archived), after = server.journal.Patients(archived);
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
      // Numbers are copied as they are, with the gap where patient 2 was deleted. Trainings and
      // settings refer to patients by them.
      QCOMPARE(after[i].id, before[i].id);
      QCOMPARE(after[i].name, before[i].name);
      QCOMPARE(after[i].note, before[i].note);
      QCOMPARE(after[i].archived, before[i].archived);
    }
  }
  // Index 1 is patient 3's second training, the one that was given both a note and tasks.
  const QList<CTrainingRecord> trainings = server.journal.Trainings(3);
  QCOMPARE(trainings.size(), 3);
  QCOMPARE(trainings[1].note, QString("zmęczona"));
  QCOMPARE(trainings[1].props, SampleRecord(3, 2).props);
  QCOMPARE(trainings[1].startTime, SampleRecord(3, 2).startTime);
  // The key has to come along, or a record sent again after the copy would no longer be recognised
  // and would be stored twice.
  QCOMPARE(trainings[1].key, source.Trainings(3)[1].key);
  QVERIFY(trainings[1].tasks && *trainings[1].tasks == SampleTasks());
  // A training without tasks stays without them; that is not the same as having an empty list.
  QVERIFY(!trainings[0].tasks);
  // Patient 1's last training is the one that came through the recovery file, and its tasks came
  // with it.
  QVERIFY(server.journal.Trainings(1).constLast().tasks == SampleTasks());
  QCOMPARE(server.journal.LoadSettings(1, "Orlanta"), source.LoadSettings(1, "Orlanta"));
  // The server's numbering goes on after the copied patients.
  QCOMPARE(server.journal.AddPatient("Nowy", QString()), std::optional<qint64>(5));
}

void TestPostgresJournal::copyRefusesATargetThatIsNotEmpty() {
  CSqliteJournal source(folder_.filePath("talvero.sqlite"));
  FillSqliteJournal(source);
  CComputer server(db_, folder_.path(), "a");
  QVERIFY(server.journal.Open());
  QVERIFY(server.journal.AddPatient("Już tu jest", QString()));

  const CJournalCopyResult copy = CopyJournal(source, server.journal);
  QVERIFY(!copy.ok);
  QVERIFY2(copy.error.contains("nie jest pusta"), qPrintable(copy.error));
  // Still just the one patient that was there before: the refusal comes before anything is copied.
  QCOMPARE(CountJournal(server.journal.Connection()), CJournalCounts({1, 0, 0, 0}));
}

void TestPostgresJournal::aPasswordIsAskedForOnlyWhenLibpqHasNone() {
  const QString role = QString::fromLatin1(CPostgresServer::kPasswordRole);
  {
    const CInspector inspect(db_);
    // PostgreSQL has no CREATE ROLE IF NOT EXISTS, hence the block. The role may already be there,
    // because roles outlast the database of a single test. The schema belongs to the new database
    // and can simply be created.
    inspect.Exec("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '" + role + "') THEN CREATE ROLE " +
                 role + " LOGIN PASSWORD 'sekret-1'; END IF; END $$");
    QVERIFY(inspect.Exec("CREATE SCHEMA " + role + " AUTHORIZATION " + role));
  }
  CDatabaseSettings settings = db_;
  settings.user = role;
  // Points libpq at a file that does not exist, so that a password file of whoever runs the tests
  // cannot answer in place of the prompt.
  qputenv("PGPASSFILE", folder_.filePath("no-pgpass").toLocal8Bit());
  QStringList prompts;
  QStringList answers = {"zle", "sekret-1"};
  // Hands out the prepared answers one by one. Once they run out it returns a null string, which
  // stands for the user giving up.
  const auto ask = [&](const QString& prompt) {
    prompts.append(prompt);
    return answers.isEmpty() ? QString() : answers.takeFirst();
  };
  std::unique_ptr<CSqlJournal> journal = OpenJournalAsking(settings, ask);
  QVERIFY2(journal->IsOpen(), qPrintable(journal->LastError()));
  // "zle" is refused and the question comes again; "sekret-1" is accepted. Two answers, two
  // prompts.
  QCOMPARE(prompts.size(), 2);
  QVERIFY2(prompts[0].contains(role), qPrintable(prompts[0]));
  QVERIFY(!journal->DatabasePath().contains("sekret"));
  journal.reset();

  // Giving up leaves the journal closed, with libpq's reason.
  prompts.clear();
  // Both answers are used up by now, so the first prompt is given up and no second one follows.
  journal = OpenJournalAsking(settings, ask);
  QVERIFY(!journal->IsOpen());
  QCOMPARE(prompts.size(), 1);
  QVERIFY2(journal->LastError().contains("password"), qPrintable(journal->LastError()));
  journal.reset();

  // A start that leaves the connection to the window's journal asks once the server says it wants a password,
  // and connects with the one given, in the background too.
  qputenv("XDG_DATA_HOME", folder_.filePath("asked-data").toLocal8Bit());
  qputenv("XDG_STATE_HOME", folder_.filePath("asked-state").toLocal8Bit());
  prompts.clear();
  answers = {"zle", "sekret-1"};
  {
    // The constructor returns before the connection is made; connectEnded reports the end of each
    // attempt.
    CWorkerJournal worker(CreateJournal(settings), CJournalDeadlines(), CWorkerJournal::CStart::InBackground);
    QSignalSpy ended(&worker, &CWorkerJournal::connectEnded);
    int asked = 0;
    // The first attempt has no password and leads to the prompt answered with "zle", the second
    // fails with it and leads to "sekret-1", and the third connects. ConnectAgainAsking() then
    // returns false, as there is nothing left to try.
    for (int tries = 0; tries < 3; ++tries) {
      QVERIFY(ended.wait(60000));
      if (!ConnectAgainAsking(worker, settings, ask, asked)) break;
    }
    QVERIFY2(worker.IsOpen(), qPrintable(worker.LastError()));
    QCOMPARE(prompts.size(), 2);
    QCOMPARE(asked, 2);
    // Open: nothing more to ask.
    QVERIFY(!ConnectAgainAsking(worker, settings, ask, asked));
  }
  // Given up: closed with libpq's reason, asked no more.
  prompts.clear();
  {
    CWorkerJournal worker(CreateJournal(settings), CJournalDeadlines(), CWorkerJournal::CStart::InBackground);
    QSignalSpy ended(&worker, &CWorkerJournal::connectEnded);
    int asked = 0;
    QVERIFY(ended.wait(60000));
    // False here as well, but for the other reason: the prompt was given up. IsOpen() tells the
    // two cases apart.
    QVERIFY(!ConnectAgainAsking(worker, settings, ask, asked));
    QCOMPARE(prompts.size(), 1);
    QVERIFY(!worker.IsOpen());
    QVERIFY2(worker.LastError().contains("password"), qPrintable(worker.LastError()));
  }
  // The environment belongs to the whole process, so the change is taken back for what runs after
  // this.
  qunsetenv("XDG_DATA_HOME");
  qunsetenv("XDG_STATE_HOME");

  // A password in ~/.pgpass (here the file libpq is pointed at) is never asked for.
  QFile pgpass(folder_.filePath("pgpass"));
  QVERIFY(pgpass.open(QIODevice::WriteOnly));
  // The fields are host, port, database, user and password, and * matches anything. The line
  // applies to this role on whichever port the test server has.
  pgpass.write("*:*:*:" + role.toLatin1() + ":sekret-1\n");
  pgpass.close();
  // On Unix libpq ignores a password file that the group or others can read. Without this step the
  // file would have no effect and a prompt would appear.
  pgpass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  qputenv("PGPASSFILE", pgpass.fileName().toLocal8Bit());
  prompts.clear();
  journal = OpenJournalAsking(settings, ask);
  // Taken back before the checks, because a failed QVERIFY returns at once and would leave the
  // variable set for later tests.
  qunsetenv("PGPASSFILE");
  QVERIFY2(journal->IsOpen(), qPrintable(journal->LastError()));
  QVERIFY(prompts.isEmpty());
}

void TestPostgresJournal::eachPracticeSeesOnlyItsOwnSchema() {
  // A role per practice owning a schema of its name: the default search path puts its tables there.
  {
    const CInspector inspect(db_);
    for (const char* practice : {"gabinet_a", "gabinet_b"}) {
      const QString name = QString::fromLatin1(practice);
      // These roles need no password here. As above, they may be left from an earlier test on the
      // same server.
      inspect.Exec("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '" + name + "') THEN CREATE ROLE " +
                   name + " LOGIN; END IF; END $$");
      QVERIFY(inspect.Exec("CREATE SCHEMA " + name + " AUTHORIZATION " + name));
    }
  }
  CDatabaseSettings a = db_, b = db_;
  a.user = "gabinet_a";
  b.user = "gabinet_b";
  // The two journals use the same database and differ in the user alone, so it is the user's
  // schema that keeps their tables apart.
  CPostgresJournal first(a, QString(), folder_.filePath("a")), second(b, QString(), folder_.filePath("b"));
  QVERIFY2(first.Open(), qPrintable(first.LastError()));
  QVERIFY2(second.Open(), qPrintable(second.LastError()));
  QVERIFY(first.AddPatient("Pacjent gabinetu A", QString()));
  QVERIFY(second.AddPatient("Pacjent gabinetu B", QString()));
  // One patient, not two, although both practices have added theirs by now.
  QCOMPARE(first.Patients().size(), 1);
  QCOMPARE(first.Patients()[0].name, QString("Pacjent gabinetu A"));
  QCOMPARE(second.Patients()[0].name, QString("Pacjent gabinetu B"));
  const CInspector asB(b);
  // Names the other practice's table in full, past the search path. The server itself refuses,
  // since the schema's owner has granted nothing, and Value() hands its message back as text.
  const QString refused = asB.Value("SELECT count(*) FROM gabinet_a.patients").toString();
  QVERIFY2(refused.contains("permission denied"), qPrintable(refused));
}

void TestPostgresJournal::theCommandLineListsWhatBothComputersWrote() {
  // Gives the command line an empty data folder inside the test's own, so that no journal of the
  // person running the tests comes into play.
  qputenv("XDG_DATA_HOME", folder_.filePath("data").toLocal8Bit());
  for (const char* name : {"Jan Kowalski", "Anna Nowak"}) {
    // The first three letters, "Jan" and "Ann", name two recovery files, so the loop acts as two
    // computers. Each journal closes before the next opens.
    CComputer computer(db_, folder_.path(), QString::fromLatin1(name).left(3));
    QVERIFY(computer.journal.Open());
    const qint64 id = computer.journal.AddPatient(QString::fromLatin1(name), QString()).value_or(0);
    QCOMPARE(computer.journal.Store(SampleRecord(id, 1)), CJournal::CStoreOutcome::Stored);
  }
  const QString csv = folder_.filePath("wyniki.csv");
  const CCommandLine command = CCommandLine::Parse({"talvero", "--database", db_.Uri(), "--export-csv", csv});
  QVERIFY2(command.mode == CCommandLine::CMode::ExportCsv, qPrintable(command.error));
  // Runs inside the test process; 0 is the exit code of success.
  QCOMPARE(RunCommandLine(command), 0);
  QFile file(csv);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  QVERIFY2(text.contains("Jan Kowalski") && text.contains("Anna Nowak"), text.constData());
}

void TestPostgresJournal::theCommandLineCopiesThisComputersJournal() {
  qputenv("XDG_DATA_HOME", folder_.filePath("data").toLocal8Bit());
  {
    // The command below is told only where to copy to. It finds the source by the same
    // JournalPath(), which is why the data folder is set before this line.
    CSqliteJournal local(CDataPaths::JournalPath());
    FillSqliteJournal(local);
  }
  const CCommandLine command = CCommandLine::Parse({"talvero", "--copy-journal-to", db_.Uri()});
  QVERIFY2(command.mode == CCommandLine::CMode::CopyJournal, qPrintable(command.error));
  QCOMPARE(RunCommandLine(command), 0);
  CComputer server(db_, folder_.path(), "a");
  QVERIFY(server.journal.Open());
  // The same counts as when the journals are copied directly, so the record waiting in the
  // recovery file comes along on this way too.
  QCOMPARE(CountJournal(server.journal.Connection()), CJournalCounts({3, 3, 10, 1, 12}));
  // A second copy would mix two journals.
  QCOMPARE(RunCommandLine(command), 1);
  QCOMPARE(CountJournal(server.journal.Connection()), CJournalCounts({3, 3, 10, 1, 12}));
}

void TestPostgresJournal::theProgramOnTwoAccountsListsWhatBothWrote() {
  // Each account trains its own patient; the built program, run as each account, exports both.
  const QStringList accounts = {"ola", "piotr"};
  // Written through the journal class from this process; the program itself is started only in the
  // second loop, to read.
  for (const QString& account : accounts) {
    CComputer computer(db_, folder_.path(), account);
    QVERIFY(computer.journal.Open());
    const qint64 id = computer.journal.AddPatient("Pacjent konta " + account, QString()).value_or(0);
    QCOMPARE(computer.journal.Store(SampleRecord(id, 1)), CJournal::CStoreOutcome::Stored);
  }
  for (const QString& account : accounts) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these gone the program has to work out its folders from HOME, which is set to a folder
    // of the account's own. Left in place, they would lead both accounts to the same files.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "APPDATA"}) environment.remove(name);
    environment.insert("HOME", folder_.filePath(account));
    // The program's home and the exported file both go here, so the folder has to exist before the
    // start.
    QVERIFY(QDir().mkpath(folder_.filePath(account)));
    const QString csv = folder_.filePath(account + "/wyniki.csv");
    QProcess talvero;
    talvero.setProcessEnvironment(environment);
    talvero.start(TALVERO_PATH, {"--database", db_.Uri(), "--export-csv", csv});
    QVERIFY(talvero.waitForFinished(60000));
    QVERIFY2(talvero.exitCode() == 0, talvero.readAllStandardError().constData());
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("Pacjent konta ola") && text.contains("Pacjent konta piotr"), text.constData());
    // One training for each of the two patients gives two mentions; a training listed twice would
    // make three.
    QCOMPARE(text.count("Pacjent konta"), 2);
  }
}

// Runs with a plain QCoreApplication, so no display is needed although a dialog's header is
// included.
QTEST_GUILESS_MAIN(TestPostgresJournal)
#include "host_journal_postgres_test.moc"
