// Results no file could take (a full disk): the window counts them, tries again by itself and asks before closing.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "CModuleCatalog.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"
#include "TMainWindow.h"

class TestWaitingResults : public QObject {
  Q_OBJECT
  QTemporaryDir config_;

 private slots:
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }
  void theCountHasItsPolishForm_data();
  void theCountHasItsPolishForm();
  void aResultNoFileTookIsStoredOnceThereIsRoom();
};

void TestWaitingResults::theCountHasItsPolishForm_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("text");
  QTest::newRow("1") << 1 << "1 wynik czeka na zapis";
  QTest::newRow("2") << 2 << "2 wyniki czekają na zapis";
  QTest::newRow("4") << 4 << "4 wyniki czekają na zapis";
  QTest::newRow("5") << 5 << "5 wyników czeka na zapis";
  QTest::newRow("12") << 12 << "12 wyników czeka na zapis";
  QTest::newRow("14") << 14 << "14 wyników czeka na zapis";
  QTest::newRow("21") << 21 << "21 wyników czeka na zapis";
  QTest::newRow("22") << 22 << "22 wyniki czekają na zapis";
  QTest::newRow("112") << 112 << "112 wyników czeka na zapis";
  QTest::newRow("124") << 124 << "124 wyniki czekają na zapis";
}

void TestWaitingResults::theCountHasItsPolishForm() {
  QFETCH(int, count);
  QFETCH(QString, text);
  QCOMPARE(TMainWindow::WaitingText(count), text);
}

void TestWaitingResults::aResultNoFileTookIsStoredOnceThereIsRoom() {
  QTemporaryDir data;
  CSqliteJournal journal(data.filePath("talvero.sqlite"), 0);
  const QString second = data.filePath("state/talvero.sqlite.recovery.jsonl");
  journal.AddSecondRecoveryPath(second);
  QVERIFY(journal.Open());
  QVERIFY(journal.AddPatient("Anna Nowak", QString()));
  CModuleCatalog catalog;
  TMainWindow window(catalog, journal);
  QStringList asked;
  window.SetQuestion([&](const QString& title, const QString&, const QString&) {
    asked.append(title);
    return false;
  });
  window.show();

  // Neither place can take a file, and the database is held by another program.
  QVERIFY(QDir().mkpath(journal.RecoveryPath()));
  QVERIFY(QDir().mkpath(second));
  {
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
    other.setDatabaseName(data.filePath("talvero.sqlite"));
    QVERIFY(other.open());
    QSqlQuery lock(other);
    QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
    QCOMPARE(journal.Store(SampleRecord(1, 1)), CJournal::CStoreOutcome::KeptInMemory);
    window.RetryWaiting();
    QVERIFY(window.WaitingLabel()->isVisible());
    QCOMPARE(window.WaitingLabel()->text(), QString("1 wynik czeka na zapis"));
    // The result is still in the window's memory: closing asks, and the answer "no" keeps the window.
    QVERIFY(!window.close());
    QCOMPARE(asked, QStringList{"Wyniki czekają na zapis"});
    QVERIFY(window.isVisible());
    QVERIFY(lock.exec("ROLLBACK"));
    other.close();
  }
  QSqlDatabase::removeDatabase("other");

  // Room again; the next click anywhere in the program stores it, with nothing else asked of the therapist.
  QVERIFY(QDir().rmdir(journal.RecoveryPath()));
  QVERIFY(QDir().rmdir(second));
  QTest::mouseClick(window.StartButton(), Qt::LeftButton);
  QVERIFY(!window.WaitingLabel()->isVisible());
  QCOMPARE(journal.UnsafeCount(), 0);
  QCOMPARE(journal.WaitingCount(), 0);
  QCOMPARE(journal.Trainings(1).size(), 1);
  QVERIFY(journal.Trainings(1).first().id != 0);
  QVERIFY(window.close());
  QCOMPARE(asked.size(), 1);
}

QTEST_MAIN(TestWaitingResults)
#include "host_waiting_results_test.moc"
