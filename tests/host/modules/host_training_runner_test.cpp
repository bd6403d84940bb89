// A training through the module's exports: host values out, the record stored at once, settings per patient.
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "CModuleCatalog.h"
#include "CSqliteJournal.h"
#include "CTrainingRunner.h"
#include "HostTestSupport.h"

namespace {

// One start of the host: the module loaded afresh, the journal opened from the given folder.
struct CRunFixture {
  // Members are destroyed in reverse order: the catalog goes first, then the journal, and last the
  // folder that holds the module's file. Keep the catalog declared after the folder.
  CModuleFolder folder;
  CSqliteJournal journal;
  CModuleCatalog catalog;
  // Points into the catalog, which owns the module, so it is valid for as long as the fixture
  // lives.
  CModuleLibrary* module = nullptr;
  // These numbers apply when the journal already has patients, as after a restart; a new journal
  // overwrites them with the ids it hands out. The restart test therefore relies on the first
  // patient having got id 1.
  qint64 anna = 1, jan = 2;

  // No waiting for a locked database: a test holding the lock gets its answer at once.
  explicit CRunFixture(const QString& dataFolder, bool withTasks = true)
      : journal(dataFolder + "/talvero.sqlite", 0) {
    if (withTasks) {
      folder.AddWorking();
    } else {
      folder.AddWithoutTasks();
    }
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
    module = catalog.Modules().at(0).get();
    if (!journal.Open()) qFatal("journal: %s", qPrintable(journal.LastError()));
    // A second fixture on the same data folder finds the patients of the first and must not add
    // them again.
    if (journal.Patients().isEmpty()) {
      anna = *journal.AddPatient("Anna Nowak", "");
      jan = *journal.AddPatient("Jan Kowalski", "");
    }
  }
  // A new runner is made for each training, so what carries over from one to the next lives in the
  // module's panel and in the journal.
  CTrainingOutcome Train(qint64 patient) { return CTrainingRunner(journal).Run(*module, patient); }
  QString Level() const { return module->Panel()->findChild<QLineEdit*>("OrlantaEPoziom")->text(); }
};

}  // namespace

class TestTrainingRunner : public QObject {
  Q_OBJECT
 private slots:
  void storesTheRecordWithTheHostValues();
  void eachPatientStartsFromHisOwnLevel();
  void settingsSurviveARestart();
  void lockedDatabaseKeepsTheRecordAndSaysWhy();
  void keepsTheTasksWithTheRecord();
  void aModuleWithoutTasksKeepsNone();
};

void TestTrainingRunner::storesTheRecordWithTheHostValues() {
  QTemporaryDir data;
  CRunFixture f(data.path());
  const CTrainingOutcome first = f.Train(f.anna);
  QCOMPARE(first.showResult, 0);
  QVERIFY(first.record);
  QCOMPARE(first.stored, CJournal::CStoreOutcome::Stored);
  QVERIFY(first.settingsSaved);
  QCOMPARE(first.record->hostValue1, qint32(f.anna));
  // The second host value counts the patient's own trainings from 1. The next training of the same
  // patient gets 2, while another patient starts at 1 again.
  QCOMPARE(first.record->hostValue2, 1);
  QCOMPARE(first.record->module, QString("Orlanta"));
  // The module overwrites its text once the callback has returned; the host copied it during the call.
  QCOMPARE(first.record->props, QByteArray("OrlantaCBSzybkosc=\x9c"
                                           "rednie; OrlantaCkMysz=1; OrlantaEPoziom=1; OrlantaUDPoziom=1; "));

  const CTrainingOutcome second = f.Train(f.anna);
  QCOMPARE(second.record->hostValue2, 2);
  const QList<CTrainingRecord> stored = f.journal.Trainings(f.anna);
  QCOMPARE(stored.size(), 2);
  QCOMPARE(stored[0].props, first.record->props);
  // The first training began at level 1 and the module left level 2 in its panel. That was saved
  // for the patient, so the second training begins at 2.
  QCOMPARE(stored[1].levelStart, 2);
}

void TestTrainingRunner::eachPatientStartsFromHisOwnLevel() {
  QTemporaryDir data;
  CRunFixture f(data.path());
  // The saved value 2 selects the speed that the record's text reports as szybkie. No level is
  // saved, so the level still comes from the module's default, 1.
  QVERIFY(f.journal.SaveSettings(f.anna, "Orlanta", {{"OrlantaCBSzybkosc", "2"}}));
  const CTrainingOutcome annaFirst = f.Train(f.anna);
  QCOMPARE(annaFirst.record->levelStart, 1);
  QVERIFY(annaFirst.record->props.startsWith("OrlantaCBSzybkosc=szybkie; "));
  QCOMPARE(f.Train(f.anna).record->levelStart, 2);
  QCOMPARE(f.Level(), QString("3"));

  // A new patient starts from the module's defaults, not from the level or speed Anna left in the panel.
  const CTrainingOutcome jan = f.Train(f.jan);
  QCOMPARE(jan.record->levelStart, 1);
  QVERIFY(jan.record->props.startsWith("OrlantaCBSzybkosc=\x9c"));
  QCOMPARE(jan.record->hostValue2, 1);

  // The panel last held the other patient's level, 2. This patient's own settings must be put back
  // before the start: 1, 2, and now 3, which leaves 4 saved.
  QCOMPARE(f.Train(f.anna).record->levelStart, 3);
  QCOMPARE(f.journal.LoadSettings(f.anna, "Orlanta")->value("OrlantaEPoziom"), QString("4"));
  QCOMPARE(f.journal.LoadSettings(f.jan, "Orlanta")->value("OrlantaEPoziom"), QString("2"));
}

