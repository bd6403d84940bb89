// Trainings of patients with their own material, through the real module and the training runner: the module
// reads the patient's material, the journal records its name and checksum, a missing one gives way to the shipped.
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "CMaterialSwitch.h"
#include "CMaterialText.h"
#include "CPanelValues.h"
#include "CSqliteJournal.h"
#include "CTrainingRunner.h"
#include "MaterialTestSupport.h"

namespace {

QWidget* ExerciseScreen() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (std::strcmp(widget->metaObject()->className(), "TOrlantaMainForm") == 0 && widget->isVisible()) return widget;
  return nullptr;
}

struct CTrainingFixture {
  QTemporaryDir folder;
  std::unique_ptr<CModuleLibrary> module = CModuleLibrary::Load(ORLANTA_MODULE_PATH);
  CMaterialStore store{module->ContainerPath(), folder.filePath("material")};
  CMaterialSwitch materials{store};
  CSqliteJournal journal{folder.filePath("talvero.sqlite")};
  int levelsOnScreen = -1;  // the levels the panel offered while the exercise was on the screen
  QString levelOnScreen;    // and the level it held

  CTrainingFixture() { module->Initialize(qApp, QGuiApplication::primaryScreen()); }

  qint64 Patient(const QString& name, const QString& material) {
    const std::optional<qint64> id = journal.AddPatient(name, QString());
    CPatient patient = *journal.Patient(*id);
    patient.material = material;
    journal.UpdatePatient(patient);
    return *id;
  }

  // One training ended with Esc as soon as the exercise is on the screen.
  CTrainingOutcome Train(qint64 patientId, bool shippedInstead = false) {
    levelsOnScreen = -1;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [this] {
      QWidget* screen = ExerciseScreen();
      if (!screen || levelsOnScreen >= 0) return;
      levelsOnScreen = LevelsOffered(*module);
      levelOnScreen = ReadPanelValues(module->Panel()).value("OrlantaEPoziom");
      QTest::keyClick(screen, Qt::Key_Escape);
      QTest::keyClick(screen, Qt::Key_Escape);
    });
    driver.start(20);
    CTrainingRunner runner(journal, &materials);
    if (shippedInstead) runner.UseShippedInstead();
    CTrainingOutcome outcome = runner.Run(*module, patientId);
    driver.stop();
    return outcome;
  }
};

}  // namespace

class TestMaterialTraining : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void trainingIsRecordedWithThePatientsMaterial();
  void missingMaterialGivesWayToTheShippedOne();
  void aLevelStaysWithItsMaterial();

 private:
  QTemporaryDir state_;
};

void TestMaterialTraining::initTestCase() { qputenv("APPDATA", state_.path().toUtf8()); }

void TestMaterialTraining::trainingIsRecordedWithThePatientsMaterial() {
  CTrainingFixture f;
  QVERIFY2(f.journal.Open(), qPrintable(f.journal.LastError()));
  QVERIFY(f.module->IsAvailable());
  const int shippedLevels = LevelsOffered(*f.module);
  QCOMPARE(f.store.Save(Family(), "Rodzina pani Żanety"), QString());
  const qint64 zaneta = f.Patient("Żaneta Łężyńska", "Rodzina pani Żanety");
  const qint64 jan = f.Patient("Jan Kowalski", QString());
  // A level the patient reached on the shipped material, past the own one's two.
  QVERIFY(f.journal.SaveSettings(zaneta, "Orlanta", {{"OrlantaEPoziom", "5"}, {"OrlantaUDPoziom", "5"}}));

  const CTrainingOutcome first = f.Train(zaneta);
  QCOMPARE(first.showResult, 0);
  QVERIFY(first.materialProblem.isEmpty());
  QCOMPARE(f.levelsOnScreen, 2);
  QVERIFY(first.record);
  // The training started on the own material's highest level, and the next one starts there too.
  QCOMPARE(f.levelOnScreen, QString("2"));
  QCOMPARE(f.journal.LoadSettings(zaneta, "Orlanta")->value("OrlantaEPoziom"), QString("2"));
  QCOMPARE(first.stored, CJournal::CStoreOutcome::Stored);
  const QString checksum = MaterialChecksum(WriteMaterialText(Family()).text);
  QCOMPARE(f.journal.Trainings(zaneta).at(0).material, QString("Rodzina pani Żanety"));
  QCOMPARE(f.journal.Trainings(zaneta).at(0).materialChecksum, checksum);

  // The same material again: the module's forms are not started anew.
  const QPointer<QWidget> panel = f.module->Panel();
  QCOMPARE(f.Train(zaneta).showResult, 0);
  QVERIFY(!panel.isNull());

  // A patient without an own material trains on the shipped one.
  QCOMPARE(f.Train(jan).showResult, 0);
  QCOMPARE(f.levelsOnScreen, shippedLevels);
  QCOMPARE(f.journal.Trainings(jan).at(0).material, QString("Materiał programu"));
  QVERIFY(!f.journal.Trainings(jan).at(0).materialChecksum.isEmpty());
  QVERIFY(f.journal.Trainings(jan).at(0).materialChecksum != checksum);
  QCOMPARE(f.journal.Trainings(zaneta).size(), 2);
}

