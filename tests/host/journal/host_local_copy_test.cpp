// This computer's copy of a journal on the test's PostgreSQL server: refreshed while the server answers, trained
// from while it is away at the start, and never in the way of newer data on the server when it is back.
#include <sys/stat.h>

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>

#include "CLocalCopy.h"
#include "CModuleCatalog.h"
#include "CPostgresJournal.h"
#include "CTrainingRunner.h"
#include "CWorkerJournal.h"
#include "HostTestSupport.h"
#include "PostgresServer.h"
#include "StallingProxyClient.h"
#include "TMainWindow.h"

namespace {

QStringList Names(const QList<CPatient>& patients) {
  QStringList names;
  for (const CPatient& patient : patients) names.append(patient.name);
  return names;
}

int Mode(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

QList<qint32> Numbers(const QList<CTrainingRecord>& trainings) {
  QList<qint32> numbers;
  for (const CTrainingRecord& training : trainings) numbers.append(training.hostValue2);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace

class TestLocalCopy : public QObject {
  Q_OBJECT
  QTemporaryDir folder_;
  CModuleFolder modules_;
  std::unique_ptr<CModuleCatalog> catalog_;
  int databases_ = 0;

  CModuleLibrary& Module() const { return *catalog_->Modules().at(0); }
  // A practice's server with Anna (two trainings, level 5) and Jan (archived), and this computer's window read
  // them once, as on the day before; Anna's number.
  qint64 Yesterday(const CDatabaseSettings& db, const QString& recovery);

 private slots:
  void initTestCase() {
    qputenv("XDG_DATA_HOME", folder_.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", folder_.filePath("config").toUtf8());
    modules_.AddWorking();
    catalog_ = std::make_unique<CModuleCatalog>();
    catalog_->Discover(modules_.Path(), qApp, QGuiApplication::primaryScreen());
    QCOMPARE(catalog_->Modules().size(), 1);
  }
  void cleanupTestCase() {
    catalog_->FinalizeAll();
    catalog_.reset();
  }
  void aServerThatAnswersKeepsTheCopyUpToDate();
  void aServerAwayAtTheStartLeavesTheCopyToTrainFrom();
  void changesWaitForTheServerAndItsNewerDataWin();
  void aStartWhileTheServerDoesNotAnswerShowsTheCopyFirst();
};

qint64 TestLocalCopy::Yesterday(const CDatabaseSettings& db, const QString& recovery) {
  CPostgresJournal other(db, QString(), folder_.filePath(QStringLiteral("other-%1").arg(++databases_)));
  if (!other.Open()) return 0;
  const qint64 anna = other.AddPatient("Anna Nowak", "czyta wolno").value_or(0);
  const qint64 jan = other.AddPatient("Jan Kowalski", QString()).value_or(0);
  other.SetArchived(jan, true);
  other.SaveSettings(anna, Module().CodeName(), {{"OrlantaEPoziom", "5"}});
  other.SaveSettings(jan, Module().CodeName(), {{"OrlantaEPoziom", "2"}});
  other.Store(SampleRecord(anna, 1));
  other.Store(SampleRecord(anna, 2));
  CWorkerJournal journal(std::make_unique<CPostgresJournal>(db, QString(), recovery));
  journal.Patients();
  journal.LoadSettings(anna, Module().CodeName());
  journal.LoadSettings(jan, Module().CodeName());
  journal.Trainings(anna);
  journal.NextTrainingNumber(anna);
  journal.Settle();
  return anna;
}

void TestLocalCopy::aServerThatAnswersKeepsTheCopyUpToDate() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  const CDatabaseSettings db = server.CreateDatabase();
  const QString recovery = folder_.filePath("up.recovery.jsonl");
  const qint64 anna = Yesterday(db, recovery);
  QVERIFY(anna > 0);

  const QString path = CLocalCopy::PathBeside(recovery);
  QCOMPARE(path, folder_.filePath("up.copy.sqlite"));
  QCOMPARE(Mode(path), 0600);
  CLocalCopy copy(path, false);
  QVERIFY(copy.Refreshed());
  // Archived patients too, with their notes.
  const QList<CPatient> patients = copy.Patients();
  QCOMPARE(Names(patients), QStringList({"Anna Nowak", "Jan Kowalski"}));
  QCOMPARE(patients.at(0).note, QString("czyta wolno"));
  QVERIFY(patients.at(1).archived);
  QCOMPARE(copy.Settings(anna, Module().CodeName()), std::optional<CPanelValues>({{"OrlantaEPoziom", "5"}}));
  // Never read for the other module: not known, rather than none.
  QCOMPARE(copy.Settings(anna, "Inny"), std::nullopt);
  const QList<CTrainingRecord> trainings = copy.Trainings(anna);
  QCOMPARE(trainings.size(), 2);
  QVERIFY(trainings.at(0).id > 0);
  QCOMPARE(trainings.at(1).props, SampleRecord(anna, 2).props);
  QCOMPARE(copy.NextNumber(anna), 3);

  // A patient deleted on the server goes from the copy at its next answer, with everything of theirs.
  const qint64 jan = patients.at(1).id;
  QCOMPARE(copy.Settings(jan, Module().CodeName()), std::optional<CPanelValues>({{"OrlantaEPoziom", "2"}}));
  {
    CPostgresJournal other(db, QString(), folder_.filePath("deleting"));
    QVERIFY(other.Open());
    QVERIFY(other.DeletePatient(jan));
  }
  CWorkerJournal journal(std::make_unique<CPostgresJournal>(db, QString(), recovery));
  QCOMPARE(Names(journal.Patients()), QStringList({"Anna Nowak"}));
  journal.Settle();
  QCOMPARE(Names(copy.Patients()), QStringList({"Anna Nowak"}));
  QCOMPARE(copy.Settings(jan, Module().CodeName()), std::nullopt);
}

void TestLocalCopy::aServerAwayAtTheStartLeavesTheCopyToTrainFrom() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  const CDatabaseSettings db = server.CreateDatabase();
  const QString recovery = folder_.filePath("away.recovery.jsonl");
  const qint64 anna = Yesterday(db, recovery);
  QVERIFY(anna > 0);

  QVERIFY(server.Stop());
  auto opened = std::make_unique<CPostgresJournal>(db, QString(), recovery);
  QVERIFY(!opened->Open());
  CWorkerJournal journal(std::move(opened));
  QVERIFY(!journal.IsOpen());
  QCOMPARE(Names(journal.Patients()), QStringList({"Anna Nowak"}));
  QCOMPARE(Names(journal.Patients(true)), QStringList({"Anna Nowak", "Jan Kowalski"}));
  QCOMPARE(journal.Patient(anna)->note, QString("czyta wolno"));
  QCOMPARE(journal.Trainings(anna).size(), 2);
  QCOMPARE(journal.NextTrainingNumber(anna), 3);

  CModuleCatalog noModules;
  TMainWindow window(noModules, journal);
  window.show();
  window.ReportJournalAtStart();
  QCOMPARE(window.PatientList()->model()->rowCount(), 1);
  const QString warning = window.JournalWarning()->text();
  QVERIFY2(window.JournalWarning()->isVisible() && warning.contains("kopii danych z tego komputera") &&
               warning.contains("trafią do bazy") && warning.contains(recovery),
           qPrintable(warning));

  // The training starts from the patient's level in the copy and says so; its record waits in the outbox.
  const CTrainingOutcome outcome = CTrainingRunner(journal).Run(Module(), anna);
  QVERIFY(outcome.record);
  QCOMPARE(outcome.record->levelStart, 5);
  QCOMPARE(outcome.record->hostValue2, 3);
  QVERIFY2(outcome.settingsNote.contains("kopii danych"), qPrintable(outcome.settingsNote));
  QCOMPARE(outcome.stored, CJournal::CStoreOutcome::KeptInRecovery);
  QCOMPARE(journal.Trainings(anna).size(), 3);
  QCOMPARE(journal.NextTrainingNumber(anna), 4);

  // Back: the record is stored once and leaves the outbox, and the window says so.
  journal.Settle();
  QVERIFY(server.Start());
  window.RefreshFromJournal();
  QVERIFY(window.JournalWarning()->isHidden());
  QCOMPARE(window.statusBar()->currentMessage(), QString("Wyniki z pliku awaryjnego przeniesione do bazy: 1."));
  journal.Settle();
  QCOMPARE(journal.WaitingCount(), 0);
  CPostgresJournal check(db, QString(), folder_.filePath("check-away"));
  QVERIFY(check.Open());
  QCOMPARE(Numbers(check.Trainings(anna)), QList<qint32>({1, 2, 3}));
  for (const CTrainingRecord& training : check.Trainings(anna))
    if (training.hostValue2 == 3) QCOMPARE(training.levelStart, 5);
}

void TestLocalCopy::changesWaitForTheServerAndItsNewerDataWin() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  const CDatabaseSettings db = server.CreateDatabase();
  const QString recovery = folder_.filePath("changes.recovery.jsonl");
  const qint64 anna = Yesterday(db, recovery);
  QVERIFY(anna > 0);

  QVERIFY(server.Stop());
  auto opened = std::make_unique<CPostgresJournal>(db, QString(), recovery);
  QVERIFY(!opened->Open());
  CWorkerJournal journal(std::move(opened));
  CPatient renamed = journal.Patient(anna).value_or(CPatient{});
  QCOMPARE(renamed.name, QString("Anna Nowak"));
  QCOMPARE(journal.LoadSettings(anna, Module().CodeName()), std::optional<CPanelValues>({{"OrlantaEPoziom", "5"}}));
  QCOMPARE(journal.LastSettingsSource(), CJournal::CSettingsSource::LocalCopy);

  // Refused with the reason before a dialog opens, and by the journal itself; nothing is kept to be sent later.
  const QString refusal = journal.PatientChangeRefusal();
  QVERIFY2(refusal.contains("poczekać, aż serwer znów odpowie"), qPrintable(refusal));
  QCOMPARE(journal.AddPatient("Ewa Wiśniewska", QString()), std::nullopt);
  QCOMPARE(journal.LastError(), refusal);
  renamed.name = "Anna Zmieniona";
  QVERIFY(!journal.UpdatePatient(renamed));
  QCOMPARE(journal.LastError(), refusal);
  QVERIFY(!journal.SetArchived(anna, true));
  QVERIFY(!journal.SaveSettings(anna, Module().CodeName(), {{"OrlantaEPoziom", "6"}}));

  // Meanwhile another computer, which reaches the server again first, changes her.
  journal.Settle();
  QVERIFY(server.Start());
  {
    CPostgresJournal other(db, QString(), folder_.filePath("newer"));
    QVERIFY(other.Open());
    CPatient changed = *other.Patient(anna);
    changed.name = "Anna Kowalska";
    QVERIFY(other.UpdatePatient(changed));
    QVERIFY(other.SaveSettings(anna, Module().CodeName(), {{"OrlantaEPoziom", "7"}}));
  }
  QCOMPARE(journal.PatientChangeRefusal(), QString());
  QCOMPARE(Names(journal.Patients(true)), QStringList({"Anna Kowalska", "Jan Kowalski"}));
  QCOMPARE(journal.LoadSettings(anna, Module().CodeName()), std::optional<CPanelValues>({{"OrlantaEPoziom", "7"}}));
  QCOMPARE(journal.LastSettingsSource(), CJournal::CSettingsSource::Journal);
  journal.Settle();
  // The copy follows the server, and the server keeps what the other computer wrote.
  CLocalCopy copy(CLocalCopy::PathBeside(recovery), false);
  QCOMPARE(Names(copy.Patients()), QStringList({"Anna Kowalska", "Jan Kowalski"}));
  QCOMPARE(copy.Settings(anna, Module().CodeName()), std::optional<CPanelValues>({{"OrlantaEPoziom", "7"}}));
  CPostgresJournal check(db, QString(), folder_.filePath("check"));
  QVERIFY(check.Open());
  QCOMPARE(check.Patients(true).size(), 2);
  QVERIFY(!check.Patient(anna)->archived);
  QCOMPARE(check.LoadSettings(anna, Module().CodeName()), std::optional<CPanelValues>({{"OrlantaEPoziom", "7"}}));
}

void TestLocalCopy::aStartWhileTheServerDoesNotAnswerShowsTheCopyFirst() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  const CDatabaseSettings db = server.CreateDatabase();
  const QString recovery = folder_.filePath("stalled.recovery.jsonl");
  const qint64 anna = Yesterday(db, recovery);
  QVERIFY(anna > 0);
  // Since then another computer added a patient, whom only the server knows.
  {
    CPostgresJournal other(db, QString(), folder_.filePath("stalled-other"));
    QVERIFY(other.Open());
    QVERIFY(other.AddPatient("Ewa Lis", QString()));
  }

