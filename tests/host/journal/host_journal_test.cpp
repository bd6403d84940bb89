// The journal against real SQLite files: storing, reloading, migrating, the recovery file, a locked database.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "CJournalCopy.h"
#include "CJournalMigrations.h"
#include "CPostgresDialect.h"
#include "CRecoveryFile.h"
#include "CSqlDialect.h"
#include "CSqliteJournal.h"
#include "CWorkerJournal.h"
#include "HostTestSupport.h"

namespace {

// Reads one PRAGMA of the file through a connection of the test's own.
QString Pragma(const QString& path, const QString& pragma) {
  QString value;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inspect");
    db.setDatabaseName(path);
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec("PRAGMA " + pragma) && q.next()) value = q.value(0).toString();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase("inspect");
  return value;
}

// The schema as the first release of the host wrote it.
void WriteFirstSchema(const QString& path) {
  {
    // The schema writers below all register their connection as "old", so one must have removed
    // the name before the next adds it. A failed QVERIFY in a helper like this leaves just the
    // helper; the calling test runs on with the failure already recorded.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
    db.setDatabaseName(path);
    QVERIFY(db.open());
    QSqlQuery q(db);
    QVERIFY(
        q.exec("CREATE TABLE patients (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
               " note TEXT NOT NULL DEFAULT '')"));
    // This schema has no record key yet: a training is told apart by patient, module, start time
    // and host_value2 together, which the UNIQUE constraint at the end enforces.
    QVERIFY(q.exec(
        "CREATE TABLE trainings (id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " patient_id INTEGER NOT NULL REFERENCES patients(id), module TEXT NOT NULL,"
        " start_time REAL NOT NULL, work_time REAL NOT NULL, pause_time REAL NOT NULL,"
        " host_value1 INTEGER NOT NULL, host_value2 INTEGER NOT NULL, level_start INTEGER NOT NULL,"
        " level_stop INTEGER NOT NULL, correct INTEGER NOT NULL, incorrect INTEGER NOT NULL, total INTEGER NOT NULL,"
        " time_exp INTEGER NOT NULL, pauses INTEGER NOT NULL, reserved INTEGER NOT NULL, corrections INTEGER NOT NULL,"
        " score REAL NOT NULL, min_reaction REAL NOT NULL, max_reaction REAL NOT NULL, mean_reaction REAL NOT NULL,"
        " script BLOB NOT NULL, props BLOB NOT NULL, percent REAL NOT NULL, usr_break INTEGER NOT NULL,"
        " UNIQUE (patient_id, module, start_time, host_value2))"));
    QVERIFY(q.exec("INSERT INTO patients (name, note) VALUES ('Jan Kowalski', 'afazja')"));
    // An INSERT without a column list needs its values in exactly the order of the CREATE TABLE
    // above. The NULL lets SQLite give the id, 1 in this fresh table, and the 7 further on is the
    // "correct" count that the migration tests look for afterwards.
    QVERIFY(
        q.exec("INSERT INTO trainings VALUES (NULL, 1, 'Orlanta', 46000.5, 0.01, 0, 1, 1, 1, 2, 7, 3, 10,"
               " 0, 0, 0, 1, 40.0, 1.0, 5.0, 2.0, x'', x'4f726c616e7461436b4d7973703d313b20', 99.0, 0)"));
    // user_version is an integer that SQLite keeps in the file's header and leaves to the
    // application. The migration tests expect it to have risen to JournalSchemaVersion() once a
    // journal has opened the file.
    QVERIFY(q.exec("PRAGMA user_version = 1"));
    db.close();
  }
  QSqlDatabase::removeDatabase("old");
}

// The schema of the release before notes and archiving: the first one plus its second step.
void WriteSecondSchema(const QString& path, int patients, int trainingsEach) {
  // Has to come before the connection below is added, because it uses the same connection name,
  // and because the tables, patient 1 and that patient's first training come from it.
  WriteFirstSchema(path);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
    db.setDatabaseName(path);
    QVERIFY(db.open());
    QSqlQuery q(db);
    QVERIFY(q.exec("CREATE TABLE patient_settings ("
                   " patient_id INTEGER NOT NULL REFERENCES patients(id) ON DELETE CASCADE,"
                   " module TEXT NOT NULL, control TEXT NOT NULL, value TEXT NOT NULL,"
                   " PRIMARY KEY (patient_id, module, control))"));
    QVERIFY(q.exec("CREATE INDEX trainings_by_patient ON trainings (patient_id, start_time)"));
    // One transaction around the whole filling: without it SQLite would commit after each INSERT,
    // which is slow with 150 trainings.
    QVERIFY(db.transaction());
    // Starts at 2, since the first schema's writer has already added patient 1. AUTOINCREMENT then
    // hands out 2, 3 and so on, so p is also the id under which the loops below file trainings and
    // settings.
    for (int p = 2; p <= patients; ++p) {
      q.prepare("INSERT INTO patients (name, note) VALUES (?, '')");
      q.addBindValue(QStringLiteral("Pacjent %1").arg(p));
      QVERIFY(q.exec());
    }
    for (int p = 1; p <= patients; ++p) {
      // Patient 1 already owns training 1, so counting starts at 2 there and at 1 for the others.
      // With 5 patients and 30 trainings each this inserts 29 + 4 * 30 = 149 rows, and the
      // existing one makes 150.
      for (int t = (p == 1 ? 2 : 1); t <= trainingsEach; ++t) {
        q.prepare("INSERT INTO trainings VALUES (NULL, ?, 'Orlanta', ?, 0.01, 0, ?, ?, 1, 2, 7, 3, 10,"
                  " 0, 0, 0, 1, 40.0, 1.0, 5.0, 2.0, x'', x'', 99.0, 0)");
        q.addBindValue(p);
        // Start times rise by a day per training: 46002.5 for t = 2, 46003.5 for t = 3. Patient
        // 1's older training at 46000.5 therefore stays the earliest.
        q.addBindValue(46000.5 + t);
        q.addBindValue(p);
        q.addBindValue(t);
        QVERIFY(q.exec());
      }
      q.prepare("INSERT INTO patient_settings VALUES (?, 'Orlanta', 'OrlantaEPoziom', '4')");
      q.addBindValue(p);
      QVERIFY(q.exec());
    }
    QVERIFY(db.commit());
    // Declares the file to be at version 2, so the journal that opens it next meets a database
    // claiming exactly the tables built here.
    QVERIFY(q.exec("PRAGMA user_version = 2"));
    db.close();
  }
  QSqlDatabase::removeDatabase("old");
}

