// The main window wired to a stand-in module and a journal: choosing, training, seeing results and progress.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>

#include "CModuleCatalog.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"
#include "TMainWindow.h"
#include "TProgressView.h"
#include "TResultsView.h"

namespace {

struct CWindowFixture {
  CModuleFolder folder;
  QTemporaryDir data;
  CSqliteJournal journal{data.filePath("talvero.sqlite")};
  CModuleCatalog catalog;

  CWindowFixture() {
    folder.AddWorking();
    folder.AddBroken();
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
    if (!journal.Open()) qFatal("journal: %s", qPrintable(journal.LastError()));
  }
};

}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT
 private slots:
  void trainingNeedsAPatient();
  void trainingShowsResultsAndProgress();
  void unavailableModuleShowsItsReason();
  void hintsLeaveTheTabsTheirRoom();
};

void TestMainWindow::trainingNeedsAPatient() {
  CWindowFixture f;
  TMainWindow window(f.catalog, f.journal);
  QVERIFY(!window.StartButton()->isEnabled());
  QVERIFY(!window.SettingsButton()->isEnabled());
  f.journal.AddPatient("Anna Nowak", "");
  TMainWindow withPatient(f.catalog, f.journal);
  withPatient.SelectPatient(1);
  QVERIFY(withPatient.StartButton()->isEnabled());
  QVERIFY(withPatient.SettingsButton()->isEnabled());
}

void TestMainWindow::trainingShowsResultsAndProgress() {
  CWindowFixture f;
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "po udarze");
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(anna);
  QTest::mouseClick(window.StartButton(), Qt::LeftButton);
  QTest::mouseClick(window.StartButton(), Qt::LeftButton);

  QCOMPARE(window.Tabs()->currentWidget(), window.Results());
  QCOMPARE(window.Results()->ValueOf("Poziom od – do"), QString("2 – 3"));
  QCOMPARE(window.Progress()->Table()->rowCount(), 2);
  QCOMPARE(window.Progress()->Table()->item(0, 1)->text(), QString("Orlanta - Czytanie (moduł testowy)"));
  QCOMPARE(f.journal.Trainings(anna).size(), 2);
}

void TestMainWindow::unavailableModuleShowsItsReason() {
  CWindowFixture f;
  TMainWindow window(f.catalog, f.journal);
  window.SelectModule("Broken");
  QVERIFY(!window.StartButton()->isEnabled());
  const QString reason = f.catalog.FindByCodeName("Broken")->UnavailableReason();
  bool shown = false;
  for (const QLabel* label : window.findChildren<QLabel*>())
    shown = shown || label->text().contains(reason.toHtmlEscaped());
  QVERIFY(shown);
}

// The wrapped texts of the left column wrap within its minimum width instead of widening it at the tabs' cost.
void TestMainWindow::hintsLeaveTheTabsTheirRoom() {
  CWindowFixture f;
  f.journal.AddPatient("Anna Nowak", "po udarze");
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(1);
  window.show();
  QApplication::processEvents();
  QCOMPARE(window.width(), 1180);
  QVERIFY2(window.Tabs()->width() >= 760, qPrintable(QString::number(window.Tabs()->width())));
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->wordWrap() && label->isVisible())
      QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
}

QTEST_MAIN(TestMainWindow)
#include "host_main_window_test.moc"