  // The server takes the connection and does not answer, as the program starts on it.
  CProxy proxy;
  QVERIFY(proxy.Start(server));
  proxy.Stop();
  // However slow this machine builds the window, the connection is still being made when the test looks.
  CDatabaseSettings held = ThroughProxy(db, proxy);
  held.connectSeconds = 60;
  CWorkerJournal journal(std::make_unique<CPostgresJournal>(held, QString(), recovery), CJournalDeadlines(),
                         CWorkerJournal::CStart::InBackground);
  CModuleCatalog noModules;
  TMainWindow window(noModules, journal);
  connect(&journal, &CWorkerJournal::connectEnded, &window, &TMainWindow::JournalConnectEnded);
  window.show();
  window.ReportJournalAtStart();
  // The first list is the copy's, while the connection is still being made.
  QCOMPARE(window.PatientList()->model()->rowCount(), 1);
  QVERIFY(journal.Connecting());
  QVERIFY(journal.Busy());
  QVERIFY(!journal.IsOpen());
  const QString warning = window.JournalWarning()->text();
  QVERIFY2(window.JournalWarning()->isVisible() && warning.contains("łączy się z serwerem") &&
               warning.contains("kopii danych z tego komputera"),
           qPrintable(warning));
  // A result meanwhile waits in the outbox, without waiting for the connection either.
  CTrainingRecord record = SampleRecord(anna, 3);
  record.key = "while-connecting";
  QCOMPARE(journal.Store(record), CJournal::CStoreOutcome::KeptInRecovery);
  QCOMPARE(journal.WaitingCount(), 1);
  QVERIFY(proxy.AwaitHeld());

  // The server answers: the window shows its patients, the result goes to it, and the status says both.
  proxy.Go();
  QTRY_COMPARE_WITH_TIMEOUT(window.PatientList()->model()->rowCount(), 2, 60000);
  QVERIFY(journal.IsOpen());
  QVERIFY(!journal.Connecting());
  QVERIFY(window.JournalWarning()->isHidden());
  const QString status = window.statusBar()->currentMessage();
  QVERIFY2(status.contains("Połączono z serwerem") && status.contains("przeniesione do bazy: 1."),
           qPrintable(status));
  QCOMPARE(journal.WaitingCount(), 0);
  CPostgresJournal check(db, QString(), folder_.filePath("check-stalled"));
  QVERIFY(check.Open());
  QCOMPARE(Numbers(check.Trainings(anna)), QList<qint32>({1, 2, 3}));
}

QTEST_MAIN(TestLocalCopy)
#include "host_local_copy_test.moc"