// The schema of the release before materials, made by its own released steps, with trainings that carry notes and
// keys and a patient's settings.
void WriteFourthSchema(const QString& path, int patients, int trainingsEach) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
    db.setDatabaseName(path);
    QVERIFY(db.open());
    QSqlQuery q(db);
    const CSqliteDialect dialect;
    // Unlike the two older schemas, which are spelled out above, this one is built from the
    // program's own migration list, in list order and cut off after version 4. The statements are
    // written in a neutral form, so the SQLite dialect has to translate each before it can run.
    for (const CMigrationStep& step : JournalMigrations())
      for (const QString& statement : step.statements)
        if (step.version <= 4) QVERIFY2(q.exec(dialect.Statement(statement)), qPrintable(q.lastError().text()));
    QVERIFY(db.transaction());
    for (int p = 1; p <= patients; ++p) {
      q.prepare("INSERT INTO patients (name, note, archived) VALUES (?, ?, ?)");
      q.addBindValue(QStringLiteral("Pacjentka Łucja %1").arg(p));
      q.addBindValue(QStringLiteral("uwagi %1").arg(p));
      // Archives just the last patient, so a test can tell a kept flag from a default one: with 4
      // patients, number 4 is archived and 1 to 3 are not.
      q.addBindValue(int(p == patients));
      QVERIFY(q.exec());
      for (int t = 1; t <= trainingsEach; ++t) {
        q.prepare("INSERT INTO trainings (patient_id, module, start_time, work_time, pause_time, host_value1,"
                  " host_value2, level_start, level_stop, correct, incorrect, total, time_exp, pauses, reserved,"
                  " corrections, score, min_reaction, max_reaction, mean_reaction, script, props, percent,"
                  " usr_break, note, record_key)"
                  " VALUES (?, 'Orlanta', ?, 0.01, 0, ?, ?, 1, 2, ?, 3, 10, 0, 0, 0, 1, 40.0, 1.0, 5.0, 2.0, x'',"
                  " x'4f726c616e7461', 99.0, 0, ?, ?)");
        // The binds follow the order of the question marks: patient, start time, host_value1,
        // host_value2, correct, note, record key. Swapping two of them would still insert a row,
        // but with values in the wrong columns.
        q.addBindValue(p);
        q.addBindValue(46000.5 + t);
        q.addBindValue(p);
        q.addBindValue(t);
        // Varies from row to row so that values ending up in another row show: training 7 gets 7,
        // training 8 gets 0 and training 25 gets 1.
        q.addBindValue(t % 8);
        q.addBindValue(QStringLiteral("notatka %1.%2").arg(p).arg(t));
        // Odd trainings carry a key and even ones NULL, because a database of that age can hold
        // both kinds. Of 25 trainings 13 have a key; the other 12 must read back with an empty
        // one.
        q.addBindValue(t % 2 ? QVariant(QStringLiteral("klucz-%1-%2").arg(p).arg(t)) : QVariant());
        QVERIFY(q.exec());
      }
      q.prepare("INSERT INTO patient_settings VALUES (?, 'Orlanta', 'OrlantaEPoziom', '4')");
      q.addBindValue(p);
      QVERIFY(q.exec());
    }
    QVERIFY(db.commit());
    // The steps were run here by hand and not by a journal's Open(), so the version they lead to
    // has to be written by hand as well.
    QVERIFY(q.exec("PRAGMA user_version = 4"));
    db.close();
  }
  QSqlDatabase::removeDatabase("old");
}

// Counts through a connection of its own, so it sees what has been committed to the file and not
// what a journal object believes. Returns -1 when the file cannot be opened or queried, which
// keeps a failure apart from an empty table's 0. The table name goes into the SQL as it is, so
// pass a plain identifier.
int Count(const QString& path, const QString& table) {
  int count = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count");
    db.setDatabaseName(path);
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec("SELECT COUNT(*) FROM " + table) && q.next()) count = q.value(0).toInt();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase("count");
  return count;
}

// Stops at the first field that differs; the return leaves this helper and not the test that
// called it. The row id, the key and the note are not compared, so tests that care about them
// check them separately. A new field of the record needs a line here, or storing, copying and
// recovery could lose it unnoticed.
void CompareRecords(const CTrainingRecord& a, const CTrainingRecord& b) {
  QCOMPARE(a.patientId, b.patientId);
  QCOMPARE(a.module, b.module);
  QCOMPARE(a.startTime, b.startTime);
  QCOMPARE(a.workTime, b.workTime);
  QCOMPARE(a.pauseTime, b.pauseTime);
  QCOMPARE(a.hostValue1, b.hostValue1);
  QCOMPARE(a.hostValue2, b.hostValue2);
  QCOMPARE(a.levelStart, b.levelStart);
  QCOMPARE(a.levelStop, b.levelStop);
  QCOMPARE(a.correct, b.correct);
  QCOMPARE(a.incorrect, b.incorrect);
  QCOMPARE(a.total, b.total);
  QCOMPARE(a.timeExp, b.timeExp);
  QCOMPARE(a.pauses, b.pauses);
  QCOMPARE(a.corrections, b.corrections);
  QCOMPARE(a.score, b.score);
  QCOMPARE(a.minReaction, b.minReaction);
  QCOMPARE(a.maxReaction, b.maxReaction);
  QCOMPARE(a.meanReaction, b.meanReaction);
  QCOMPARE(a.script, b.script);
  QCOMPARE(a.props, b.props);
  QCOMPARE(a.percent, b.percent);
  QCOMPARE(a.usrBreak, b.usrBreak);
  QCOMPARE(a.material, b.material);
  QCOMPARE(a.materialChecksum, b.materialChecksum);
  // Whether there are tasks at all is compared first, since no value and an empty list mean
  // different things. It also protects the next line: if just one side had tasks, QCOMPARE would
  // have returned before b.tasks is dereferenced.
  QCOMPARE(a.tasks.has_value(), b.tasks.has_value());
  if (a.tasks) QVERIFY(*a.tasks == *b.tasks);
}