void TestTrainingRunner::settingsSurviveARestart() {
  QTemporaryDir data;
  {
    CRunFixture f(data.path());
    f.Train(f.anna);
    f.Train(f.anna);
  }
  CRunFixture restarted(data.path());
  // The module is loaded afresh, so its panel shows the default until a patient's settings are
  // applied. The training below starts at level 3 because two trainings were saved before the
  // restart.
  QCOMPARE(restarted.Level(), QString("1"));
  const CTrainingOutcome third = restarted.Train(restarted.anna);
  QCOMPARE(third.record->levelStart, 3);
  QCOMPARE(third.record->hostValue2, 3);
  QCOMPARE(restarted.journal.Trainings(restarted.anna).size(), 3);
}

void TestTrainingRunner::lockedDatabaseKeepsTheRecordAndSaysWhy() {
  QTemporaryDir data;
  CRunFixture f(data.path());
  {
    // A second connection under its own name plays the other program. The inner block makes sure
    // that the query and this handle are gone before removeDatabase, which needs the connection to
    // be out of use.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
    other.setDatabaseName(f.journal.DatabasePath());
    QVERIFY(other.open());
    QSqlQuery lock(other);
    // While this transaction is open, no other connection can write, so both the record and the
    // settings fail to reach the database.
    QVERIFY(lock.exec("BEGIN EXCLUSIVE"));

    const CTrainingOutcome outcome = f.Train(f.anna);

    QCOMPARE(outcome.stored, CJournal::CStoreOutcome::KeptInRecovery);
    QVERIFY2(outcome.storeError.startsWith("Nie można zapisać wyniku w bazie " + f.journal.DatabasePath()),
             qPrintable(outcome.storeError));
    QVERIFY(!outcome.settingsSaved);
    QVERIFY2(outcome.settingsError.contains("database is locked"), qPrintable(outcome.settingsError));
    // The journal lists the kept record along with the stored ones, so the training is visible
    // even while the database is locked.
    QCOMPARE(f.journal.Trainings(f.anna).size(), 1);
    // The recovery file carries the tasks with the record.
    QVERIFY(f.journal.Trainings(f.anna).at(0).tasks == outcome.record->tasks);
    QVERIFY(outcome.record->tasks && !outcome.record->tasks->isEmpty());
    QVERIFY(lock.exec("ROLLBACK"));
    other.close();
  }
  QSqlDatabase::removeDatabase("other");
}

void TestTrainingRunner::keepsTheTasksWithTheRecord() {
  QTemporaryDir data;
  CRunFixture f(data.path());
  const CTrainingOutcome outcome = f.Train(f.anna);
  QVERIFY(outcome.record && outcome.record->tasks);
  const QList<CTrainingTask>& tasks = *outcome.record->tasks;
  // The module opens one more task than it counts: the last one is still open when the training
  // ends, so it is in the list but not in the total.
  QCOMPARE(tasks.size(), outcome.record->total + 1);
  QCOMPARE(tasks.constLast().outcome, qint32(CTrainingTask::Open));
  // The words keep the module's own bytes; \xb3 is ł in Windows-1250. The names read through
  // Name() come out as ordinary text.
  QCOMPARE(tasks[0].words[0], QByteArray("jab\xb3ko"));
  QCOMPARE(tasks[0].Name(1), QString("owoce"));
  QCOMPARE(tasks[1].reaction, 2.5f);
  const QList<CTrainingRecord> stored = f.journal.Trainings(f.anna);
  QCOMPARE(stored.size(), 1);
  QVERIFY(stored[0].tasks && *stored[0].tasks == tasks);
  // The next training collects its own tasks only.
  QCOMPARE(f.Train(f.anna).record->tasks->constFirst().number, 1);
}

void TestTrainingRunner::aModuleWithoutTasksKeepsNone() {
  QTemporaryDir data;
  CRunFixture f(data.path(), false);
  const CTrainingOutcome outcome = f.Train(f.anna);
  QCOMPARE(outcome.stored, CJournal::CStoreOutcome::Stored);
  // Unset, not an empty list: the record can tell a module that reports no tasks from a training
  // in which none were collected. The stored record must keep that difference.
  QVERIFY(outcome.record && !outcome.record->tasks);
  QVERIFY(!f.journal.Trainings(f.anna).at(0).tasks);
}

QTEST_MAIN(TestTrainingRunner)
#include "host_training_runner_test.moc"