void TestMaterialTraining::missingMaterialGivesWayToTheShippedOne() {
  CTrainingFixture f;
  QVERIFY(f.journal.Open());
  const int shippedLevels = LevelsOffered(*f.module);
  QCOMPARE(f.store.Save(Family(), "Ogród"), QString());
  const qint64 patient = f.Patient("Anna Nowak", "Ogród");
  QCOMPARE(f.Train(patient).showResult, 0);
  QCOMPARE(f.levelsOnScreen, 2);

  QVERIFY(QFile::remove(f.store.PathOf("Ogród")));
  const CTrainingOutcome outcome = f.Train(patient);
  QCOMPARE(outcome.showResult, 0);
  QCOMPARE(outcome.materialProblem, QString("Nie można odczytać materiału „Ogród”."));
  QCOMPARE(f.levelsOnScreen, shippedLevels);
  QCOMPARE(f.journal.Trainings(patient).at(1).material, QString("Materiał programu"));
  // The choice stays with the patient, for when the file is back.
  QCOMPARE(f.journal.Patient(patient)->material, QString("Ogród"));
}

// Each material starts where the patient left it; the level of one is never carried to another.
void TestMaterialTraining::aLevelStaysWithItsMaterial() {
  CTrainingFixture f;
  QVERIFY(f.journal.Open());
  QCOMPARE(f.store.Save(Family(), "Rodzina"), QString());
  const qint64 patient = f.Patient("Anna Nowak", "Rodzina");
  QVERIFY(f.journal.SaveSettings(patient, "Orlanta", {{"OrlantaEPoziom", "2"}, {"OrlantaUDPoziom", "2"}}));
  QCOMPARE(f.Train(patient).showResult, 0);
  QCOMPARE(f.levelOnScreen, QString("2"));

  // The shipped material, which she never trained on, starts at its first level, not at the own one's second.
  QCOMPARE(f.Train(patient, true).showResult, 0);
  QCOMPARE(f.levelOnScreen, QString("1"));
  QCOMPARE(f.journal.Trainings(patient).last().material, QString("Materiał programu"));
  QVERIFY(f.journal.SaveSettings(patient, "Orlanta", {{"OrlantaEPoziom", "4"}, {"OrlantaUDPoziom", "4"}}));
  QCOMPARE(f.Train(patient, true).showResult, 0);
  QCOMPARE(f.levelOnScreen, QString("4"));

  // Back on her own material: the level she left it at.
  const CTrainingOutcome back = f.Train(patient);
  QVERIFY(back.materialProblem.isEmpty());
  QCOMPARE(f.levelOnScreen, QString("2"));
  QCOMPARE(CMaterialSwitch::LevelLeftOn("Materiał programu", f.journal.Trainings(patient)), 4);
}

QTEST_MAIN(TestMaterialTraining)
#include "host_material_training_test.moc"
