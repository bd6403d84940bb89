// The outbox shared by processes: racing appends, stores and imports lose no record and store none twice.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "COutbox.h"
#include "CRecoveryFile.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"

namespace {

QSet<QString> StoredKeys(const QString& database) {
  QSet<QString> keys;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "look");
    db.setDatabaseName(database);
    if (db.open()) {
      QSqlQuery q("SELECT record_key FROM trainings", db);
      while (q.next()) keys.insert(q.value(0).toString());
    }
  }
  QSqlDatabase::removeDatabase("look");
  return keys;
}

QSet<QString> WaitingKeys(const QString& outbox) {
  QSet<QString> keys;
  for (const COutbox::CEntry& entry : COutbox({outbox}).Read())
    if (entry.record) keys.insert(entry.key);
  return keys;
}

QString Key(int n) { return QStringLiteral("outbox-test-%1").arg(n); }

}  // namespace

class TestOutbox : public QObject {
  Q_OBJECT
  QTemporaryDir folder_;

 private slots:
  void racingProcessesLoseNoRecord();
  void aLineCutShortStaysApart();
  void linesWithoutKeyAreStoredOnce();
  void aFullDiskKeepsTheRecordUntilThereIsRoom_data();
  void aFullDiskKeepsTheRecordUntilThereIsRoom();
};

void TestOutbox::racingProcessesLoseNoRecord() {
  const QString database = folder_.filePath("race.sqlite");
  {
    CSqliteJournal journal(database);
    QVERIFY(journal.Open());
    QVERIFY(journal.AddPatient("Anna Nowak", QString()));
  }
  const QString outbox = CSqliteJournal(database).RecoveryPath();
  // Windows whose server is away append, windows that reach it store, command-line runs open and import.
  struct CRun {
    QStringList arguments;
    int first, count;
  };
  QList<CRun> runs;
  int next = 1;
  for (int i = 0; i < 3; ++i, next += 150) runs.append({{"append", outbox, QString::number(next), "150"}, next, 150});
  for (int i = 0; i < 2; ++i, next += 60) runs.append({{"store", database, QString::number(next), "60"}, next, 60});
  for (int i = 0; i < 3; ++i) runs.append({{"open", database, "40"}, 0, 0});
  std::vector<std::unique_ptr<QProcess>> processes;
  for (const CRun& run : runs) {
    processes.push_back(std::make_unique<QProcess>());
    processes.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processes.back()->start(OUTBOX_HELPER_PATH, run.arguments);
  }
  for (auto& process : processes) {
    QVERIFY(process->waitForFinished(300000));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
  }
  const QSet<QString> stored = StoredKeys(database), waiting = WaitingKeys(outbox);
  QVERIFY2(!stored.intersects(waiting), "a record both stored and waiting");
  QSet<QString> all;
  for (int n = 1; n < next; ++n) all.insert(Key(n));
  QCOMPARE(stored + waiting, all);
  // The next start takes every one still waiting, and the file goes.
  CSqliteJournal journal(database);
  QVERIFY(journal.Open());
  QCOMPARE(journal.LastImport().imported, int(waiting.size()));
  QCOMPARE(StoredKeys(database), all);
  QVERIFY(!QFile::exists(outbox));
}

void TestOutbox::aLineCutShortStaysApart() {
  const QString outbox = folder_.filePath("cut.jsonl");
  const COutbox box({outbox});
  QVERIFY(box.Append(SampleRecord(1, 1)));
  {
    // What a power cut in the middle of a write leaves.
    QFile file(outbox);
    QVERIFY(file.open(QIODevice::Append));
    file.write(CRecoveryFile::EncodeLine(SampleRecord(1, 2)).left(40));
  }
  QVERIFY(box.Append(SampleRecord(1, 3)));
  const QList<COutbox::CEntry> entries = box.Read();
  QCOMPARE(entries.size(), 3);
  QVERIFY(entries[0].record && entries[2].record);
  QVERIFY(!entries[1].record);
  QCOMPARE(entries[2].record->hostValue2, 3);
  // Taking a record out leaves the cut line where it was.
  QVERIFY(box.Remove({entries[0].key}));
  QCOMPARE(box.Read().size(), 2);
  QCOMPARE(box.Read().first().text, entries[1].text);
}

