// The bin in the window: a deleted patient comes back with every training, emptying asks, 30 days on the clock.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTreeWidget>

#include "CHostClock.h"
#include "CModuleCatalog.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"
#include "TBinDialog.h"
#include "TMainWindow.h"
#include "TPatientBox.h"

namespace {

const QDateTime kMonday(QDate(2026, 3, 2), QTime(10, 15));

struct CFixture {
  CModuleFolder folder;
  QTemporaryDir data;
  CSqliteJournal journal{data.filePath("talvero.sqlite")};
  CModuleCatalog catalog;
  QDateTime now = kMonday;
  QStringList asked;
  bool answer = true;

  CFixture() {
    folder.AddWorking();
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
    if (!journal.Open()) qFatal("journal: %s", qPrintable(journal.LastError()));
    CHostClock::Replace([this] { return now; });
  }
  ~CFixture() { CHostClock::Replace({}); }
  TMainWindow::CQuestion Question() {
    return [this](const QString& title, const QString& text, const QString& goAhead) {
      asked.append(title + ": " + text + " [" + goAhead + "]");
      return answer;
    };
  }
  // Anna with three trainings, a note and her settings; Jan with none.
  qint64 Fill() {
    const qint64 anna = *journal.AddPatient("Anna Nowak", "po udarze");
    journal.AddPatient("Jan Kowalski", "");
    for (int t = 1; t <= 3; ++t) journal.Store(SampleRecord(anna, t));
    journal.SetNote(SampleRecord(anna, 2), "zmęczona");
    journal.SaveSettings(anna, "DoubleOk", {{"EPoziom", "4"}});
    return anna;
  }
};

QStringList Shown(const QListView* list) { return Rows(list); }

TBinDialog* OpenBin(TMainWindow& window) {
  QTest::mouseClick(window.Patients()->BinButton(), Qt::LeftButton);
  return window.Patients()->findChild<TBinDialog*>();
}

}  // namespace

class TestBinWindow : public QObject {
  Q_OBJECT
  QTemporaryDir config_;

 private slots:
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }
  void aDeletedPatientComesBackWithEveryTraining();
  void emptyingTheBinAsksAndDeletesForGood();
  void thirtyDaysLaterThePatientIsGone_data();
  void thirtyDaysLaterThePatientIsGone();
};

void TestBinWindow::aDeletedPatientComesBackWithEveryTraining() {
  CFixture f;
  const qint64 anna = f.Fill();
  const QList<CTrainingRecord> before = f.journal.Trainings(anna);
  TMainWindow window(f.catalog, f.journal);
  window.SetQuestion(f.Question());
  window.SelectPatient(anna);
  QTest::mouseClick(window.DeleteButton(), Qt::LeftButton);
  QCOMPARE(Shown(window.PatientList()), QStringList{"Jan Kowalski  (nr 2)"});

  f.now = kMonday.addDays(3);
  TBinDialog* bin = OpenBin(window);
  QVERIFY(bin && bin->isVisible());
  QCOMPARE(bin->List()->topLevelItemCount(), 1);
  const QTreeWidgetItem* row = bin->List()->topLevelItem(0);
  QCOMPARE(row->text(0), QString("Anna Nowak (nr 1)"));
  QCOMPARE(row->text(1), QString("3"));
  QCOMPARE(row->text(2), QString("02.03.2026 10:15"));
  QCOMPARE(row->text(3), QString("27"));
  QVERIFY(!bin->StateLabel()->isVisible());
  QTest::mouseClick(bin->RestoreButton(), Qt::LeftButton);
  QCOMPARE(bin->List()->topLevelItemCount(), 0);
  QVERIFY(bin->StateLabel()->isVisible());
  QCOMPARE(bin->StateLabel()->text(), QString("Kosz jest pusty."));
  QVERIFY(!bin->RestoreButton()->isEnabled());
  QVERIFY(!bin->EmptyButton()->isEnabled());

  // Back in the list, chosen, with every training, its note and the settings.
  QCOMPARE(Shown(window.PatientList()), (QStringList{"Jan Kowalski  (nr 2)", "Anna Nowak  (nr 1)"}));
  QCOMPARE(window.Patients()->CurrentPatient()->id, anna);
  const QList<CTrainingRecord> after = f.journal.Trainings(anna);
  QCOMPARE(after.size(), before.size());
  for (int i = 0; i < after.size(); ++i) {
    QCOMPARE(after[i].id, before[i].id);
    QCOMPARE(after[i].key, before[i].key);
    QCOMPARE(after[i].note, before[i].note);
  }
  QCOMPARE(f.journal.LoadSettings(anna, "DoubleOk")->value("EPoziom"), QString("4"));
  QVERIFY(window.statusBar()->currentMessage().contains("przywrócony z kosza razem z treningami (3)"));
}

