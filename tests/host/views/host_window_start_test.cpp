// The window is on the screen before the modules start: they start after its first frame, then show as they are.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include "CModuleCatalog.h"
#include "CPanelValues.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"
#include "TMainWindow.h"
#include "TModuleBox.h"
#include "TResultsView.h"

namespace {

QStringList ListedModules(const TMainWindow& window) {
  QStringList names;
  for (QTreeWidgetItemIterator it(window.ModuleList()); *it; ++it)
    if ((*it)->parent()) names.append((*it)->text(0));
  return names;
}

}  // namespace

class TestWindowStart : public QObject {
  Q_OBJECT
  QTemporaryDir config_;

 private slots:
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }
  void modulesStartAfterTheFirstFrame();
};

void TestWindowStart::modulesStartAfterTheFirstFrame() {
  CModuleFolder folder;
  folder.AddWorking();
  folder.AddBroken();
  QTemporaryDir data;
  CSqliteJournal journal(data.filePath("talvero.sqlite"));
  QVERIFY(journal.Open());
  const qint64 anna = *journal.AddPatient("Anna Nowak", "");
  QVERIFY(journal.SaveSettings(anna, "Orlanta", {{"OrlantaEPoziom", "3"}, {"OrlantaUDPoziom", "3"}}));
  CModuleCatalog catalog;
  catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen(), CModuleCatalog::CStart::Later);

  TMainWindow window(catalog, journal);
  window.SelectModule("Orlanta");
  window.SelectPatient(anna);
  // Built and filled without a module started: each is listed as able to train until it has started.
  QVERIFY(catalog.StartPending());
  QCOMPARE(ListedModules(window),
           QStringList({"Orlanta - Czytanie (moduł testowy)", "Moduł niedziałający"}));
  QVERIFY(window.StartButton()->isEnabled());
  QVERIFY(window.SettingsButton()->isEnabled());

  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // The results tab's line, given once the view is in the window, is in the first frame.
  QVERIFY(window.Results()->Title()->isVisible());
  QCOMPARE(window.Results()->Title()->text(), QString("Tu pojawią się wyniki po zakończeniu treningu."));
  QTRY_VERIFY(!catalog.StartPending());
  QCOMPARE(ListedModules(window).at(1), QString("Moduł niedziałający (niedostępne)"));
  CModuleLibrary& reading = *catalog.FindByCodeName("Orlanta");
  QCOMPARE(window.Modules()->CurrentModule(), &reading);
  // The patient's own settings, which the panel holds whenever the patient is chosen.
  QCOMPARE(ReadPanelValues(reading.Panel()).value("OrlantaEPoziom"), QString("3"));
  QVERIFY(window.StartButton()->isEnabled());
}

QTEST_MAIN(TestWindowStart)
#include "host_window_start_test.moc"