// A temporary home for one journal, deleted with its contents when the object goes away; declare
// it before the journal so that the journal closes first. The folders inside Path() do not exist
// at the start: Open() creates them, while a test that writes the database file itself must call
// mkpath() beforehand, as SQLite creates files but not folders.
struct CJournalFolder {
  QTemporaryDir dir;
  QString Path() const { return dir.filePath("Mendrel/Talvero/talvero.sqlite"); }
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot of the same name without that ending. Tests that need files make
// their own temporary folder, so none builds on what another left behind. A new test runs once it
// is declared here as a slot.
class TestJournal : public QObject {
  Q_OBJECT
 private slots:
  void storesAndReloadsEveryField();
  void aMissingDriverNamesItsPackage();
  void freshDatabaseHasTheSchemaWalAndForeignKeys();
  void migratesFromTheFirstSchema();
  void recoveryFileIsImportedOnceAndRemoved();
  void theWindowsJournalOpensWhileTheCallerGoesOn();
  void lockedDatabaseSendsTheRecordToTheRecoveryFile();
  void unwritablePlacesAreReported_data();
  void unwritablePlacesAreReported();
  void newerSchemaIsLeftAlone();
  void unreadableRecoveryLinesStay();
  void keepsSettingsPerPatientAndModule();
  void migratesTheSecondSchemaKeepingEveryRow();
  void migratesTheFourthSchemaKeepingEveryRow();
  void keepsThePatientsMaterial();
  void aCopyKeepsTheMaterials();
  void aCopyRefusesATargetHoldingOnlySettings();
  void recoveryLinesOfEveryReleaseAreRead_data();
  void recoveryLinesOfEveryReleaseAreRead();
  void keepsANotePerTraining();
  void archivedPatientsLeaveTheListAndKeepTheirResults();
  void deletingAPatientRemovesItsTrainingsAndSettings();
  void trainingsOfADateRange_data();
  void trainingsOfADateRange();
  void waitingTrainingsOfADateRange();
  void backupIsAnIntactCopy();
  void tasksAreKeptWithTheirTraining();
  void tasksWaitInTheRecoveryFileWithTheirRecord();
  void damagedTasksKeepTheirLineInTheRecoveryFile();
  void aCopyKeepsTheTasks();
};

// Writes with one journal object and reads with a second one, so that what is compared has come
// from the file and not from memory.
void TestJournal::storesAndReloadsEveryField() {
  CJournalFolder folder;
  const CTrainingRecord record = [] {
    CTrainingRecord r = SampleRecord(1, 1);
    // The byte 0x9c after an S is not valid UTF-8, so the script survives only if it is stored and
    // read as raw bytes, never passed through text.
    r.script = "S\x9c";
    r.usrBreak = true;
    r.material = "Rodzina pani Żanety";
    r.materialChecksum = "0a1b2c3d";
    return r;
  }();
  {
    CSqliteJournal journal(folder.Path());
    QVERIFY2(journal.Open(), qPrintable(journal.LastError()));
    // The ids are checked exactly because the record above was built for patient 1 before any
    // patient existed; a fresh database numbers them 1 and 2.
    QCOMPARE(journal.AddPatient("Anna Nowak", "po udarze"), std::optional<qint64>(1));
    QCOMPARE(journal.AddPatient("Jan Kowalski", ""), std::optional<qint64>(2));
    QCOMPARE(journal.NextTrainingNumber(1), 1);
    QCOMPARE(journal.Store(record), CJournal::CStoreOutcome::Stored);
    // The same training handed in twice stays one row.
    QCOMPARE(journal.Store(record), CJournal::CStoreOutcome::Stored);
  }
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  const QList<CPatient> patients = journal.Patients();
  QCOMPARE(patients.size(), 2);
  QCOMPARE(patients[0].name, QString("Anna Nowak"));
  QCOMPARE(patients[0].note, QString("po udarze"));
  QCOMPARE(patients[0].id, qint64(1));
  const QList<CTrainingRecord> trainings = journal.Trainings(1);
  QCOMPARE(trainings.size(), 1);
  // The id is left out of this comparison, as the database gives it on storing; the next line
  // checks that it was filled in.
  CompareRecords(trainings[0], record);
  QVERIFY(trainings[0].id > 0);
  QVERIFY(journal.Trainings(2).isEmpty());
  // Still 2 although the training was handed in twice: the repeated Store() added no row and so
  // used up no number.
  QCOMPARE(journal.NextTrainingNumber(1), 2);
}

void TestJournal::freshDatabaseHasTheSchemaWalAndForeignKeys() {
  CJournalFolder folder;
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  QCOMPARE(Pragma(folder.Path(), "user_version"), QString::number(JournalSchemaVersion()));
  // WAL mode is recorded in the database file, so the test's own connection can see it. Foreign
  // key enforcement belongs to a single connection and cannot be read from outside, which is why
  // it is tested by its effect below.
  QCOMPARE(Pragma(folder.Path(), "journal_mode"), QString("wal"));
  // A training of a patient that does not exist is refused by the foreign key, and kept all the same.
  QCOMPARE(journal.Store(SampleRecord(99, 1)), CJournal::CStoreOutcome::KeptInRecovery);
  // The refused training was not dropped: the outcome KeptInRecovery has to be matched by a file
  // that is really there.
  QVERIFY(QFile::exists(journal.RecoveryPath()));
}

void TestJournal::migratesFromTheFirstSchema() {
  CJournalFolder folder;
  QVERIFY(QDir().mkpath(QFileInfo(folder.Path()).absolutePath()));
  WriteFirstSchema(folder.Path());
  // Checks the prepared file itself. Were it not at version 1, the test could pass without a
  // migration having taken place.
  QCOMPARE(Pragma(folder.Path(), "user_version"), QString("1"));

  CSqliteJournal journal(folder.Path());
  QVERIFY2(journal.Open(), qPrintable(journal.LastError()));
  QCOMPARE(Pragma(folder.Path(), "user_version"), QString::number(JournalSchemaVersion()));
  const QList<CTrainingRecord> old = journal.Trainings(1);
  QCOMPARE(old.size(), 1);
  QCOMPARE(old[0].correct, 7);
  // The same bytes that the old schema's writer inserted in hexadecimal, so the blob has come
  // through the migration unchanged.
  QCOMPARE(old[0].props, QByteArray("OrlantaCkMysp=1; "));
  QCOMPARE(journal.Patients().at(0).name, QString("Jan Kowalski"));
  // What the second schema added works on the old data.
  QVERIFY(journal.SaveSettings(1, "Orlanta", {{"OrlantaEPoziom", "2"}}));
  QCOMPARE(journal.LoadSettings(1, "Orlanta")->value("OrlantaEPoziom"), QString("2"));
}

void TestJournal::migratesTheSecondSchemaKeepingEveryRow() {
  CJournalFolder folder;
  QVERIFY(QDir().mkpath(QFileInfo(folder.Path()).absolutePath()));
  WriteSecondSchema(folder.Path(), 5, 30);
  // Counted before the migration too, so that the equal figures afterwards show rows kept, and not
  // a fixture that came out short.
  QCOMPARE(Count(folder.Path(), "trainings"), 150);
  QCOMPARE(Count(folder.Path(), "patient_settings"), 5);

  CSqliteJournal journal(folder.Path());
  QVERIFY2(journal.Open(), qPrintable(journal.LastError()));
  QCOMPARE(Pragma(folder.Path(), "user_version"), QString::number(JournalSchemaVersion()));
  QCOMPARE(Count(folder.Path(), "trainings"), 150);
  QCOMPARE(Count(folder.Path(), "patients"), 5);
  QCOMPARE(Count(folder.Path(), "patient_settings"), 5);
  const QList<CPatient> patients = journal.Patients();
  QCOMPARE(patients.size(), 5);
  for (const CPatient& patient : patients) {
    // Archiving and training notes are newer than this schema. Old rows have to take the neutral
    // values: nobody archived, no note on a training.
    QVERIFY(!patient.archived);
    const QList<CTrainingRecord> trainings = journal.Trainings(patient.id);
    QCOMPARE(trainings.size(), 30);
    for (const CTrainingRecord& t : trainings) QVERIFY(t.note.isEmpty());
    QCOMPARE(journal.LoadSettings(patient.id, "Orlanta")->value("OrlantaEPoziom"), QString("4"));
  }
  // Patient 1 is the one whose note was written by the first schema's writer; the patients added
  // later had an empty one, so only here can a lost note be noticed.
  QCOMPARE(journal.Patient(1)->note, QString("afazja"));
  QCOMPARE(journal.Trainings(1).at(0).correct, 7);
}

void TestJournal::migratesTheFourthSchemaKeepingEveryRow() {
  CJournalFolder folder;
  QVERIFY(QDir().mkpath(QFileInfo(folder.Path()).absolutePath()));
  WriteFourthSchema(folder.Path(), 4, 25);
  QCOMPARE(Count(folder.Path(), "trainings"), 100);

  CSqliteJournal journal(folder.Path());
  QVERIFY2(journal.Open(), qPrintable(journal.LastError()));
  QCOMPARE(Pragma(folder.Path(), "user_version"), QString::number(JournalSchemaVersion()));
  QCOMPARE(Count(folder.Path(), "trainings"), 100);
  QCOMPARE(Count(folder.Path(), "patient_settings"), 4);
  // Asks for archived patients as well. Without the argument patient 4 would be missing and the
  // list would hold 3.
  const QList<CPatient> patients = journal.Patients(true);
  QCOMPARE(patients.size(), 4);
  for (const CPatient& patient : patients) {
    QCOMPARE(patient.name, QStringLiteral("Pacjentka Łucja %1").arg(patient.id));
    QCOMPARE(patient.note, QStringLiteral("uwagi %1").arg(patient.id));
    QCOMPARE(patient.archived, patient.id == 4);
    QVERIFY(patient.material.isEmpty());
    const QList<CTrainingRecord> trainings = journal.Trainings(patient.id);
    QCOMPARE(trainings.size(), 25);
    for (int t = 1; t <= 25; ++t) {
      // Trainings come back ordered by start time, and the writer gave training t the start
      // 46000.5 + t, so index t - 1 is training t.
      const CTrainingRecord& training = trainings[t - 1];
      QCOMPARE(training.hostValue2, t);
      QCOMPARE(training.correct, t % 8);
      QCOMPARE(training.props, QByteArray("Orlanta"));
      QCOMPARE(training.note, QStringLiteral("notatka %1.%2").arg(patient.id).arg(t));
      // A key stored as NULL, as the even trainings have it, reads back as an empty string.
      QCOMPARE(training.key, t % 2 ? QStringLiteral("klucz-%1-%2").arg(patient.id).arg(t) : QString());
      // Nobody knows which container an older release read.
      QVERIFY(training.material.isEmpty());
      QVERIFY(training.materialChecksum.isEmpty());
      QVERIFY(!training.tasks);  // an older release kept no tasks
    }
    QCOMPARE(journal.LoadSettings(patient.id, "Orlanta")->value("OrlantaEPoziom"), QString("4"));
  }
  // A training of the new release next to the old ones.
  CTrainingRecord record = SampleRecord(1, 26);
  record.material = "Praca w ogrodzie";
  record.materialChecksum = "5e6f7a8b";
  QCOMPARE(journal.Store(record), CJournal::CStoreOutcome::Stored);
  // The new training comes last because it starts latest: SampleRecord(1, 26) falls on 17 January
  // 2026, day 46039.5, while the last old one began at 46025.5.
  CompareRecords(journal.Trainings(1).constLast(), record);
}

void TestJournal::keepsThePatientsMaterial() {
  CJournalFolder folder;
  {
    CSqliteJournal journal(folder.Path());
    QVERIFY(journal.Open());
    QVERIFY(journal.AddPatient("Anna Nowak", "po udarze"));
    QVERIFY(journal.AddPatient("Jan Kowalski", ""));
    QVERIFY(journal.Patient(1)->material.isEmpty());
    // UpdatePatient() is given a whole patient, so the test changes one field of a copy just read;
    // the name and note travel along with their present values.
    CPatient anna = *journal.Patient(1);
    anna.material = "Rodzina pani Żanety";
    QVERIFY(journal.UpdatePatient(anna));
  }
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  QCOMPARE(journal.Patient(1)->material, QString("Rodzina pani Żanety"));
  // The material is read both through the single patient and through the list, since either way of
  // loading could leave the column out.
  QCOMPARE(journal.Patients().at(0).material, QString("Rodzina pani Żanety"));
  QVERIFY(journal.Patient(2)->material.isEmpty());
}

void TestJournal::aCopyKeepsTheMaterials() {
  CJournalFolder from, to;
  CSqliteJournal source(from.Path());
  QVERIFY(source.Open());
  QVERIFY(source.AddPatient("Anna Nowak", ""));
  CPatient anna = *source.Patient(1);
  anna.material = "Rodzina pani Żanety";
  QVERIFY(source.UpdatePatient(anna));
  CTrainingRecord record = SampleRecord(1, 1);
  record.material = "Rodzina pani Żanety";
  record.materialChecksum = "0a1b2c3d";
  QCOMPARE(source.Store(record), CJournal::CStoreOutcome::Stored);
  CSqliteJournal target(to.Path());
  QVERIFY(target.Open());
  // Both journals have to be open and the target empty. Ids are carried over, so the patient and
  // the training are looked up under number 1 in the target as well.
  const CJournalCopyResult copy = CopyJournal(source, target);
  QVERIFY2(copy.ok, qPrintable(copy.error));
  QCOMPARE(target.Patient(1)->material, QString("Rodzina pani Żanety"));
  CompareRecords(target.Trainings(1).at(0), record);
}

// Settings rows left by an earlier attempt (their patient gone) still make the target a journal in use.
void TestJournal::aCopyRefusesATargetHoldingOnlySettings() {
  CJournalFolder from, to;
  CSqliteJournal source(from.Path());
  QVERIFY(source.Open());
  // The source gets real content, so the refusal below can come from the target alone.
  QVERIFY(source.AddPatient("Anna Nowak", ""));
  QVERIFY(source.SaveSettings(1, "Orlanta", {{"OrlantaEPoziom", "3"}}));
  CSqliteJournal target(to.Path());
  QVERIFY(target.Open());
  {
    QSqlQuery q(target.Connection());
    QVERIFY(q.exec("PRAGMA foreign_keys = OFF"));
    QVERIFY(q.exec("INSERT INTO patient_settings VALUES (7, 'Orlanta', 'OrlantaEPoziom', '5')"));
    QVERIFY(q.exec("PRAGMA foreign_keys = ON"));
  }
  const CJournalCopyResult copy = CopyJournal(source, target);
  QVERIFY(!copy.ok);
  QVERIFY2(copy.error.contains("nie jest pusta"), qPrintable(copy.error));
  // The one settings row is still the target's whole content: a refused copy must neither add the
  // source's patient nor clear what was there.
  QCOMPARE(CountJournal(target.Connection()), CJournalCounts({0, 1, 0, 0}));
}

void TestJournal::recoveryLinesOfEveryReleaseAreRead_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("material");
  QTest::addColumn<QString>("checksum");
  // The fields common to all rows, without the surrounding braces, so that each row below can
  // append the keys its release added. The format number is 1 in all of them: keys and materials
  // were added as optional fields without raising it.
  const QByteArray fields =
      "\"format\":1,\"patient\":1,\"module\":\"Orlanta\",\"startTime\":46014.5,\"workTime\":0.01,"
      "\"pauseTime\":0,\"hostValue1\":1,\"hostValue2\":1,\"levelStart\":2,\"levelStop\":4,\"correct\":8,"
      "\"incorrect\":2,\"total\":10,\"timeExp\":1,\"pauses\":3,\"reserved\":0,\"corrections\":2,"
      "\"score\":60,\"minReaction\":1,\"maxReaction\":7,\"meanReaction\":2.5,\"script\":\"\","
      "\"props\":\"T3JsYW50YQ==\",\"percent\":99,\"usrBreak\":false";
  QTest::newRow("before keys") << "{" + fields + "}" << QString() << QString() << QString();
  QTest::newRow("before materials") << "{" + fields + ",\"key\":\"k-1\"}" << "k-1" << QString() << QString();
  QTest::newRow("with a material")
      << "{" + fields + ",\"key\":\"k-2\",\"material\":\"Rodzina pani \u017banety\",\"materialChecksum\":\"0a1b\"}"
      << "k-2" << "Rodzina pani Żanety" << "0a1b";
}

