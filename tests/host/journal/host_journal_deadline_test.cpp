// A server that stops answering (a proxy that stops forwarding, the server itself stopped): the window's journal
// keeps every record, goes on with what it knows, and stores each record exactly once when the server is back.
#include <signal.h>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "COutbox.h"
#include "CPostgresJournal.h"
#include "CWorkerJournal.h"
#include "HostTestSupport.h"
#include "PostgresServer.h"
#include "StallingProxyClient.h"

namespace {

int Rows(const CDatabaseSettings& settings, const QString& key) {
  int rows = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "rows");
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setUserName(settings.user);
    db.setDatabaseName(settings.database);
    if (db.open()) {
      QSqlQuery q(db);
      q.prepare("SELECT count(*) FROM trainings WHERE record_key = ?");
      q.addBindValue(key);
      if (q.exec() && q.next()) rows = q.value(0).toInt();
    }
  }
  QSqlDatabase::removeDatabase("rows");
  return rows;
}

QSet<QString> WaitingKeysOf(const QString& outbox) {
  QSet<QString> keys;
  for (const COutbox::CEntry& entry : COutbox({outbox}).Read()) keys.insert(entry.key);
  return keys;
}

}  // namespace

class TestJournalDeadline : public QObject {
  Q_OBJECT
  QTemporaryDir folder_;

 private slots:
  void aServerThatStopsAnsweringHoldsUpNothing();
  void killedWhileTheServerDoesNotAnswerIsStoredOnce();
  void aCallPastItsDeadlineIsCutAndTheRecordGoesLater();
};

void TestJournalDeadline::aServerThatStopsAnsweringHoldsUpNothing() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  const CDatabaseSettings direct = server.CreateDatabase();
  CProxy proxy;
  QVERIFY(proxy.Start(server));
  const CDatabaseSettings settings = ThroughProxy(direct, proxy);
  const QString recovery = folder_.filePath("stall.recovery.jsonl");
  // No call is cut by the clock here: the server stays away until the test lets it answer.
  CJournalDeadlines deadlines;
  deadlines.call = std::chrono::hours(1);
  CWorkerJournal journal(std::make_unique<CPostgresJournal>(settings, QString(), recovery), deadlines);
  QVERIFY2(journal.IsOpen(), qPrintable(journal.LastError()));
  const qint64 patient = journal.AddPatient("Anna Nowak", QString()).value_or(0);
  QVERIFY(patient > 0);
  QVERIFY(journal.SaveSettings(patient, "Orlanta", {{"OrlantaEPoziom", "5"}}));
  // A store slower than the window's wait (a loaded machine) still goes, only later: let it settle.
  const CJournal::CStoreOutcome first = journal.Store(SampleRecord(patient, 1));
  QVERIFY(first == CJournal::CStoreOutcome::Stored || first == CJournal::CStoreOutcome::KeptInRecovery);
  journal.Settle();
  QCOMPARE(journal.WaitingCount(), 0);
  QCOMPARE(journal.Patients().size(), 1);
  QCOMPARE(journal.Trainings(patient).size(), 1);
  QCOMPARE(journal.NextTrainingNumber(patient), 2);

  proxy.Stop();
  CTrainingRecord record = SampleRecord(patient, 2);
  record.key = "stalled-record";
  QCOMPARE(journal.Store(record), CJournal::CStoreOutcome::KeptInRecovery);
  QVERIFY(proxy.AwaitHeld());
  QVERIFY(journal.ServerAway());
  QVERIFY(journal.LastError().contains("nie odpowiada"));
  // Safe on this computer, and the window goes on with what it knows.
  QCOMPARE(WaitingKeysOf(recovery), QSet<QString>{"stalled-record"});
  QCOMPARE(journal.Patients().size(), 1);
  QCOMPARE(journal.Trainings(patient).size(), 2);
  QCOMPARE(journal.NextTrainingNumber(patient), 3);
  QCOMPARE(journal.LoadSettings(patient, "Orlanta"), std::optional<CPanelValues>({{"OrlantaEPoziom", "5"}}));
  QCOMPARE(journal.LastSettingsSource(), CJournal::CSettingsSource::LastKnown);
  // Settings never read in this program are not made up.
  QVERIFY(!journal.LoadSettings(patient, "Inny"));
  QCOMPARE(journal.LastSettingsSource(), CJournal::CSettingsSource::Unknown);

  proxy.Go();
  journal.Settle();
  QCOMPARE(Rows(direct, "stalled-record"), 1);
  QCOMPARE(journal.WaitingCount(), 0);
  QVERIFY(!journal.ServerAway() || journal.Reconnect());
  QCOMPARE(journal.Trainings(patient).size(), 2);
}

