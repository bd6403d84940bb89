// Hosts on one computer's SQLite journal at once: the schema migrated once, a record sent twice stored once.
#include <QTemporaryDir>

#include "CJournalMigrations.h"
#include "CRecoveryFile.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"
#include "RacingHosts.h"

class TestJournalRace : public QObject {
  Q_OBJECT
  QTemporaryDir folder_;

 private slots:
  void racingHostsMigrateOnce();
  void aRecordSentTwiceIsStoredOnce();
};

// Separate processes, as real hosts are: each opens the journal the moment the test lets them all go at once.
void TestJournalRace::racingHostsMigrateOnce() {
  constexpr int kHosts = 6;
  // A few rounds, since a race that is lost only sometimes must be lost here.
  for (int round = 0; round < 5; ++round) {
    const QString path = folder_.filePath(QString("race-%1.sqlite").arg(round));
    const QStringList problems = RaceHosts(QList<QStringList>(kHosts, QStringList{path}));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
  }
}

void TestJournalRace::aRecordSentTwiceIsStoredOnce() {
  CSqliteJournal journal(folder_.filePath("twice.sqlite"));
  QVERIFY(journal.Open());
  const qint64 patient = journal.AddPatient("Jan Kowalski", QString()).value_or(0);
  QCOMPARE(journal.Store(SampleRecord(patient, 1)), CJournal::CStoreOutcome::Stored);
  const CTrainingRecord stored = journal.Trainings(patient).first();
  QVERIFY(!stored.key.isEmpty());
  // The same record back from the recovery file, as after a commit whose answer was lost, and once more with
  // another start: the key alone keeps it one row.
  CTrainingRecord moved = stored;
  moved.startTime += 0.5;
  QVERIFY(CRecoveryFile::Append(journal.RecoveryPath(), stored));
  QVERIFY(CRecoveryFile::Append(journal.RecoveryPath(), moved));
  // Neither row is new, so neither counts as brought into the database.
  const CRecoveryImport import = journal.ImportRecovery();
  QCOMPARE(import.imported, 0);
  QCOMPARE(import.alreadyStored, 2);
  QCOMPARE(journal.Trainings(patient).size(), 1);
  QVERIFY(!QFile::exists(journal.RecoveryPath()));
}

QTEST_GUILESS_MAIN(TestJournalRace)
#include "host_journal_race_test.moc"
