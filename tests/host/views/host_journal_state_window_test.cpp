// The main window on a journal that is only read: a damaged one said plainly, checked in the background, repaired.
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QScreen>

#include "CJournalCheck.h"
#include "CModuleCatalog.h"
#include "CRecoveryFile.h"
#include "CWorkerJournal.h"
#include "JournalDamage.h"
#include "TMainWindow.h"

namespace {

using namespace JournalDamage;

// A journal of many trainings with one page of trainings overwritten, the stand-in module, and what the window
// asked and said.
struct CDamagedPractice {
  // The catalog is declared after both directories and so is destroyed first, while the folder it
  // discovered its modules in still exists.
  CModuleFolder folder;
  QTemporaryDir data;
  CModuleCatalog catalog;
  QStringList asked, said;
  // Starts as a refusal, so a test that sets nothing checks what happens when the user backs out.
  bool answer = false;

  QString Path() const { return data.filePath("talvero.sqlite"); }
  // The database has to be filled before a page can be overwritten, because the page number is
  // looked up in the finished file. With false the journal stays whole, for the test that expects
  // no repair.
  CDamagedPractice(bool damaged = true) {
    folder.AddWorking();
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
    FillCopy(Path());
    // Index 6 is the seventh entry, so the filled table must have at least seven leaf pages. The
    // repair tests look up the same index to know how many trainings are lost; changing it here
    // means changing it there.
    if (damaged) Overwrite(Path(), Leaves(Path(), "trainings")[6].page);
  }
  // Both callbacks keep a pointer to this object, so it must outlive the window; the tests declare
  // it first. An entry reads "title: text [button]", which lets a test check the title with
  // startsWith and the button with endsWith.
  void Answer(TMainWindow& window) {
    window.SetQuestion([this](const QString& title, const QString& text, const QString& goAhead) {
      asked.append(title + ": " + text + " [" + goAhead + "]");
      return answer;
    });
    window.SetMessage([this](const QString& title, const QString& text, bool) { said.append(title + ": " + text); });
  }
};

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestJournalStateWindow : public QObject {
  Q_OBJECT
  QTemporaryDir config_;

 private slots:
  // Runs once before the first test, so the windows built later find their settings location in a
  // temporary directory.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }
  void aDamagedJournalIsSaidAndOnlyRead();
  void aTrainingSaysFirstThatItsResultWaits();
  void aLargeJournalIsCheckedWhileTheWindowWorks();
  void repairInTheWindowBringsAcrossWhatReads();
  void aWholeJournalNeedsNoRepair();
  void theWorkerJournalOfTheProgramCarriesAllThis();
};

void TestJournalStateWindow::aDamagedJournalIsSaidAndOnlyRead() {
  CDamagedPractice practice;
  CSqliteJournal journal(practice.Path());
  // Damage does not make opening fail: the journal opens and is then only read.
  QVERIFY(journal.Open());
  TMainWindow window(practice.catalog, journal);
  window.ReportJournalAtStart();
  QVERIFY(!window.JournalWarning()->isHidden());
  const QString warning = window.JournalWarning()->text();
  QVERIFY2(warning.contains("jest uszkodzona (") && warning.contains("tylko do odczytu") &&
               warning.contains("Napraw dziennik…") && warning.contains(journal.RecoveryPath()),
           qPrintable(warning));
  // The overwritten page belongs to the trainings, so the list of patients is still complete.
  QCOMPARE(window.PatientList()->model()->rowCount(), kPatients);
  // Coming back to the window keeps the warning.
  window.RefreshFromJournal();
  QVERIFY(!window.JournalWarning()->isHidden());
}

void TestJournalStateWindow::aTrainingSaysFirstThatItsResultWaits() {
  CDamagedPractice practice;
  // Taken before the journal is opened, so the comparison at the end covers the opening as well as
  // both attempts to train.
  const QByteArray damaged = Bytes(practice.Path());
  CSqliteJournal journal(practice.Path());
  QVERIFY(journal.Open());
  TMainWindow window(practice.catalog, journal);
  practice.Answer(window);
  window.SelectPatient(3);
  QVERIFY(window.StartButton()->isEnabled());
  QVERIFY2(window.StartHint()->text().contains("tylko do odczytu"), qPrintable(window.StartHint()->text()));
  window.StartTraining();
  // The question comes before the training and is refused here, which is why the recovery file
  // must not exist yet.
  QCOMPARE(practice.asked.size(), 1);
  QVERIFY2(practice.asked[0].startsWith("Trening bez zapisu w bazie: Wyniku tego treningu nie da się zapisać") &&
               practice.asked[0].contains(journal.RecoveryPath()) &&
               practice.asked[0].endsWith("[Rozpocznij trening]"),
           qPrintable(practice.asked[0]));
  QVERIFY(!QFile::exists(journal.RecoveryPath()));  // "Anuluj": no training
  practice.answer = true;
  window.StartTraining();
  // One accepted training gives one line; the refused attempt left none.
  QCOMPARE(CRecoveryFile::ReadLines(journal.RecoveryPath()).size(), 1);
  QCOMPARE(Bytes(practice.Path()), damaged);
}

void TestJournalStateWindow::aLargeJournalIsCheckedWhileTheWindowWorks() {
  CDamagedPractice practice;
  CSqliteJournal journal(practice.Path());
  // Must come before Open, which applies the limit. The database is larger than that, so Open
  // leaves the damage unnoticed and the journal is writable at first.
  journal.SetCheckedAtOpenUpTo(1024);
  QVERIFY(journal.Open());
  QVERIFY(!journal.IsReadOnly());
  TMainWindow window(practice.catalog, journal);
  // The spy has to listen before the check is started, or the signal could be missed.
  QSignalSpy changed(&window.JournalWatch(), &CJournalWatch::changed);
  window.ReportJournalAtStart();
  // No event loop has run since the start, so the check is still pending and there is nothing to
  // warn of yet.
  QVERIFY(window.JournalWatch().IsChecking());
  QVERIFY(window.JournalWarning()->isHidden());
  // Runs the event loop until the signal comes, for 30 seconds at most; a timeout returns false
  // and fails the test.
  QVERIFY(changed.wait(30000));
  QVERIFY(journal.IsReadOnly());
  QVERIFY(!window.JournalWarning()->isHidden());
  QVERIFY(window.JournalWarning()->text().contains("jest uszkodzona ("));
}

void TestJournalStateWindow::repairInTheWindowBringsAcrossWhatReads() {
  CDamagedPractice practice;
  // Counted before the repair, which puts another file at this path.
  const int rows = Leaves(practice.Path(), "trainings")[6].rows;
  CSqliteJournal journal(practice.Path());
  QVERIFY(journal.Open());
  TMainWindow window(practice.catalog, journal);
  practice.Answer(window);
  window.ReportJournalAtStart();
  window.RepairJournal();  // "Anuluj"
  QCOMPARE(practice.asked.size(), 1);
  QVERIFY(journal.IsReadOnly());
  practice.answer = true;
  window.RepairJournal();
  QCOMPARE(practice.said.size(), 1);
  // What is lost is exactly the overwritten page: if it held 12 trainings, the message must give
  // kTrainings - 12, with the patients in full.
  QVERIFY2(practice.said[0].contains(QStringLiteral("pacjentów %1, treningów %2").arg(kPatients).arg(kTrainings - rows)),
           qPrintable(practice.said[0]));
  QVERIFY(journal.IsOpen());
  QVERIFY(!journal.IsReadOnly());
  QVERIFY(window.JournalWarning()->isHidden());
  QCOMPARE(window.PatientList()->model()->rowCount(), kPatients);
  QCOMPARE(CJournalCheck::Damage(practice.Path()), std::nullopt);
  // After one refused and one accepted repair exactly one file of this name lies beside the
  // database.
  QCOMPARE(QDir(practice.data.path()).entryList({"talvero.uszkodzona-*.sqlite"}).size(), 1);
}

void TestJournalStateWindow::aWholeJournalNeedsNoRepair() {
  CDamagedPractice practice(false);
  const QByteArray whole = Bytes(practice.Path());
  CSqliteJournal journal(practice.Path());
  QVERIFY(journal.Open());
  TMainWindow window(practice.catalog, journal);
  practice.Answer(window);
  window.RepairJournal();
  // A whole journal is answered with a message alone, so the refusal that is set by default plays
  // no part.
  QCOMPARE(practice.asked, QStringList());
  QCOMPARE(practice.said.size(), 1);
  QVERIFY2(practice.said[0].contains("jest cała; nie ma czego naprawiać"), qPrintable(practice.said[0]));
  QVERIFY(!journal.IsReadOnly());
}

// As the program runs it: the window's journal calls on a thread of their own.
void TestJournalStateWindow::theWorkerJournalOfTheProgramCarriesAllThis() {
  CDamagedPractice practice;
  const int rows = Leaves(practice.Path(), "trainings")[6].rows;
  auto opened = std::make_unique<CSqliteJournal>(practice.Path());
  opened->SetCheckedAtOpenUpTo(1024);  // too large to check at once: the window checks it
  QVERIFY(opened->Open());
  // The worker journal takes ownership; the pointer is empty afterwards, and the test reaches the
  // journal only through the wrapper.
  CWorkerJournal journal(std::move(opened));
  QVERIFY(!journal.IsReadOnly());
  TMainWindow window(practice.catalog, journal);
  practice.Answer(window);
  QSignalSpy changed(&window.JournalWatch(), &CJournalWatch::changed);
  window.ReportJournalAtStart();
  QVERIFY(changed.wait(30000));
  QVERIFY(journal.IsReadOnly());
  QVERIFY(window.JournalWarning()->text().contains("jest uszkodzona ("));
  practice.answer = true;
  window.RepairJournal();
  QCOMPARE(practice.said.size(), 1);
  QVERIFY2(practice.said[0].contains(QStringLiteral("pacjentów %1, treningów %2").arg(kPatients).arg(kTrainings - rows)),
           qPrintable(practice.said[0]));
  QVERIFY(!journal.IsReadOnly());
  QVERIFY(window.JournalWarning()->isHidden());
  QCOMPARE(journal.Patients().size(), kPatients);
  // Storing a new training, number 900 of patient 1, shows that the repaired journal takes writes
  // again and does not merely report that it would.
  QVERIFY(StoredInTheEnd(journal, SampleRecord(1, 900)));
}

// The macro creates the application object and runs the private slots in the order of their
// declaration. The moc include has to follow because the Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(TestJournalStateWindow)
#include "host_journal_state_window_test.moc"