void TestBinWindow::emptyingTheBinAsksAndDeletesForGood() {
  CFixture f;
  const qint64 anna = f.Fill();
  f.journal.MoveToBin(anna, kMonday);
  f.journal.MoveToBin(2, kMonday);
  TMainWindow window(f.catalog, f.journal);
  window.SetQuestion(f.Question());
  TBinDialog* bin = OpenBin(window);
  QVERIFY(bin);
  QCOMPARE(bin->List()->topLevelItemCount(), 2);
  f.answer = false;
  QTest::mouseClick(bin->EmptyButton(), Qt::LeftButton);
  QCOMPARE(f.asked.size(), 1);
  QVERIFY2(f.asked[0].startsWith("Opróżnianie kosza: W koszu: pacjentów 2, treningów 3.") &&
               f.asked[0].contains("Tego nie można cofnąć.") && f.asked[0].endsWith("[Usuń na dobre]"),
           qPrintable(f.asked[0]));
  QCOMPARE(f.journal.Bin().size(), 2);
  f.answer = true;
  QTest::mouseClick(bin->EmptyButton(), Qt::LeftButton);
  QVERIFY(f.journal.Bin().isEmpty());
  QCOMPARE(bin->List()->topLevelItemCount(), 0);
  QCOMPARE(f.journal.TrainingCount(anna), 0);
  QVERIFY(!f.journal.LoadSettings(anna, "DoubleOk"));
  QVERIFY(window.PatientList()->model()->rowCount() == 0);
}

void TestBinWindow::thirtyDaysLaterThePatientIsGone_data() {
  QTest::addColumn<int>("hoursLater");
  QTest::addColumn<bool>("atStart");  // else in the bin's window, opened at that time
  QTest::addColumn<bool>("gone");
  QTest::newRow("start, a day before") << 29 * 24 << true << false;
  QTest::newRow("start, thirty days") << 30 * 24 << true << true;
  QTest::newRow("bin, an hour before") << 30 * 24 - 1 << false << false;
  QTest::newRow("bin, thirty days") << 30 * 24 << false << true;
}

void TestBinWindow::thirtyDaysLaterThePatientIsGone() {
  QFETCH(int, hoursLater);
  QFETCH(bool, atStart);
  QFETCH(bool, gone);
  CFixture f;
  const qint64 anna = f.Fill();
  TMainWindow window(f.catalog, f.journal);
  window.SetQuestion(f.Question());
  window.SelectPatient(anna);
  QTest::mouseClick(window.DeleteButton(), Qt::LeftButton);
  f.now = kMonday.addSecs(qint64(hoursLater) * 3600);
  if (atStart) {
    TMainWindow later(f.catalog, f.journal);
    QCOMPARE(f.journal.Bin().isEmpty(), gone);
  } else {
    QCOMPARE(f.journal.Bin().size(), 1);
    TBinDialog* bin = OpenBin(window);
    QVERIFY(bin);
    QCOMPARE(bin->List()->topLevelItemCount(), gone ? 0 : 1);
    if (!gone) QCOMPARE(bin->List()->topLevelItem(0)->text(3), QString("1"));
  }
  QCOMPARE(f.journal.TrainingCount(anna), gone ? 0 : 3);
}

QTEST_MAIN(TestBinWindow)
#include "host_bin_window_test.moc"