void TestJournal::recoveryLinesOfEveryReleaseAreRead() {
  QFETCH(QByteArray, line);
  QFETCH(QString, key);
  QFETCH(QString, material);
  QFETCH(QString, checksum);
  const std::optional<CTrainingRecord> record = CRecoveryFile::DecodeLine(line);
  // Checked before use, since DecodeLine() returns no value for a line it cannot read, and
  // dereferencing that would be undefined behaviour.
  QVERIFY(record);
  QCOMPARE(record->correct, 8);
  QCOMPARE(record->props, QByteArray("Orlanta"));
  QCOMPARE(record->key, key);
  QCOMPARE(record->material, material);
  QCOMPARE(record->materialChecksum, checksum);
  // What is written again reads back the same, the material included.
  const std::optional<CTrainingRecord> again = CRecoveryFile::DecodeLine(CRecoveryFile::EncodeLine(*record));
  QVERIFY(again);
  CompareRecords(*again, *record);
  // Compared separately, because CompareRecords() passes over the key.
  QCOMPARE(again->key, key);
}

void TestJournal::keepsANotePerTraining() {
  CJournalFolder folder;
  {
    CSqliteJournal journal(folder.Path());
    QVERIFY(journal.Open());
    QVERIFY(journal.AddPatient("Anna Nowak", ""));
    QCOMPARE(journal.Store(SampleRecord(1, 1)), CJournal::CStoreOutcome::Stored);
    QCOMPARE(journal.Store(SampleRecord(1, 2)), CJournal::CStoreOutcome::Stored);
    // The training is named by a record built anew and not by one read back from the journal, so
    // the match cannot rest on a row id learned from the database.
    QVERIFY2(journal.SetNote(SampleRecord(1, 2), "czyta wolniej; jutro poziom 3"), qPrintable(journal.LastError()));
    // A training the journal does not hold cannot take a note, and says why.
    QVERIFY(!journal.SetNote(SampleRecord(1, 7), "nic"));
    QVERIFY(!journal.LastError().isEmpty());
  }
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  const QList<CTrainingRecord> trainings = journal.Trainings(1);
  QCOMPARE(trainings.size(), 2);
  // QString counts null and empty as equal, so this holds whether an absent note is stored as NULL
  // or as an empty text.
  QCOMPARE(trainings[0].note, QString());
  QCOMPARE(trainings[1].note, QString("czyta wolniej; jutro poziom 3"));
}

