// Two computers sharing a journal on the test's PostgreSQL server: a patient's level follows from one to the other,
// the window shows the other computer's patients when activated, and says plainly when the server is away.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>

#include "CBackupActions.h"
#include "CModuleCatalog.h"
#include "CPostgresJournal.h"
#include "CTrainingRunner.h"
#include "HostTestSupport.h"
#include "PostgresServer.h"
#include "TDatabaseDialog.h"
#include "TMainWindow.h"

namespace {

// One computer of the practice: its own copy of the stand-in module, the shared server, its own recovery file.
struct CComputer {
  // Members are destroyed in reverse order, so the journal and the catalog go before the folder
  // the modules were found in.
  CModuleFolder folder;
  CModuleCatalog catalog;
  CPostgresJournal journal;
  // Builds the computer without opening its journal, so a test calls journal.Open() itself before
  // the first training.
  CComputer(const CDatabaseSettings& db, const QString& recovery) : journal(db, QString(), recovery) {
    folder.AddWorking();
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
  }
  // A new runner each time carries nothing over from the training before; what lasts is in the
  // journal and the module. Needs the module Discover found, as at(0) takes no empty list.
  CTrainingOutcome Train(qint64 patient) { return CTrainingRunner(journal).Run(*catalog.Modules().at(0), patient); }
};

// Cuts each row at the first two spaces followed by a bracket, so "Jan Kowalski  (x)" gives "Jan
// Kowalski"; a row without them comes back whole.
QStringList Listed(const QListView* list) {
  QStringList names;
  for (const QString& row : Rows(list)) names.append(row.section("  (", 0, 0));
  return names;
}

// Finds the warning by how its text begins, among the labels visible now, so the window must be
// shown first. An empty result means no such warning is on the screen.
QString ShownWarning(const TMainWindow& window) {
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->isVisible() && label->text().startsWith("Serwer bazy")) return label->text();
  return QString();
}

}  // namespace

class TestSharedJournalWindow : public QObject {
  Q_OBJECT
  QTemporaryDir folder_;

 private slots:
  // Qt Test runs this once before the first test, so settings and data land in the temporary
  // folder and not in the user's own.
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", folder_.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", folder_.filePath("data").toUtf8());
  }
  void aPatientTrainedOnTwoComputersInTurnKeepsTheLevel();
  void activatingShowsTheOtherComputersPatients();
  void aServerGoneAwayIsSaidPlainly();
  void aServerAwayAtTheStartIsConnectedLater();
  void theDialogChecksTheConnection();
};

void TestSharedJournalWindow::aPatientTrainedOnTwoComputersInTurnKeepsTheLevel() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  const CDatabaseSettings db = server.CreateDatabase();
  CComputer a(db, folder_.filePath("a")), b(db, folder_.filePath("b"));
  QVERIFY(a.journal.Open());
  QVERIFY(b.journal.Open());
  const qint64 anna = a.journal.AddPatient("Anna Nowak", QString()).value_or(0);
  // The stand-in climbs one level a training; each computer's panel still holds the level of its own last one.
  QList<int> starts;
  // The order covers a change of computer and two trainings in a row on one. The last run tells
  // most: b last started at 2, so its own panel would give 3, while the shared journal gives 5.
  for (CComputer* computer : {&a, &b, &a, &a, &b}) {
    const CTrainingOutcome outcome = computer->Train(anna);
    QVERIFY(outcome.record);
    QCOMPARE(outcome.stored, CJournal::CStoreOutcome::Stored);
    // The next computer starts from these saved settings, so a failed save shows here rather than
    // as a wrong level one training later.
    QVERIFY(outcome.settingsSaved);
    starts.append(outcome.record->levelStart);
  }
  QCOMPARE(starts, QList<int>({1, 2, 3, 4, 5}));
  // Three trainings by a and two by b: each journal counts the other's too, so a gets number 6
  // next.
  QCOMPARE(b.journal.Trainings(anna).size(), 5);
  QCOMPARE(a.journal.NextTrainingNumber(anna), 6);
}

void TestSharedJournalWindow::activatingShowsTheOtherComputersPatients() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  const CDatabaseSettings db = server.CreateDatabase();
  CPostgresJournal here(db, QString(), folder_.filePath("here")), there(db, QString(), folder_.filePath("there"));
  QVERIFY(here.Open());
  QVERIFY(there.Open());
  QVERIFY(here.AddPatient("Jan Kowalski", QString()));
  CModuleCatalog catalog;
  TMainWindow window(catalog, here);
  window.show();
  QCOMPARE(Listed(window.PatientList()), QStringList({"Jan Kowalski"}));
  // The server's database is backed up by the server's own means.
  for (const QAction* action : {window.Backups().BackupAction(), window.Backups().RestoreAction()})
    QVERIFY(!action->isEnabled() && action->toolTip().contains("pg_dump"));

  // Added after the window filled its list and through another journal, so the window still shows
  // only Jan.
  QVERIFY(there.AddPatient("Anna Nowak", QString()));
  // Activation alone has to bring the new list, as the test does not call RefreshFromJournal here.
  QApplication::setActiveWindow(&window);
  QVERIFY(window.isActiveWindow());
  // Jan was added first and stays ahead of Anna, so the expected order is not alphabetical.
  QCOMPARE(Listed(window.PatientList()), QStringList({"Jan Kowalski", "Anna Nowak"}));
}

