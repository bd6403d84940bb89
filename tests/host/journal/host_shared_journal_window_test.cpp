// The main window on a journal shared through the test's PostgreSQL server: another computer's patients appear
// when the window is activated, and a server gone away is said plainly while the window goes on.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

#include "CModuleCatalog.h"
#include "CPostgresJournal.h"
#include "HostTestSupport.h"
#include "PostgresServer.h"
#include "TMainWindow.h"

namespace {

QStringList Listed(const QListWidget* list) {
  QStringList names;
  for (int row = 0; row < list->count(); ++row) names.append(list->item(row)->text().section("  (", 0, 0));
  return names;
}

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
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", folder_.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", folder_.filePath("data").toUtf8());
  }
  void activatingShowsTheOtherComputersPatients();
  void aServerGoneAwayIsSaidPlainly();
  void aServerAwayAtTheStartIsConnectedLater();
};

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

  QVERIFY(there.AddPatient("Anna Nowak", QString()));
  QApplication::setActiveWindow(&window);
  QVERIFY(window.isActiveWindow());
  QCOMPARE(Listed(window.PatientList()), QStringList({"Anna Nowak", "Jan Kowalski"}));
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

  QVERIFY(server.Stop());
  window.RefreshFromJournal();
  const QString warning = ShownWarning(window);
  QVERIFY2(warning.contains("Program działa dalej") && warning.contains(journal.RecoveryPath()), qPrintable(warning));
  // What was on the screen stays, so the therapist can go on.
  QCOMPARE(Listed(window.PatientList()), QStringList({"Jan Kowalski"}));

  QVERIFY(server.Start());
  window.RefreshFromJournal();
  QCOMPARE(ShownWarning(window), QString());
  QCOMPARE(Listed(window.PatientList()), QStringList({"Jan Kowalski"}));
}

void TestSharedJournalWindow::aServerAwayAtTheStartIsConnectedLater() {
  CPostgresServer& server = CPostgresServer::Shared();
  REQUIRE_POSTGRES(server);
  const CDatabaseSettings db = server.CreateDatabase();
  {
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
  window.RefreshFromJournal();
  QVERIFY(!ShownWarning(window).isEmpty());

  QVERIFY(server.Start());
  window.RefreshFromJournal();
  QCOMPARE(ShownWarning(window), QString());
  QCOMPARE(Listed(window.PatientList()), QStringList({"Jan Kowalski"}));
}

QTEST_MAIN(TestSharedJournalWindow)
#include "host_shared_journal_window_test.moc"