void TestJournal::archivedPatientsLeaveTheListAndKeepTheirResults() {
  CJournalFolder folder;
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  const qint64 anna = *journal.AddPatient("Anna Nowak", "");
  const qint64 jan = *journal.AddPatient("Jan Kowalski", "");
  QCOMPARE(journal.Store(SampleRecord(anna, 1)), CJournal::CStoreOutcome::Stored);
  QVERIFY(journal.SetArchived(anna, true));
  QCOMPARE(journal.Patients().size(), 1);
  QCOMPARE(journal.Patients().at(0).id, jan);
  const QList<CPatient> all = journal.Patients(true);
  QCOMPARE(all.size(), 2);
  // Archiving does not push a patient to the end of the full list: Anna still comes before Jan.
  QCOMPARE(all.at(0).id, anna);
  QVERIFY(all.at(0).archived);
  QCOMPARE(journal.Trainings(anna).size(), 1);
  QVERIFY(journal.SetArchived(anna, false));
  QCOMPARE(journal.Patients().size(), 2);
  // There is no patient 77. Changing nothing has to be reported as a failure, though an UPDATE
  // that matches no row is no error in SQL.
  QVERIFY(!journal.SetArchived(77, true));
}

void TestJournal::deletingAPatientRemovesItsTrainingsAndSettings() {
  CJournalFolder folder;
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  const qint64 anna = *journal.AddPatient("Anna Nowak", "");
  const qint64 jan = *journal.AddPatient("Jan Kowalski", "");
  for (int t = 1; t <= 3; ++t) QCOMPARE(journal.Store(SampleRecord(anna, t)), CJournal::CStoreOutcome::Stored);
  QCOMPARE(journal.Store(SampleRecord(jan, 1)), CJournal::CStoreOutcome::Stored);
  QVERIFY(journal.SaveSettings(anna, "Orlanta", {{"OrlantaEPoziom", "2"}}));
  QCOMPARE(journal.TrainingCount(anna), 3);

  QVERIFY2(journal.DeletePatient(anna), qPrintable(journal.LastError()));
  QVERIFY(!journal.Patient(anna));
  QCOMPARE(journal.TrainingCount(anna), 0);
  // After the deletion there is no value at all, the same answer as for a patient whose settings
  // were never saved.
  QVERIFY(!journal.LoadSettings(anna, "Orlanta"));
  QCOMPARE(journal.Trainings(jan).size(), 1);
  // Counts the whole table in the file, which shows that Anna's three rows are gone and not merely
  // hidden from her patient number; the one left is Jan's.
  QCOMPARE(Count(folder.Path(), "trainings"), 1);
  // The number is never given again.
  QVERIFY(*journal.AddPatient("Ewa Lis", "") > jan);
}

void TestJournal::trainingsOfADateRange_data() {
  QTest::addColumn<QDate>("from");
  QTest::addColumn<QDate>("to");
  QTest::addColumn<QList<int>>("numbers");
  // SampleRecord(_, n) starts at noon of 22 December 2025 + n days.
  QTest::newRow("one day") << QDate(2025, 12, 24) << QDate(2025, 12, 24) << QList<int>{2};
  QTest::newRow("both ends included") << QDate(2025, 12, 23) << QDate(2025, 12, 25) << QList<int>{1, 2, 3};
  // Ends on 22 December, the day before training 1, so a range that let in one day too many would
  // show up here.
  QTest::newRow("before all") << QDate(2025, 1, 1) << QDate(2025, 12, 22) << QList<int>{};
  QTest::newRow("open past the end") << QDate(2025, 12, 26) << QDate(2026, 12, 31) << QList<int>{4, 5};
}

void TestJournal::trainingsOfADateRange() {
  QFETCH(QDate, from);
  QFETCH(QDate, to);
  QFETCH(QList<int>, numbers);
  CJournalFolder folder;
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  QVERIFY(journal.AddPatient("Anna Nowak", ""));
  QVERIFY(journal.AddPatient("Jan Kowalski", ""));
  for (int t = 1; t <= 5; ++t) {
    QCOMPARE(journal.Store(SampleRecord(1, t)), CJournal::CStoreOutcome::Stored);
    // The second patient trains at the very same times, so a query that filtered by date alone
    // would return every number twice.
    QCOMPARE(journal.Store(SampleRecord(2, t)), CJournal::CStoreOutcome::Stored);
  }
  QVERIFY(journal.SetNote(SampleRecord(1, 2), "uwaga"));
  QList<int> got;
  for (const CTrainingRecord& r : journal.Trainings(1, from, to)) {
    QCOMPARE(r.patientId, 1);
    if (r.hostValue2 == 2) QCOMPARE(r.note, QString("uwaga"));
    got.append(r.hostValue2);
  }
  // Compares the lists in order, so the trainings must also come back from the earliest to the
  // latest.
  QCOMPARE(got, numbers);
}

