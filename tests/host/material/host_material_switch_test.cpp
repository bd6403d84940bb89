// The material a training needs, through the real module: a fresh start of its forms only when the material
// changed, the name and checksum a training records, and a material that cannot be read leaving the module as it was.
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "CMaterialSwitch.h"
#include "CMaterialText.h"
#include "CPanelValues.h"
#include "MaterialTestSupport.h"

namespace {

struct CSwitchFixture {
  QTemporaryDir own;
  std::unique_ptr<CModuleLibrary> module = CModuleLibrary::Load(ORLANTA_MODULE_PATH);
  CMaterialStore store{module->ContainerPath(), own.filePath("material")};
  CMaterialSwitch materials{store};
  int shippedLevels = 0;

  CSwitchFixture() {
    module->Initialize(qApp, QGuiApplication::primaryScreen());
    shippedLevels = LevelsOffered(*module);
  }
  // Whether the module started again: its panel of before is gone then.
  bool RestartsOn(const QString& name, QString* error = nullptr) {
    const QPointer<QWidget> panel = module->Panel();
    const QString said = materials.Use(*module, name);
    if (error) *error = said;
    return panel.isNull();
  }
};

}  // namespace

class TestMaterialSwitch : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void restartsOnlyWhenTheMaterialChanges();
  void unreadableMaterialLeavesTheModuleAsItWas_data();
  void unreadableMaterialLeavesTheModuleAsItWas();

 private:
  QTemporaryDir state_;
};

void TestMaterialSwitch::initTestCase() { qputenv("APPDATA", state_.path().toUtf8()); }

void TestMaterialSwitch::restartsOnlyWhenTheMaterialChanges() {
  CSwitchFixture f;
  QVERIFY(f.module->IsAvailable());
  QVERIFY(!f.RestartsOn(""));
  QCOMPARE(f.materials.Current().name, QString("Materiał programu"));

  QCOMPARE(f.store.Save(Family(), "Rodzina pani Żanety"), QString());
  QCOMPARE(ApplyPanelValues(f.module->Panel(), {{"OrlantaEPoziom", "2"}, {"OrlantaCBSzybkosc", "2"}}), 2);
  QVERIFY(f.RestartsOn("Rodzina pani Żanety"));
  QCOMPARE(LevelsOffered(*f.module), 2);
  // The choices in the panel outlive the forms that started again.
  QCOMPARE(ReadPanelValues(f.module->Panel()).value("OrlantaEPoziom"), QString("2"));
  QCOMPARE(ReadPanelValues(f.module->Panel()).value("OrlantaCBSzybkosc"), QString("2"));
  QCOMPARE(f.materials.Current().name, QString("Rodzina pani Żanety"));
  QCOMPARE(f.materials.Current().checksum, MaterialChecksum(WriteMaterialText(Family()).text));
  QVERIFY(!f.RestartsOn("Rodzina pani Żanety"));

  CMaterialModel grown = Family();
  grown.levels << grown.levels[0];
  QCOMPARE(f.store.Save(grown, "Rodzina pani Żanety"), QString());
  QVERIFY(f.RestartsOn("Rodzina pani Żanety"));
  QCOMPARE(LevelsOffered(*f.module), 3);
  QCOMPARE(f.materials.Current().checksum, MaterialChecksum(WriteMaterialText(grown).text));

  QVERIFY(f.RestartsOn("Materiał programu"));
  QCOMPARE(LevelsOffered(*f.module), f.shippedLevels);
  QCOMPARE(f.materials.CurrentPath(), QString());
  QVERIFY(!f.RestartsOn(""));

  // A try-out leaves the module on the shipped material; the next training of the own one reads it again.
  QVERIFY(f.RestartsOn("Rodzina pani Żanety"));
  f.materials.ModuleReadsShipped();
  QCOMPARE(f.materials.Current().name, QString("Materiał programu"));
  QCOMPARE(f.materials.CurrentPath(), QString());
  QVERIFY(f.RestartsOn("Rodzina pani Żanety"));
  QCOMPARE(LevelsOffered(*f.module), 3);
}

void TestMaterialSwitch::unreadableMaterialLeavesTheModuleAsItWas_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("emptyLevel");  // save the material with a level without sets
  QTest::addColumn<QString>("error");
  QTest::newRow("missing") << "Brak" << false << "Nie można odczytać materiału „Brak”.";
  // Beside the folder lies a readable container of that name; a name from the journal may not reach it.
  QTest::newRow("out of the folder") << "../Obok" << false << "Nie można odczytać materiału „../Obok”.";
  QTest::newRow("empty level") << "Pusty poziom" << true
                               << "Materiał „Pusty poziom”: Poziom 3 nie ma żadnego przykładu; dodaj go albo usuń "
                                  "poziom.";
}

void TestMaterialSwitch::unreadableMaterialLeavesTheModuleAsItWas() {
  QFETCH(QString, name);
  QFETCH(bool, emptyLevel);
  QFETCH(QString, error);
  CSwitchFixture f;
  QCOMPARE(f.store.Save(Family(), "Rodzina"), QString());
  QVERIFY(f.RestartsOn("Rodzina"));
  QCOMPARE(f.store.WriteContainer(Family(), f.store.Folder() + "/../Obok.dat"), QString());
  if (emptyLevel) {
    CMaterialModel material = Family();
    material.levels << CMaterialLevel{};
    QCOMPARE(f.store.Save(material, name), QString());
  }
  QString said;
  QVERIFY(!f.RestartsOn(name, &said));
  QCOMPARE(said, error);
  QVERIFY(f.module->IsAvailable());
  QCOMPARE(LevelsOffered(*f.module), 2);
  QCOMPARE(f.materials.Current().name, QString("Rodzina"));
}

QTEST_MAIN(TestMaterialSwitch)
#include "host_material_switch_test.moc"