void TestSharedJournalWindow::aServerGoneAwayIsSaidPlainly() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  const CDatabaseSettings db = server.CreateDatabase();
  CPostgresJournal journal(db, QString(), folder_.filePath("away"));
  QVERIFY(journal.Open());
  QVERIFY(journal.AddPatient("Jan Kowalski", QString()));
  CModuleCatalog catalog;
  TMainWindow window(catalog, journal);
  window.show();

  // Stopped only after the window has read its patients, so there is a list on the screen to keep.
  QVERIFY(server.Stop());
  window.RefreshFromJournal();
  const QString warning = ShownWarning(window);
  QVERIFY2(warning.contains("Program działa dalej") && warning.contains(journal.RecoveryPath()), qPrintable(warning));
  // What was on the screen stays, so the therapist can go on; a training's record waits.
  QCOMPARE(Listed(window.PatientList()), QStringList({"Jan Kowalski"}));
  QCOMPARE(journal.Store(SampleRecord(1, 1)), CJournal::CStoreOutcome::KeptInRecovery);

  QVERIFY(server.Start());
  // One refresh does it all: it reaches the server again, takes the warning away and moves the
  // waiting record, which the status message counts as 1.
  window.RefreshFromJournal();
  QCOMPARE(ShownWarning(window), QString());
  QCOMPARE(Listed(window.PatientList()), QStringList({"Jan Kowalski"}));
  QCOMPARE(window.statusBar()->currentMessage(), QString("Wyniki z pliku awaryjnego przeniesione do bazy: 1."));
  // Exactly one: the record that waited was neither lost nor stored twice.
  QCOMPARE(journal.Trainings(1).size(), 1);
}

void TestSharedJournalWindow::aServerAwayAtTheStartIsConnectedLater() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  const CDatabaseSettings db = server.CreateDatabase();
  {
    // Another journal adds the patient, so the late one has never read him when the server stops.
    CPostgresJournal other(db, QString(), folder_.filePath("other"));
    QVERIFY(other.Open());
    QVERIFY(other.AddPatient("Jan Kowalski", QString()));
  }
  QVERIFY(server.Stop());
  CPostgresJournal journal(db, QString(), folder_.filePath("late"));
  QVERIFY(!journal.Open());
  CModuleCatalog catalog;
  TMainWindow window(catalog, journal);
  window.show();
  window.ReportJournalAtStart();
  const QString warning = ShownWarning(window);
  QVERIFY2(warning.contains("nie odpowiada") && warning.contains("połączy się sam"), qPrintable(warning));
  // A refresh that still finds no server must leave the warning up.
  window.RefreshFromJournal();
  QVERIFY(!ShownWarning(window).isEmpty());

  QVERIFY(server.Start());
  // Nobody calls Open() again: the refresh itself must connect the journal whose first Open()
  // failed.
  window.RefreshFromJournal();
  QCOMPARE(ShownWarning(window), QString());
  QCOMPARE(Listed(window.PatientList()), QStringList({"Jan Kowalski"}));
}

void TestSharedJournalWindow::theDialogChecksTheConnection() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  CDatabaseSettings db = server.CreateDatabase();
  TDatabaseDialog dialog(db);
  dialog.CheckConnection();
  QVERIFY2(dialog.CheckLabel()->text().startsWith("Połączono"), qPrintable(dialog.CheckLabel()->text()));

  // The next port up, where the test expects no server to answer.
  dialog.PortEdit()->setValue(server.Port() + 1);
  dialog.CheckConnection();
  QVERIFY2(dialog.CheckLabel()->text().startsWith("Nie można połączyć"), qPrintable(dialog.CheckLabel()->text()));

  // A role that must give a password it has nowhere: the server answered, the password comes at the start.
  db.user = CPostgresServer::kPasswordRole;
  // libpq reads passwords from the file named here; one that does not exist keeps a password file
  // of the user's from answering for the role.
  qputenv("PGPASSFILE", folder_.filePath("no-pgpass").toLocal8Bit());
  // A new dialog, since the role was changed after the first was made and that one is left on the
  // wrong port.
  TDatabaseDialog withPassword(db);
  withPassword.CheckConnection();
  // Unset before the check, because a failing QVERIFY2 returns at once and would leave the
  // variable set.
  qunsetenv("PGPASSFILE");
  QVERIFY2(withPassword.CheckLabel()->text().contains("chce hasła"), qPrintable(withPassword.CheckLabel()->text()));
}

// The windows and dialogs need the QApplication that this macro makes; the guiless variant would
// not do.
QTEST_MAIN(TestSharedJournalWindow)
#include "host_shared_journal_window_test.moc"