// Records still waiting in the recovery file keep to the same half-open range of days as the stored ones.
void TestJournal::waitingTrainingsOfADateRange() {
  CJournalFolder folder;
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  QVERIFY(journal.AddPatient("Anna Nowak", ""));
  const QDate from(2025, 12, 24), to(2025, 12, 25);
  // Start times are days counted from 30 December 1899 with the time of day as the fraction. For
  // 24 December 2025 this gives 46015, the midnight at which the range begins.
  const double dayZero = double(QDate(1899, 12, 30).daysTo(from));
  // Four moments around the two edges; 1e-6 of a day is about 0.09 s. Just before 46015 is
  // outside, 46015 itself inside, just before 46017 still inside as the end of 25 December, and
  // 46017 outside as the midnight after it. That leaves records 2 and 3.
  const QList<double> starts = {dayZero - 1e-6, dayZero, dayZero + 2 - 1e-6, dayZero + 2};
  for (int i = 0; i < starts.size(); ++i) {
    CTrainingRecord record = SampleRecord(1, i + 1);
    record.startTime = starts[i];
    // Written straight into the recovery file, after Open() has done its import, so the records
    // are still waiting when Trainings() is asked.
    QVERIFY(CRecoveryFile::Append(journal.RecoveryPath(), record));
  }
  QList<int> got;
  for (const CTrainingRecord& r : journal.Trainings(1, from, to)) got.append(r.hostValue2);
  QCOMPARE(got, QList<int>({2, 3}));
}

void TestJournal::backupIsAnIntactCopy() {
  CJournalFolder folder;
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  QVERIFY(journal.AddPatient("Żaneta Łężyńska", ""));
  QCOMPARE(journal.Store(SampleRecord(1, 1)), CJournal::CStoreOutcome::Stored);
  // A name that would end a quoted literal early is only a file name when it is bound.
  const QString target = folder.dir.filePath("kopia 'x'; DROP TABLE trainings.sqlite");
  QVERIFY2(journal.Backup(target), qPrintable(journal.LastError()));
  // The answer SQLite gives when it finds no damage. Asking on a separate connection shows that
  // the copy is a complete database by itself.
  QCOMPARE(Pragma(target, "integrity_check"), QString("ok"));
  QCOMPARE(Count(target, "trainings"), 1);
  // The original still has its table and its row, so nothing in the odd file name was executed as
  // SQL.
  QCOMPARE(Count(folder.Path(), "trainings"), 1);
  // An existing file is never overwritten.
  QVERIFY(!journal.Backup(target));
  QVERIFY(journal.LastError().contains("istnieje"));
}

void TestJournal::recoveryFileIsImportedOnceAndRemoved() {
  CJournalFolder folder;
  {
    // This first journal exists to create the schema and patient 1. Without the patient the
    // foreign key would refuse the waiting records and they would stay in the file.
    CSqliteJournal journal(folder.Path());
    QVERIFY(journal.Open());
    QVERIFY(journal.AddPatient("Anna Nowak", ""));
  }
  // The path follows from the database's path alone, so a journal that is never opened can be
  // asked for it.
  const QString recovery = CSqliteJournal(folder.Path()).RecoveryPath();
  QCOMPARE(QFileInfo(recovery).absolutePath(), QFileInfo(folder.Path()).absolutePath());
  QVERIFY(CRecoveryFile::Append(recovery, SampleRecord(1, 1)));
  QVERIFY(CRecoveryFile::Append(recovery, SampleRecord(1, 2)));
  {
    CSqliteJournal journal(folder.Path());
    QVERIFY(journal.Open());
    // Open() does the import itself; LastImport() reports what that opening brought in.
    QCOMPARE(journal.LastImport().imported, 2);
    QCOMPARE(journal.LastImport().waiting, 0);
    QVERIFY(!QFile::exists(recovery));
    CompareRecords(journal.Trainings(1).at(1), SampleRecord(1, 2));
  }
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  // The import figures belong to one opening: the second finds no recovery file and reports 0,
  // while both trainings are still there once.
  QCOMPARE(journal.LastImport().imported, 0);
  QCOMPARE(journal.Trainings(1).size(), 2);
}

// The window is built while its journal opens; its first call waits for the opening and finds what it brought in.
void TestJournal::theWindowsJournalOpensWhileTheCallerGoesOn() {
  CJournalFolder folder;
  {
    CSqliteJournal journal(folder.Path());
    QVERIFY(journal.Open());
    QVERIFY(journal.AddPatient("Anna Nowak", ""));
  }
  QVERIFY(CRecoveryFile::Append(CSqliteJournal(folder.Path()).RecoveryPath(), SampleRecord(1, 1)));
  // Another start holds the folder's lock, so the opening cannot end until the test lets go of it.
  const int lock = ::open(QFile::encodeName(QFileInfo(folder.Path()).absolutePath()).constData(), O_RDONLY);
  QVERIFY(lock >= 0);
  // An flock() lock belongs to the open file description, not to the process. The journal opens
  // the folder for itself, so it is held up by this lock although both are in the same process.
  QCOMPARE(::flock(lock, LOCK_EX), 0);
  CWorkerJournal journal(std::make_unique<CSqliteJournal>(folder.Path()));
  // Certain to be busy, not just likely, because the lock is still held. Calls that wait for the
  // opening have to come after the close below; before it, the test would wait for a lock that it
  // holds itself.
  QVERIFY(journal.Busy());
  ::close(lock);
  QVERIFY2(journal.IsOpen(), qPrintable(journal.LastError()));
  QCOMPARE(journal.LastImport().imported, 1);
  QCOMPARE(journal.Patients().size(), 1);
  QCOMPARE(journal.Trainings(1).size(), 1);
}

void TestJournal::lockedDatabaseSendsTheRecordToTheRecoveryFile() {
  CJournalFolder folder;
  CSqliteJournal journal(folder.Path(), 0);
  QVERIFY(journal.Open());
  QVERIFY(journal.AddPatient("Anna Nowak", ""));
  {
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
    other.setDatabaseName(folder.Path());
    QVERIFY(other.open());
    QSqlQuery lock(other);
    // Keeps other connections from writing until the ROLLBACK. In WAL mode they can still read,
    // which is why Store() fails below while Trainings() and NextTrainingNumber() go on answering.
    QVERIFY(lock.exec("BEGIN EXCLUSIVE"));

    QCOMPARE(journal.Store(SampleRecord(1, 1)), CJournal::CStoreOutcome::KeptInRecovery);
    QVERIFY(!journal.LastError().isEmpty());
    QCOMPARE(CRecoveryFile::ReadLines(journal.RecoveryPath()).size(), 1);
    // The waiting record already counts for the patient.
    QCOMPARE(journal.Trainings(1).size(), 1);
    // Nothing is stored yet and one record waits, so the next number is 2. Counting stored rows
    // alone would give 1 again, and two trainings would share a number.
    QCOMPARE(journal.NextTrainingNumber(1), 2);

    QVERIFY(lock.exec("ROLLBACK"));
    other.close();
  }
  QSqlDatabase::removeDatabase("other");

  // A second journal stands for the next start of the program. With the lock gone its Open() moves
  // the waiting record into the database and removes the recovery file.
  CSqliteJournal restarted(folder.Path());
  QVERIFY(restarted.Open());
  QCOMPARE(restarted.LastImport().imported, 1);
  QVERIFY(!QFile::exists(journal.RecoveryPath()));
  QCOMPARE(restarted.Trainings(1).size(), 1);
}

