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
  // Members are destroyed in reverse order, so the catalog goes before the folder its modules were
  // loaded from.
  CModuleFolder folder;
  CSqliteJournal journal;
  CModuleCatalog catalog;
  // Points into the catalog, which owns the module; it is valid as long as the fixture lives.
  CModuleLibrary* module = nullptr;
  // These values serve a second start on the same data folder, where the patients exist already
  // and are not added again.
  qint64 anna = 1, jan = 2;

  // No waiting for a locked database: a test holding the lock gets its answer at once.
  explicit CRunFixture(const QString& dataFolder) : journal(dataFolder + "/talvero.sqlite", 0) {
    folder.AddWorking();
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
    module = catalog.Modules().at(0).get();
    if (!journal.Open()) qFatal("journal: %s", qPrintable(journal.LastError()));
    // Adding patients to a journal that has them would give a restarted fixture new ids, and the
    // earlier trainings would no longer belong to anna.
    if (journal.Patients().isEmpty()) {
      anna = *journal.AddPatient("Anna Nowak", "");
      jan = *journal.AddPatient("Jan Kowalski", "");
    }
  }
  // The runner is made anew for each training, so whatever carries over from one to the next must
  // come from the journal or the loaded module.
  CTrainingOutcome Train(qint64 patient) { return CTrainingRunner(journal).Run(*module, patient); }
  // Reads what the module's panel shows now, which can differ from what the journal has saved for
  // a patient. The edit must exist, as the pointer is used unchecked.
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
};

// Follows two trainings of one patient from the module's callback into the journal. The props are
// compared as bytes, so turning the single byte \x9c into UTF-8 would fail the test.
void TestTrainingRunner::storesTheRecordWithTheHostValues() {
  QTemporaryDir data;
  CRunFixture f(data.path());
  const CTrainingOutcome first = f.Train(f.anna);
  QCOMPARE(first.showResult, 0);
  QVERIFY(first.record);
  QCOMPARE(first.stored, CJournal::CStoreOutcome::Stored);
  QVERIFY(first.settingsSaved);
  // The first host value is the patient's id, the second the number of the training for that
  // patient: 1 here, 2 for the next one.
  QCOMPARE(first.record->hostValue1, qint32(f.anna));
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
  // The first training began at level 1 and left the level at 2, which is where the second one
  // starts.
  QCOMPARE(stored[1].levelStart, 2);
}

void TestTrainingRunner::eachPatientStartsFromHisOwnLevel() {
  QTemporaryDir data;
  CRunFixture f(data.path());
  // Just the speed is saved, not the level: the first training must take the speed from the
  // journal and the level from the module's default, 1.
  QVERIFY(f.journal.SaveSettings(f.anna, "Orlanta", {{"OrlantaCBSzybkosc", "2"}}));
  const CTrainingOutcome annaFirst = f.Train(f.anna);
  QCOMPARE(annaFirst.record->levelStart, 1);
  QVERIFY(annaFirst.record->props.startsWith("OrlantaCBSzybkosc=szybkie; "));
  QCOMPARE(f.Train(f.anna).record->levelStart, 2);
  // Two trainings took the level from 1 over 2 to 3, and the panel still shows Anna's 3 when Jan
  // begins.
  QCOMPARE(f.Level(), QString("3"));

  // A new patient starts from the module's defaults, not from the level or speed Anna left in the panel.
  const CTrainingOutcome jan = f.Train(f.jan);
  QCOMPARE(jan.record->levelStart, 1);
  QVERIFY(jan.record->props.startsWith("OrlantaCBSzybkosc=\x9c"));
  QCOMPARE(jan.record->hostValue2, 1);

  // Jan's training has moved the shared panel to his values, so Anna's 3 has to come back from her
  // saved settings. Her third training then saves 4, while Jan's single one saved 2.
  QCOMPARE(f.Train(f.anna).record->levelStart, 3);
  QCOMPARE(f.journal.LoadSettings(f.anna, "Orlanta")->value("OrlantaEPoziom"), QString("4"));
  QCOMPARE(f.journal.LoadSettings(f.jan, "Orlanta")->value("OrlantaEPoziom"), QString("2"));
}

void TestTrainingRunner::settingsSurviveARestart() {
  QTemporaryDir data;
  {
    // The inner block ends the first start: its journal and module are destroyed before the second
    // fixture opens the same data folder.
    CRunFixture f(data.path());
    f.Train(f.anna);
    f.Train(f.anna);
  }
  CRunFixture restarted(data.path());
  // A fresh module shows its default. The saved level reaches the panel when Train runs for the
  // patient, not at loading.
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
    // The block matters: the connection and its query must be gone before removeDatabase, or Qt
    // warns that the connection is still in use.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
    other.setDatabaseName(f.journal.DatabasePath());
    QVERIFY(other.open());
    QSqlQuery lock(other);
    // Holds the lock from a second connection during the whole training, so the journal can write
    // neither the record nor the settings.
    QVERIFY(lock.exec("BEGIN EXCLUSIVE"));

    const CTrainingOutcome outcome = f.Train(f.anna);

    QCOMPARE(outcome.stored, CJournal::CStoreOutcome::KeptInRecovery);
    QVERIFY2(outcome.storeError.startsWith("Nie można zapisać wyniku w bazie " + f.journal.DatabasePath()),
             qPrintable(outcome.storeError));
    QVERIFY(!outcome.settingsSaved);
    QVERIFY2(outcome.settingsError.contains("database is locked"), qPrintable(outcome.settingsError));
    // The lock is still held here, so the one training listed is the record kept in recovery.
    QCOMPARE(f.journal.Trainings(f.anna).size(), 1);
    QVERIFY(lock.exec("ROLLBACK"));
    other.close();
  }
  QSqlDatabase::removeDatabase("other");
}

QTEST_MAIN(TestTrainingRunner)
#include "host_training_runner_test.moc"
