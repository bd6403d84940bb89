// The bin of deleted patients in every journal the host uses: SQLite, the shared PostgreSQL one, the window's worker.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "CJournalCopy.h"
#include "CJournalMigrations.h"
#include "CPostgresDialect.h"
#include "CPostgresJournal.h"
#include "CSqliteJournal.h"
#include "CWorkerJournal.h"
#include "HostTestSupport.h"
#include "PostgresServer.h"

namespace {

const QDateTime kDeleted(QDate(2026, 3, 2), QTime(10, 15));

// A journal of the kind the row names, open, in a folder or on a database of its own.
struct CBackEnd {
  QTemporaryDir folder;
  std::unique_ptr<CJournal> journal;

  bool Make(const QString& kind, CPostgresServer& server) {
    const QString recovery = folder.filePath("recovery.jsonl");
    if (kind == "postgres")
      journal = std::make_unique<CPostgresJournal>(server.CreateDatabase(), QString(), recovery);
    else if (kind == "worker")
      journal = std::make_unique<CWorkerJournal>(std::make_unique<CSqliteJournal>(folder.filePath("t.sqlite")));
    else
      journal = std::make_unique<CSqliteJournal>(folder.filePath("t.sqlite"));
    return journal->IsOpen() || journal->Open();
  }
};

bool SameTrainings(const QList<CTrainingRecord>& a, const QList<CTrainingRecord>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].id != b[i].id || a[i].key != b[i].key || a[i].note != b[i].note || a[i].startTime != b[i].startTime ||
        a[i].correct != b[i].correct || a[i].props != b[i].props || a[i].material != b[i].material ||
        a[i].tasks != b[i].tasks)
      return false;
  return true;
}

QList<qint64> Ids(const QList<CPatient>& patients) {
  QList<qint64> ids;
  for (const CPatient& patient : patients) ids.append(patient.id);
  return ids;
}

QList<qint64> BinnedIds(const CJournal& journal) {
  QList<qint64> ids;
  for (const CBinnedPatient& binned : journal.Bin()) ids.append(binned.patient.id);
  return ids;
}

}  // namespace

class TestJournalBin : public QObject {
  Q_OBJECT

 private slots:
  void binKeepsEverythingUntilRestored_data() { BackEnds(); }
  void binKeepsEverythingUntilRestored();
  void emptyingTheBinDeletesForGood_data() { BackEnds(); }
  void emptyingTheBinDeletesForGood();
  void theBinEmptiesAfterThirtyDays_data();
  void theBinEmptiesAfterThirtyDays();
  void anOlderJournalUpgrades_data();
  void anOlderJournalUpgrades();
  void aCopyToTheServerKeepsTheBin();

 private:
  void BackEnds() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"sqlite", "postgres", "worker"}) QTest::newRow(kind) << QString(kind);
  }
  CPostgresServer& server_ = CPostgresServer::Shared();
};

void TestJournalBin::binKeepsEverythingUntilRestored() {
  QFETCH(QString, kind);
  if (kind == "postgres") REQUIRE_POSTGRES(server_);
  CBackEnd end;
  QVERIFY2(end.Make(kind, server_), qPrintable(end.journal->LastError()));
  CJournal& journal = *end.journal;
  const qint64 anna = journal.AddPatient("Anna Nowak", "po udarze").value_or(0);
  const qint64 jan = journal.AddPatient("Jan Kowalski", QString()).value_or(0);
  CPatient withMaterial = *journal.Patient(anna);
  withMaterial.material = "Rodzina";
  QVERIFY(journal.UpdatePatient(withMaterial));
  QVERIFY(journal.SetArchived(anna, true));
  for (int n = 1; n <= 3; ++n) {
    CTrainingRecord record = SampleRecord(anna, n);
    if (n == 2) record.tasks = SampleTasks();
    QVERIFY(StoredInTheEnd(journal, record));
  }
  QVERIFY(journal.SetNote(SampleRecord(anna, 3), "zmęczona"));
  QVERIFY(journal.SaveSettings(anna, "Orlanta", {{"OrlantaEPoziom", "5"}}));
  const CPatient before = *journal.Patient(anna);
  const QList<CTrainingRecord> trainings = journal.Trainings(anna);

  QVERIFY2(journal.MoveToBin(anna, kDeleted), qPrintable(journal.LastError()));
  QCOMPARE(Ids(journal.Patients(true)), QList<qint64>{jan});
  QVERIFY(!journal.Patient(anna));
  QVERIFY(!journal.MoveToBin(anna, kDeleted));
  QVERIFY(!journal.UpdatePatient(before));
  QVERIFY(!journal.SetArchived(anna, false));
  const QList<CBinnedPatient> bin = journal.Bin();
  QCOMPARE(bin.size(), 1);
  QCOMPARE(bin[0].patient.name, QString("Anna Nowak"));
  QCOMPARE(bin[0].deleted, kDeleted);
  QCOMPARE(bin[0].trainings, 3);
  // The name is free while the old patient waits in the bin.
  const qint64 another = journal.AddPatient("Anna Nowak", QString()).value_or(0);
  QVERIFY(another > jan);
  QCOMPARE(Ids(journal.Patients(true)), (QList<qint64>{another, jan}));

  QVERIFY2(journal.RestoreFromBin(anna), qPrintable(journal.LastError()));
  QVERIFY(journal.Bin().isEmpty());
  QVERIFY(!journal.RestoreFromBin(anna));
  const std::optional<CPatient> after = journal.Patient(anna);
  QVERIFY(after);
  QCOMPARE(after->name, before.name);
  QCOMPARE(after->note, before.note);
  QCOMPARE(after->material, QString("Rodzina"));
  QVERIFY(after->archived);
  QVERIFY(SameTrainings(journal.Trainings(anna), trainings));
  QCOMPARE(journal.Trainings(anna)[2].note, QString("zmęczona"));
  QVERIFY(journal.Trainings(anna)[1].tasks == SampleTasks());
  QCOMPARE(journal.LoadSettings(anna, "Orlanta")->value("OrlantaEPoziom"), QString("5"));
  QCOMPARE(journal.NextTrainingNumber(anna), 4);
}