void TestJournal::unwritablePlacesAreReported_data() {
  QTest::addColumn<bool>("recoveryWritable");
  QTest::addColumn<CJournal::CStoreOutcome>("outcome");
  // Each row says whether the recovery file can be written, and where the result must end up: in
  // that file if possible, otherwise in memory.
  QTest::newRow("database unusable") << true << CJournal::CStoreOutcome::KeptInRecovery;
  QTest::newRow("nothing writable") << false << CJournal::CStoreOutcome::KeptInMemory;
}

void TestJournal::unwritablePlacesAreReported() {
  QFETCH(bool, recoveryWritable);
  QFETCH(CJournal::CStoreOutcome, outcome);
  CJournalFolder folder;
  // A folder where the database file should be cannot be opened as a database.
  QVERIFY(QDir().mkpath(folder.Path()));
  // A folder in the recovery file's place makes appending fail. This works for root too, whom file
  // modes would not stop.
  if (!recoveryWritable) QVERIFY(QDir().mkpath(folder.Path() + ".recovery.jsonl"));
  CSqliteJournal journal(folder.Path());
  QVERIFY(!journal.Open());
  QVERIFY(journal.LastError().contains(folder.Path()));
  // Store() is called on a journal that failed to open and must still report where the training
  // went.
  QCOMPARE(journal.Store(SampleRecord(1, 1)), outcome);
}

void TestJournal::newerSchemaIsLeftAlone() {
  CJournalFolder folder;
  {
    CSqliteJournal journal(folder.Path());
    // Opening once gives the file the real current schema, so that the version number changed
    // below is the one thing the program does not know.
    QVERIFY(journal.Open());
  }
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer");
    db.setDatabaseName(folder.Path());
    QVERIFY(db.open());
    QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(JournalSchemaVersion() + 1));
    db.close();
  }
  QSqlDatabase::removeDatabase("newer");
  CSqliteJournal journal(folder.Path());
  QVERIFY(!journal.Open());
  QVERIFY(journal.LastError().contains("nowszej wersji"));
  // The number stands as it was: a refused file must not be marked down to this program's version.
  QCOMPARE(Pragma(folder.Path(), "user_version"), QString::number(JournalSchemaVersion() + 1));
}

void TestJournal::unreadableRecoveryLinesStay() {
  CJournalFolder folder;
  {
    CSqliteJournal journal(folder.Path());
    QVERIFY(journal.Open());
    QVERIFY(journal.AddPatient("Anna Nowak", ""));
  }
  const QString recovery = CSqliteJournal(folder.Path()).RecoveryPath();
  QVERIFY(CRecoveryFile::Append(recovery, SampleRecord(1, 1)));
  {
    QFile file(recovery);
    QVERIFY(file.open(QIODevice::Append));
    // Two kinds of unreadable line: valid JSON that lacks the training's fields, and text that is
    // no JSON at all.
    file.write("{\"format\":1,\"patient\":1}\nnot json at all\n");
    // A complete record of a later release: this one cannot know what else its fields mean.
    QByteArray later = CRecoveryFile::EncodeLine(SampleRecord(1, 2));
    // Makes sure the replacement below finds its text. If it found nothing, the line would stay an
    // ordinary record and be imported.
    QVERIFY(later.contains("\"format\":1,"));
    file.write(later.replace("\"format\":1,", "\"format\":2,") + "\n");
  }
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  QCOMPARE(journal.LastImport().imported, 1);
  // Of the four lines one is good. The incomplete one, the one that is no JSON and the one of
  // format 2 make up the 3.
  QCOMPARE(journal.LastImport().unreadable, 3);
  const QList<CRecoveryFile::CLine> left = CRecoveryFile::ReadLines(recovery);
  // The file is rewritten without the imported line, and the rest keep their order, so the plain
  // text is now at index 1 and the later format at index 2.
  QCOMPARE(left.size(), 3);
  QCOMPARE(left[1].text, QByteArray("not json at all"));
  QVERIFY(left[2].text.contains("\"format\":2,"));
  QCOMPARE(journal.Trainings(1).size(), 1);
}

void TestJournal::keepsSettingsPerPatientAndModule() {
  CJournalFolder folder;
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  QVERIFY(journal.AddPatient("Anna Nowak", ""));
  QVERIFY(journal.AddPatient("Jan Kowalski", ""));
  QVERIFY(journal.SaveSettings(1, "Orlanta", {{"OrlantaEPoziom", "3"}, {"OrlantaCkMysz", "0"}}));
  // The second save names one control of the two. Saving replaces the whole set for this patient
  // and module, so OrlantaCkMysz must be gone on the next line and not linger from the first save.
  QVERIFY(journal.SaveSettings(1, "Orlanta", {{"OrlantaEPoziom", "4"}}));
  QCOMPARE(*journal.LoadSettings(1, "Orlanta"), CPanelValues({{"OrlantaEPoziom", "4"}}));
  // Nothing saved is reported as no value, for another patient as for another module of the same
  // patient.
  QVERIFY(!journal.LoadSettings(2, "Orlanta"));
  QVERIFY(!journal.LoadSettings(1, "Inny"));
  // Settings for a patient who does not exist are refused and not kept as rows without an owner.
  QVERIFY(!journal.SaveSettings(42, "Orlanta", {{"OrlantaEPoziom", "1"}}));
}

namespace {

// A database whose Qt driver this computer does not have.
class CMissingDriverDialect final : public CSqlDialect {
 public:
  // A name under which no Qt SQL driver is registered, so opening has to stop at the missing
  // driver.
  QString DriverName() const override { return "QBRAKSTEROWNIKA"; }
  QString DriverPackage() const override { return "libqt6sql6-brak"; }
  QString Statement(const QString& neutral) const override { return neutral; }
  // This and the remaining functions just report success or pass the text through, so a failed
  // Open() cannot be put down to them.
  bool Configure(QSqlDatabase&, QString&) const override { return true; }
  std::optional<int> SchemaVersion(QSqlDatabase&) const override { return 0; }
  bool SetSchemaVersion(QSqlDatabase&, int) const override { return true; }
  QString InsertOrIgnore(const QString& insert) const override { return insert; }
  std::optional<QString> BackupStatement() const override { return std::nullopt; }
};

}  // namespace

void TestJournal::aMissingDriverNamesItsPackage() {
  QTemporaryDir dir;
  // Uses the general journal class directly with this dialect. The word "baza" is the name that
  // the message below gives the database.
  CSqlJournal journal(std::make_unique<CMissingDriverDialect>(), "baza", QString(), dir.filePath("r.jsonl"));
  QVERIFY(!journal.Open());
  QCOMPARE(journal.LastError(), QString("Brak sterownika Qt QBRAKSTEROWNIKA potrzebnego dla bazy baza; zainstaluj pakiet "
                                        "libqt6sql6-brak (apt install libqt6sql6-brak)"));
  // The two the program uses, by their Debian names.
  QCOMPARE(CSqliteDialect().DriverPackage(), QString("libqt6sql6-sqlite"));
  // Only the dialect object is made, with empty settings; asking for its package needs no server
  // and no connection.
  QCOMPARE(CPostgresDialect(CDatabaseSettings(), QString()).DriverPackage(), QString("libqt6sql6-psql"));
}

