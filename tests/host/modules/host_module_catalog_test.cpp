// Finding, starting, listing and finishing the modules that lie beside the program.
#include <QApplication>
#include <QScreen>

#include "CModuleCatalog.h"
#include "HostTestSupport.h"

class TestModuleCatalog : public QObject {
  Q_OBJECT
 private slots:
  void listsModulesByGroupAndSkipsOtherLibraries();
  void brokenModuleIsListedWithItsReason_data();
  void brokenModuleIsListedWithItsReason();
  void finalizingDropsTheForms();
  void aLaterStartWaitsUntilTheModuleIsAskedFor();
};

void TestModuleCatalog::listsModulesByGroupAndSkipsOtherLibraries() {
  CModuleFolder folder;
  folder.AddBroken();
  folder.AddWorking();
  folder.Write("libnotamodule.so", "this is not a shared library");
  folder.Write("vmx_Orlanta.so", "not named lib*.so, never opened");

  CModuleCatalog catalog;
  catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());

  QCOMPARE(catalog.Modules().size(), std::size_t(2));
  const CModuleLibrary& reading = *catalog.Modules()[0];
  const CModuleLibrary& writing = *catalog.Modules()[1];
  QCOMPARE(reading.Group(), QString("Czytanie"));
  QCOMPARE(reading.DisplayName(), QString("Orlanta - Czytanie (moduł testowy)"));
  QCOMPARE(reading.CodeName(), QString("Orlanta"));
  QVERIFY(reading.IsAvailable());
  QVERIFY(reading.UnavailableReason().isEmpty());
  QVERIFY(reading.Panel() != nullptr);
  QCOMPARE(reading.DefaultValues().value("OrlantaEPoziom"), QString("1"));
  QCOMPARE(writing.Group(), QString("Pisanie"));
  QVERIFY(!writing.IsAvailable());
  QCOMPARE(catalog.FindByCodeName("Broken"), catalog.Modules()[1].get());
}

void TestModuleCatalog::brokenModuleIsListedWithItsReason_data() {
  QTest::addColumn<bool>("containerPresent");
  QTest::addColumn<QString>("expectedStart");
  QTest::newRow("container missing") << false << "Brak pliku z materiałem ćwiczenia: ";
  QTest::newRow("container unreadable material") << true << "Nie udało się odczytać materiału z pliku ";
}

void TestModuleCatalog::brokenModuleIsListedWithItsReason() {
  QFETCH(bool, containerPresent);
  QFETCH(QString, expectedStart);
  CModuleFolder folder;
  folder.AddBroken();
  if (containerPresent) folder.Write("vmx_DoubleBroken.dat", "RES?");

  CModuleCatalog catalog;
  catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());

  QCOMPARE(catalog.Modules().size(), std::size_t(1));
  const CModuleLibrary& module = *catalog.Modules()[0];
  QVERIFY(!module.IsAvailable());
  const QString container = folder.File("vmx_DoubleBroken.dat");
  QCOMPARE(module.ContainerPath(), container);
  QVERIFY2(module.UnavailableReason().startsWith(expectedStart + container), qPrintable(module.UnavailableReason()));
  // A module that failed keeps its forms until it is finished, but cannot train.
  QVERIFY(module.Panel() != nullptr);
  QCOMPARE(const_cast<CModuleLibrary&>(module).ShowExerForm(1, 1), -1);
}

void TestModuleCatalog::finalizingDropsTheForms() {
  CModuleFolder folder;
  folder.AddWorking();
  CModuleCatalog catalog;
  catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
  QPointer<QWidget> form = catalog.Modules()[0]->PropForm();
  QVERIFY(form);

  catalog.FinalizeAll();
  catalog.FinalizeAll();

  QVERIFY(form.isNull());
  QCOMPARE(catalog.Modules()[0]->Panel(), nullptr);
  QVERIFY(!catalog.Modules()[0]->IsAvailable());
}

// Kept for later, a start shows nothing until something needs the module; then it is as if it had started at once.
void TestModuleCatalog::aLaterStartWaitsUntilTheModuleIsAskedFor() {
  CModuleFolder folder;
  folder.AddWorking();
  folder.AddBroken();
  const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
  CModuleCatalog catalog;
  catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen(), CModuleCatalog::CStart::Later);

  QVERIFY(catalog.StartPending());
  const CModuleLibrary& reading = *catalog.FindByCodeName("Orlanta");
  CModuleLibrary& broken = *catalog.FindByCodeName("Broken");
  QVERIFY(reading.StartPending() && broken.StartPending());
  QCOMPARE(reading.DisplayName(), QString("Orlanta - Czytanie (moduł testowy)"));
  QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);  // no forms made yet

  QCOMPARE(reading.DefaultValues().value("OrlantaEPoziom"), QString("1"));
  QVERIFY(!reading.StartPending());
  QVERIFY(reading.IsAvailable());
  QVERIFY(reading.Panel() != nullptr);
  QVERIFY(QApplication::topLevelWidgets().size() > windowsBefore);
  QVERIFY(broken.StartPending());
  QVERIFY(catalog.StartPending());

  // Finishing a module that never started starts nothing; StartAll leaves no start waiting.
  broken.Finalize();
  QVERIFY(!broken.StartPending());
  QCOMPARE(broken.Panel(), nullptr);
  QVERIFY(!catalog.StartPending());
  catalog.StartAll();
  QCOMPARE(broken.Panel(), nullptr);

  CModuleFolder other;  // copies of their own: a library loaded twice would share its forms
  other.AddBroken();
  CModuleCatalog second;
  second.Discover(other.Path(), qApp, QGuiApplication::primaryScreen(), CModuleCatalog::CStart::Later);
  second.StartAll();
  QVERIFY(!second.StartPending());
  const CModuleLibrary& failed = *second.FindByCodeName("Broken");
  QVERIFY(!failed.IsAvailable());
  QVERIFY(failed.UnavailableReason().startsWith("Brak pliku z materiałem ćwiczenia: "));
}

QTEST_MAIN(TestModuleCatalog)
#include "host_module_catalog_test.moc"