void TestJournalBin::emptyingTheBinDeletesForGood() {
  QFETCH(QString, kind);
  if (kind == "postgres") REQUIRE_POSTGRES(server_);
  CBackEnd end;
  QVERIFY2(end.Make(kind, server_), qPrintable(end.journal->LastError()));
  CJournal& journal = *end.journal;
  QList<qint64> ids;
  for (const char* name : {"Anna Nowak", "Jan Kowalski", "Zofia Żak"}) {
    const qint64 id = journal.AddPatient(QString::fromUtf8(name), QString()).value_or(0);
    QVERIFY(StoredInTheEnd(journal, SampleRecord(id, 1)));
    QVERIFY(journal.SaveSettings(id, "Orlanta", {{"OrlantaEPoziom", "2"}}));
    ids.append(id);
  }
  QVERIFY(journal.MoveToBin(ids[0], kDeleted));
  QVERIFY(journal.MoveToBin(ids[1], kDeleted.addSecs(60)));
  QCOMPARE(BinnedIds(journal), (QList<qint64>{ids[1], ids[0]}));  // the last deleted first

  // Only what is still in the bin goes: the listed patient stays whatever is asked.
  QCOMPARE(journal.EmptyBin({ids[0], ids[2]}), std::optional<int>(1));
  QCOMPARE(BinnedIds(journal), QList<qint64>{ids[1]});
  QCOMPARE(journal.TrainingCount(ids[0]), 0);
  QVERIFY(!journal.LoadSettings(ids[0], "Orlanta"));
  QVERIFY(!journal.RestoreFromBin(ids[0]));
  QCOMPARE(Ids(journal.Patients()), QList<qint64>{ids[2]});
  QCOMPARE(journal.TrainingCount(ids[2]), 1);
  QCOMPARE(journal.EmptyBin(BinnedIds(journal)), std::optional<int>(1));
  QVERIFY(journal.Bin().isEmpty());
  QCOMPARE(journal.TrainingCount(ids[1]), 0);
}

void TestJournalBin::theBinEmptiesAfterThirtyDays_data() {
  QTest::addColumn<qint64>("later");  // seconds after the deletion
  QTest::addColumn<int>("daysLeft");
  QTest::addColumn<int>("expired");  // the first deleted goes first, the second a day later
  QTest::newRow("at once") << qint64(0) << 30 << 0;
  QTest::newRow("a day later") << qint64(86400) << 29 << 0;
  QTest::newRow("a minute before the end") << qint64(30 * 86400 - 60) << 1 << 0;
  QTest::newRow("thirty days") << qint64(30 * 86400) << 0 << 1;
  QTest::newRow("a year") << qint64(365 * 86400) << 0 << 2;
}

