// A try-out through the real module: the edited material on the screen with the panel's choices, no results
// delivered, and the module back on its own container with the panel as it was afterwards.
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "CMaterialStore.h"
#include "CMaterialTrial.h"
#include "CModuleLibrary.h"
#include "CPanelValues.h"
#include "MaterialTestSupport.h"

namespace {

int deliveries = 0;
void CountDelivery(TRN_RESULTS&) { ++deliveries; }

QWidget* ExerciseScreen() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (std::strcmp(widget->metaObject()->className(), "TOrlantaMainForm") == 0 && widget->isVisible()) return widget;
  return nullptr;
}

}  // namespace

class TestMaterialTrial : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void trialShowsTheEditedMaterialAndRecordsNothing();
  void unreadableMaterialIsNotTried_data();
  void unreadableMaterialIsNotTried();

 private:
  QTemporaryDir state_;
};

void TestMaterialTrial::initTestCase() {
  // The module's daily log goes to a folder of the test's own.
  qputenv("APPDATA", state_.path().toUtf8());
}

void TestMaterialTrial::trialShowsTheEditedMaterialAndRecordsNothing() {
  const std::unique_ptr<CModuleLibrary> module = CModuleLibrary::Load(ORLANTA_MODULE_PATH);
  QVERIFY(module);
  module->Initialize(qApp, QGuiApplication::primaryScreen());
  QVERIFY2(module->IsAvailable(), qPrintable(module->UnavailableReason()));
  const int shippedLevels = LevelsOffered(*module);
  QVERIFY(shippedLevels > 2);
  // A patient's choices, as the main window put them into the panel.
  const CPanelValues patient{{"OrlantaEPoziom", "3"}, {"OrlantaCBSzybkosc", "2"}};
  QCOMPARE(ApplyPanelValues(module->Panel(), patient), 2);
  module->SetCallback(&CountDelivery);
  deliveries = 0;

  const CMaterialStore store(module->ContainerPath(), state_.filePath("material"));
  int levelsDuringTrial = -1;
  CPanelValues duringTrial;
  QTimer driver;
  connect(&driver, &QTimer::timeout, this, [&] {
    QWidget* screen = ExerciseScreen();
    if (!screen || levelsDuringTrial >= 0) return;
    levelsDuringTrial = LevelsOffered(*module);
    duringTrial = ReadPanelValues(module->Panel());
    // A second Esc closes the screen at once.
    QTest::keyClick(screen, Qt::Key_Escape);
    QTest::keyClick(screen, Qt::Key_Escape);
  });
  driver.start(20);
  QCOMPARE(CMaterialTrial::Run(*module, store, Family(), 2), QString());
  driver.stop();

  QCOMPARE(levelsDuringTrial, 2);
  QCOMPARE(duringTrial.value("OrlantaEPoziom"), QString("2"));
  QCOMPARE(duringTrial.value("OrlantaCBSzybkosc"), QString("2"));
  QCOMPARE(deliveries, 0);
  QVERIFY(module->IsAvailable());
  QCOMPARE(LevelsOffered(*module), shippedLevels);
  const CPanelValues after = ReadPanelValues(module->Panel());
  QCOMPARE(after.value("OrlantaEPoziom"), QString("3"));
  QCOMPARE(after.value("OrlantaCBSzybkosc"), QString("2"));
  QVERIFY(store.List().size() == 1);  // nothing was saved as an own material
}

void TestMaterialTrial::unreadableMaterialIsNotTried_data() {
  QTest::addColumn<CMaterialModel>("material");
  QTest::addColumn<QString>("obstacle");
  QTest::newRow("no level") << CMaterialModel{} << "Materiał nie ma jeszcze żadnego poziomu.";
  CMaterialModel empty = Family();
  empty.levels << CMaterialLevel{};
  QTest::newRow("empty level") << empty << "Poziom 3 nie ma żadnego przykładu; dodaj go albo usuń poziom.";
  CMaterialModel long_ = Family();
  long_.levels[1].sets[0].names = {"a b c d e f", "g h i j k l", "m n o p", "r s"};
  QTest::newRow("set past the line") << long_
                                     << "Ćwiczenie przestałoby czytać materiał w wierszu 7; popraw przykłady "
                                        "wskazane w sprawdzeniu.";
}

// A material the module could not start on is refused before the module is touched, since a failed start would
// leave the exercise unavailable until the program restarts.
void TestMaterialTrial::unreadableMaterialIsNotTried() {
  QFETCH(CMaterialModel, material);
  QFETCH(QString, obstacle);
  QCOMPARE(CMaterialTrial::Obstacle(material), obstacle);
  const std::unique_ptr<CModuleLibrary> module = CModuleLibrary::Load(ORLANTA_MODULE_PATH);
  module->Initialize(qApp, QGuiApplication::primaryScreen());
  const CMaterialStore store(module->ContainerPath(), state_.filePath("material"));
  QCOMPARE(CMaterialTrial::Run(*module, store, material, 1), obstacle);
  QVERIFY(module->IsAvailable());
}

QTEST_MAIN(TestMaterialTrial)
#include "host_material_trial_test.moc"