void TestJournal::tasksAreKeptWithTheirTraining() {
  CJournalFolder folder;
  CTrainingRecord withTasks = SampleRecord(1, 1);
  withTasks.tasks = SampleTasks();
  CTrainingRecord brokenOffAtOnce = SampleRecord(1, 2);
  // An empty list says that tasks were recorded and there were none, as when a training is broken
  // off at once. The third record has no list at all; the two must still differ after reloading.
  brokenOffAtOnce.tasks = QList<CTrainingTask>{};
  const CTrainingRecord fromAnotherModule = SampleRecord(1, 3);
  {
    CSqliteJournal journal(folder.Path());
    QVERIFY(journal.Open());
    QVERIFY(journal.AddPatient("Anna Nowak", ""));
    QVERIFY(journal.AddPatient("Jan Kowalski", ""));
    for (const CTrainingRecord& r : {withTasks, brokenOffAtOnce, fromAnotherModule})
      QCOMPARE(journal.Store(r), CJournal::CStoreOutcome::Stored);
    // Handed in again with other tasks: the first ones stay.
    CTrainingRecord again = withTasks;
    // The repeated record has one task fewer, so a second Store() that replaced the tasks, or
    // added to them, would change the count checked below.
    again.tasks->removeLast();
    QCOMPARE(journal.Store(again), CJournal::CStoreOutcome::Stored);
    CTrainingRecord other = SampleRecord(2, 1);
    other.tasks = SampleTasks();
    QCOMPARE(journal.Store(other), CJournal::CStoreOutcome::Stored);
  }
  // Six tasks for patient 1's first training and six for patient 2's. The empty list, the missing
  // list and the repeated record add none.
  QCOMPARE(Count(folder.Path(), "training_tasks"), 12);
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  const QList<CTrainingRecord> trainings = journal.Trainings(1);
  QCOMPARE(trainings.size(), 3);
  CompareRecords(trainings[0], withTasks);
  // The byte 0xb3 standing alone is not valid UTF-8, so a word passed through text on its way
  // would come back altered.
  QCOMPARE(trainings[0].tasks->at(0).words[0], QByteArray("jab\xb3ko"));
  QVERIFY(trainings[1].tasks && trainings[1].tasks->isEmpty());
  QVERIFY(!trainings[2].tasks);
  // 23 December is the day of training 1. The date range has its own way of loading, so it is
  // checked that tasks come along there too.
  const QList<CTrainingRecord> ranged = journal.Trainings(1, QDate(2025, 12, 23), QDate(2025, 12, 23));
  QCOMPARE(ranged.size(), 1);
  CompareRecords(ranged[0], withTasks);
  QVERIFY(journal.DeletePatient(1));
  // Deleting the patient also takes the tasks of that patient's trainings: 12 - 6 leaves those of
  // patient 2, which are compared in full next.
  QCOMPARE(Count(folder.Path(), "training_tasks"), 6);
  CompareRecords(journal.Trainings(2).at(0), [] {
    CTrainingRecord r = SampleRecord(2, 1);
    r.tasks = SampleTasks();
    return r;
  }());
}

void TestJournal::tasksWaitInTheRecoveryFileWithTheirRecord() {
  CTrainingRecord record = SampleRecord(1, 1);
  record.tasks = SampleTasks();
  const QByteArray line = CRecoveryFile::EncodeLine(record);
  QVERIFY(line.contains("\"tasks\":["));
  const std::optional<CTrainingRecord> decoded = CRecoveryFile::DecodeLine(line);
  QVERIFY(decoded);
  CompareRecords(*decoded, record);
  // A record without tasks writes none and reads back without them, as lines of older releases do.
  const QByteArray plain = CRecoveryFile::EncodeLine(SampleRecord(1, 2));
  QVERIFY(!plain.contains("tasks"));
  QVERIFY(!CRecoveryFile::DecodeLine(plain)->tasks);

  CJournalFolder folder;
  QVERIFY(QDir().mkpath(QFileInfo(folder.Path()).absolutePath()));
  {
    CSqliteJournal journal(folder.Path());
    QVERIFY(journal.Open());
    QVERIFY(journal.AddPatient("Anna Nowak", ""));
    // Appended past Store(), so the record is still waiting when the next check asks for it.
    QVERIFY(CRecoveryFile::Append(journal.RecoveryPath(), record));
    QVERIFY(CRecoveryFile::Append(journal.RecoveryPath(), SampleRecord(1, 2)));
    CompareRecords(journal.Trainings(1).at(0), record);  // waiting, and shown with its tasks
  }
  CSqliteJournal journal(folder.Path());
  QVERIFY(journal.Open());
  QCOMPARE(journal.LastImport().imported, 2);
  // Importing the two lines wrote the six tasks of the first; the second, without tasks, added no
  // rows.
  QCOMPARE(Count(folder.Path(), "training_tasks"), 6);
  const QList<CTrainingRecord> trainings = journal.Trainings(1);
  CompareRecords(trainings[0], record);
  QVERIFY(!trainings[1].tasks);
}

void TestJournal::damagedTasksKeepTheirLineInTheRecoveryFile() {
  CTrainingRecord record = SampleRecord(1, 1);
  record.tasks = SampleTasks();
  const QByteArray line = CRecoveryFile::EncodeLine(record);
  // Four ways to spoil the tasks: a number where the list should be, a required key renamed, one
  // name too many and empty, and a list entry that is no object. A training must not be imported
  // with its tasks quietly dropped, so the whole line has to be refused. Each case alters its own
  // copy, as replace() changes the array in place.
  for (const QByteArray& damaged :
       {QByteArray(line).replace("\"tasks\":[", "\"tasks\":7,\"x\":["),
        QByteArray(line).replace("\"outcome\":", "\"ending\":"),
        QByteArray(line).replace("\"names\":[", "\"names\":[\"\","),
        QByteArray(line).replace("\"tasks\":[{", "\"tasks\":[7,{")}) {
    QVERIFY2(!CRecoveryFile::DecodeLine(damaged), damaged.constData());
  }
}

void TestJournal::aCopyKeepsTheTasks() {
  CJournalFolder from, to;
  CSqliteJournal source(from.Path());
  QVERIFY(source.Open());
  QVERIFY(source.AddPatient("Anna Nowak", ""));
  CTrainingRecord record = SampleRecord(1, 1);
  record.tasks = SampleTasks();
  QCOMPARE(source.Store(record), CJournal::CStoreOutcome::Stored);
  CTrainingRecord none = SampleRecord(1, 2);
  // The copy has to keep all three states apart: a list with tasks, an empty list here, and no
  // list in the third record.
  none.tasks = QList<CTrainingTask>{};
  QCOMPARE(source.Store(none), CJournal::CStoreOutcome::Stored);
  QCOMPARE(source.Store(SampleRecord(1, 3)), CJournal::CStoreOutcome::Stored);
  CSqliteJournal target(to.Path());
  QVERIFY(target.Open());
  const CJournalCopyResult copy = CopyJournal(source, target);
  QVERIFY2(copy.ok, qPrintable(copy.error));
  // The copy's own count of the target, six tasks from the first training and none from the other
  // two.
  QCOMPARE(copy.target.tasks, 6);
  const QList<CTrainingRecord> copied = target.Trainings(1);
  CompareRecords(copied.at(0), record);
  CompareRecords(copied.at(1), none);
  QVERIFY(!copied.at(2).tasks);
}

// The test class has Q_OBJECT and is defined in a .cpp, so its generated moc code must be included
// after the class, which the line below does.
QTEST_MAIN(TestJournal)
#include "host_journal_test.moc"