void TestJournalDeadline::killedWhileTheServerDoesNotAnswerIsStoredOnce() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  const CDatabaseSettings direct = server.CreateDatabase();
  {
    CPostgresJournal journal(direct, QString(), folder_.filePath("setup.recovery.jsonl"));
    QVERIFY(journal.Open());
    QVERIFY(journal.AddPatient("Anna Nowak", QString()));
  }
  CProxy proxy;
  QVERIFY(proxy.Start(server));
  const QString recovery = folder_.filePath("killed.recovery.jsonl");
  QProcess window;
  window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  window.start(OUTBOX_HELPER_PATH, {"server", recovery, QString::number(proxy.Port()), direct.database, direct.user});
  while (!window.canReadLine()) QVERIFY(window.waitForReadyRead(60000));
  QCOMPARE(window.readLine().trimmed(), QByteArray("open 1"));
  proxy.Stop();
  window.write("store\n");
  while (!window.canReadLine()) QVERIFY(window.waitForReadyRead(60000));
  QCOMPARE(window.readLine().trimmed(), QByteArray("outcome 1"));
  QVERIFY(proxy.AwaitHeld());
  ::kill(pid_t(window.processId()), SIGKILL);
  QVERIFY(window.waitForFinished(60000));
  proxy.Go();

  // The next start stores it, and a start after that finds nothing more to do.
  for (int start = 0; start < 2; ++start) {
    CPostgresJournal journal(direct, QString(), recovery);
    QVERIFY(journal.Open());
    QCOMPARE(journal.WaitingCount(), 0);
  }
  QCOMPARE(Rows(direct, "outbox-test-7"), 1);
}

void TestJournalDeadline::aCallPastItsDeadlineIsCutAndTheRecordGoesLater() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  const CDatabaseSettings direct = server.CreateDatabase();
  CProxy proxy;
  QVERIFY(proxy.Start(server));
  // Every call is past its deadline at the window's next look, so the one that hangs is cut there.
  CJournalDeadlines deadlines;
  deadlines.call = std::chrono::milliseconds(0);
  CWorkerJournal journal(std::make_unique<CPostgresJournal>(ThroughProxy(direct, proxy), QString(),
                                                            folder_.filePath("cut.recovery.jsonl")),
                         deadlines);
  QVERIFY2(journal.IsOpen(), qPrintable(journal.LastError()));
  const qint64 patient = journal.AddPatient("Anna Nowak", QString()).value_or(0);
  proxy.Stop();
  CTrainingRecord record = SampleRecord(patient, 1);
  record.key = "cut-record";
  QCOMPARE(journal.Store(record), CJournal::CStoreOutcome::KeptInRecovery);
  QVERIFY(proxy.AwaitHeld());
  // The worker is free again without the server answering: its connection was cut.
  QTRY_VERIFY_WITH_TIMEOUT(!journal.Busy(), 60000);
  QCOMPARE(Rows(direct, "cut-record"), 0);
  proxy.Go();
  // The next call connects again first, and the record goes.
  QVERIFY(journal.Reconnect());
  journal.Settle();
  QCOMPARE(Rows(direct, "cut-record"), 1);
  QCOMPARE(journal.WaitingCount(), 0);
}

QTEST_MAIN(TestJournalDeadline)
#include "host_journal_deadline_test.moc"