void TestOutbox::linesWithoutKeyAreStoredOnce() {
  const QString database = folder_.filePath("keyless.sqlite");
  CSqliteJournal journal(database);
  QVERIFY(journal.Open());
  QVERIFY(journal.AddPatient("Anna Nowak", QString()));
  // A line of an older release, in the recovery file and again in the second place.
  const QString second = folder_.filePath("state/keyless.recovery.jsonl");
  journal.AddSecondRecoveryPath(second);
  const CTrainingRecord old = SampleRecord(1, 1);
  QVERIFY(COutbox({journal.RecoveryPath()}).Append(old));
  QVERIFY(COutbox({second}).Append(old));
  QCOMPARE(journal.WaitingCount(), 1);
  QCOMPARE(journal.Trainings(1).size(), 1);
  const CRecoveryImport import = journal.ImportRecovery();
  QCOMPARE(import.imported, 1);
  QCOMPARE(import.alreadyStored, 1);
  QCOMPARE(journal.Trainings(1).size(), 1);
  QCOMPARE(journal.WaitingCount(), 0);
  QVERIFY(!QFile::exists(second));
}

void TestOutbox::aFullDiskKeepsTheRecordUntilThereIsRoom_data() {
  QTest::addColumn<bool>("secondPlaceFull");
  QTest::addColumn<int>("outcome");
  QTest::addColumn<int>("unsafe");
  QTest::newRow("the second place takes it") << false << int(CJournal::CStoreOutcome::KeptInRecovery) << 0;
  QTest::newRow("kept in memory") << true << int(CJournal::CStoreOutcome::KeptInMemory) << 1;
}

void TestOutbox::aFullDiskKeepsTheRecordUntilThereIsRoom() {
  QFETCH(bool, secondPlaceFull);
  QFETCH(int, outcome);
  QFETCH(int, unsafe);
  QTemporaryDir folder;
  const QString database = folder.filePath("full.sqlite");
  const QString second = folder.filePath("state/full.sqlite.recovery.jsonl");
  {
    CSqliteJournal journal(database);
    QVERIFY(journal.Open());
    QVERIFY(journal.AddPatient("Anna Nowak", QString()));
  }
  // Files already past the limit cannot grow: the database's log, the recovery file and maybe the second place
  // (a line that is no record fills them, since opening the journal would take records away).
  constexpr int kLimit = 2048;
  QStringList full{CSqliteJournal(database).RecoveryPath()};
  if (secondPlaceFull) full.append(second);
  for (const QString& place : full) {
    QVERIFY(QDir().mkpath(QFileInfo(place).path()));
    QFile file(place);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kLimit + 1, 'x') + '\n');
  }
  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(OUTBOX_HELPER_PATH, {"full", database, second, QString::number(kLimit)});
  while (!program.canReadLine()) QVERIFY(program.waitForReadyRead(60000));
  QCOMPARE(program.readLine().trimmed(), QStringLiteral("outcome %1 unsafe %2").arg(outcome).arg(unsafe).toUtf8());
  // Nothing of it went into the files that are full.
  for (const QString& place : full) QCOMPARE(QFileInfo(place).size(), kLimit + 2);
  program.write("room\n");
  QVERIFY(program.waitForFinished(60000));
  QCOMPARE(program.exitCode(), 0);
  QCOMPARE(program.readAll().trimmed(), QByteArray("stored 1 waiting 0"));
  QCOMPARE(StoredKeys(database), QSet<QString>{Key(1000)});
}

QTEST_GUILESS_MAIN(TestOutbox)
#include "host_outbox_test.moc"