void TestJournalBin::theBinEmptiesAfterThirtyDays() {
  QFETCH(qint64, later);
  QFETCH(int, daysLeft);
  QFETCH(int, expired);
  CBackEnd end;
  QVERIFY(end.Make("sqlite", server_));
  CJournal& journal = *end.journal;
  const qint64 anna = journal.AddPatient("Anna Nowak", QString()).value_or(0);
  const qint64 jan = journal.AddPatient("Jan Kowalski", QString()).value_or(0);
  QVERIFY(StoredInTheEnd(journal, SampleRecord(anna, 1)));
  QVERIFY(journal.MoveToBin(anna, kDeleted));
  // One deleted a day later is a day behind.
  QVERIFY(journal.MoveToBin(jan, kDeleted.addDays(1)));
  const QDateTime now = kDeleted.addSecs(later);
  QCOMPARE(journal.Bin().constLast().DaysLeft(now), daysLeft);
  QCOMPARE(journal.ExpireBin(now), std::optional<int>(expired));
  QCOMPARE(BinnedIds(journal), (QList<qint64>{jan, anna}).first(2 - expired));
  QCOMPARE(journal.TrainingCount(anna), expired == 0 ? 1 : 0);
}

void TestJournalBin::anOlderJournalUpgrades_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("sqlite file") << "sqlite";
  QTest::newRow("postgres") << "postgres";
}

// The schema of the release before the bin, made by its own released steps, with a patient and a training.
void TestJournalBin::anOlderJournalUpgrades() {
  QFETCH(QString, kind);
  const bool server = kind == "postgres";
  if (server) REQUIRE_POSTGRES(server_);
  QTemporaryDir folder;
  const QString file = folder.filePath("t.sqlite");
  const CDatabaseSettings settings = server ? server_.CreateDatabase() : CDatabaseSettings{};
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(server ? "QPSQL" : "QSQLITE", "old");
    if (server) {
      db.setHostName(settings.host);
      db.setPort(settings.port);
      db.setUserName(settings.user);
    }
    db.setDatabaseName(server ? settings.database : file);
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    QSqlQuery q(db);
    std::unique_ptr<CSqlDialect> dialect;
    if (server)
      dialect = std::make_unique<CPostgresDialect>(settings);
    else
      dialect = std::make_unique<CSqliteDialect>();
    for (const CMigrationStep& step : JournalMigrations())
      for (const QString& statement : step.statements)
        if (step.version <= 6) QVERIFY2(q.exec(dialect->Statement(statement)), qPrintable(q.lastError().text()));
    if (server) {
      QVERIFY(q.exec("CREATE TABLE journal_version (version INTEGER NOT NULL)"));
      QVERIFY(q.exec("INSERT INTO journal_version VALUES (6)"));
    } else {
      QVERIFY(q.exec("PRAGMA user_version = 6"));
    }
    QVERIFY(q.exec("INSERT INTO patients (name, note, archived, material) VALUES ('Jan Kowalski', 'afazja', 0, '')"));
    db.close();
  }
  QSqlDatabase::removeDatabase("old");
  std::unique_ptr<CSqlJournal> journal;
  if (server)
    journal = std::make_unique<CPostgresJournal>(settings, QString(), folder.filePath("recovery.jsonl"));
  else
    journal = std::make_unique<CSqliteJournal>(file);
  QVERIFY2(journal->Open(), qPrintable(journal->LastError()));
  QCOMPARE(journal->Patients().size(), 1);
  const qint64 jan = journal->Patients()[0].id;
  QCOMPARE(journal->Store(SampleRecord(jan, 1)), CJournal::CStoreOutcome::Stored);
  QVERIFY(journal->Bin().isEmpty());
  QVERIFY(journal->MoveToBin(jan, kDeleted));
  QVERIFY(journal->Patients().isEmpty());
  QVERIFY(journal->RestoreFromBin(jan));
  QCOMPARE(journal->Trainings(jan).size(), 1);
}

// Moving a practice to the server takes the bin with it, with the dates of deletion.
void TestJournalBin::aCopyToTheServerKeepsTheBin() {
  REQUIRE_POSTGRES(server_);
  QTemporaryDir folder;
  CSqliteJournal local(folder.filePath("t.sqlite"));
  QVERIFY(local.Open());
  const qint64 anna = local.AddPatient("Anna Nowak", QString()).value_or(0);
  local.AddPatient("Jan Kowalski", QString());
  QCOMPARE(local.Store(SampleRecord(anna, 1)), CJournal::CStoreOutcome::Stored);
  QVERIFY(local.MoveToBin(anna, kDeleted));
  CPostgresJournal target(server_.CreateDatabase(), QString(), folder.filePath("recovery.jsonl"));
  QVERIFY(target.Open());
  const CJournalCopyResult copy = CopyJournal(local, target);
  QVERIFY2(copy.ok, qPrintable(copy.error));
  QCOMPARE(target.Patients().size(), 1);
  const QList<CBinnedPatient> bin = target.Bin();
  QCOMPARE(bin.size(), 1);
  QCOMPARE(bin[0].patient.id, anna);
  QCOMPARE(bin[0].deleted, kDeleted);
  QCOMPARE(bin[0].trainings, 1);
}

QTEST_MAIN(TestJournalBin)
#include "host_journal_bin_test.moc"
