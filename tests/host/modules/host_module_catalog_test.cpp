// Finding, starting, listing and finishing the modules that lie beside the program.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>

#include "CModuleCatalog.h"
#include "CModuleIdentityCache.h"
#include "HostTestSupport.h"

namespace {

// Whether the file is mapped into this process: loaded as a library.
bool IsMapped(const QString& path) {
  // Linux lists the path of a mapped library in this file, so finding the path in the text shows
  // that it is loaded. If the file can't be opened, the answer is false, the same as for a library
  // that isn't loaded.
  QFile maps("/proc/self/maps");
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(path.toUtf8());
}

}  // namespace

// Each test fills its own folder and makes its own catalog, so no test depends on another having
// run. QtTest runs a slot once per row of the slot with the same name and the ending _data.
class TestModuleCatalog : public QObject {
  Q_OBJECT
 private slots:
  void listsModulesByGroupAndSkipsOtherLibraries();
  void brokenModuleIsListedWithItsReason_data();
  void brokenModuleIsListedWithItsReason();
  void finalizingDropsTheForms();
  void aLaterStartWaitsUntilTheModuleIsAskedFor();
  void anUnchangedModuleIsListedFromTheCacheAndLoadedAtItsStart();
  void aChangedModuleIsLoadedAndReadAgain_data();
  void aChangedModuleIsLoadedAndReadAgain();
  void aKnownModuleThatNoLongerLoadsIsUnavailableWithItsReason();
};

void TestModuleCatalog::listsModulesByGroupAndSkipsOtherLibraries() {
  CModuleFolder folder;
  // The broken module is added first but expected second below: the list follows the group names,
  // Czytanie before Pisanie, and not the order in which the files were written.
  folder.AddBroken();
  folder.AddWorking();
  // This name does match lib*.so, so the file is a candidate. It must be dropped when it turns out
  // not to load, and not appear as an unavailable module.
  folder.Write("libnotamodule.so", "this is not a shared library");
  folder.Write("vmx_Orlanta.so", "not named lib*.so, never opened");

  CModuleCatalog catalog;
  catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());

  // Four files lie in the folder and two are listed. The broken module counts because it loads and
  // can tell its names, even though it can't train.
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
  // The lookup hands out a pointer to the very object the catalog owns, not to a copy, so it must
  // not be used after the catalog is gone.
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
  // The container now exists but holds nothing readable as material. That moves the failure from
  // the missing file to the reading of it, and the expected sentence changes with it.
  if (containerPresent) folder.Write("vmx_DoubleBroken.dat", "RES?");

  CModuleCatalog catalog;
  catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());

  QCOMPARE(catalog.Modules().size(), std::size_t(1));
  const CModuleLibrary& module = *catalog.Modules()[0];
  QVERIFY(!module.IsAvailable());
  const QString container = folder.File("vmx_DoubleBroken.dat");
  QCOMPARE(module.ContainerPath(), container);
  // The path must follow the opening sentence directly, so the user learns which file is
  // concerned. What comes after the path is left open here.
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
  // A QPointer turns null when its widget is deleted. A plain pointer could not show below that
  // finishing really destroyed the form.
  QPointer<QWidget> form = catalog.Modules()[0]->PropForm();
  QVERIFY(form);

  // Finishing twice must be harmless: the second call finds a module that is already finished. The
  // entry itself stays in the list, which is why Modules()[0] can still be asked afterwards.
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
  // Taken before Discover, so that the later comparisons count the forms the modules make and not
  // windows that were open already.
  const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
  CModuleCatalog catalog;
  catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen(), CModuleCatalog::CStart::Later);

  QVERIFY(catalog.StartPending());
  const CModuleLibrary& reading = *catalog.FindByCodeName("Orlanta");
  CModuleLibrary& broken = *catalog.FindByCodeName("Broken");
  QVERIFY(reading.StartPending() && broken.StartPending());
  // The lookup by code name, the pending state and the display name must all answer without
  // starting the module. The window count on the next line would give away a start.
  QCOMPARE(reading.DisplayName(), QString("Orlanta - Czytanie (moduł testowy)"));
  QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);  // no forms made yet

  // Asking for the default values is the first question that needs a running module, so the start
  // happens inside this call, even through a const reference. The broken module is not asked and
  // keeps waiting.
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
  // Starting everything must not bring a finished module back: its panel stays null.
  catalog.StartAll();
  QCOMPARE(broken.Panel(), nullptr);

  CModuleFolder other;  // copies of their own: a library loaded twice would share its forms
  other.AddBroken();
  CModuleCatalog second;
  second.Discover(other.Path(), qApp, QGuiApplication::primaryScreen(), CModuleCatalog::CStart::Later);
  // Here the start of the broken module is attempted and fails. A failed start is no longer
  // pending; it leaves the reason behind, just as an immediate start does.
  second.StartAll();
  QVERIFY(!second.StartPending());
  const CModuleLibrary& failed = *second.FindByCodeName("Broken");
  QVERIFY(!failed.IsAvailable());
  QVERIFY(failed.UnavailableReason().startsWith("Brak pliku z materiałem ćwiczenia: "));
}

void TestModuleCatalog::anUnchangedModuleIsListedFromTheCacheAndLoadedAtItsStart() {
  CModuleFolder folder;
  const QString reading = folder.AddWorking();
  QTemporaryDir cacheDir;
  // The folder Talvero does not exist yet in the temporary folder, so writing the cache has to
  // create it first.
  const QString cache = cacheDir.filePath("Talvero/modules");
  {
    CModuleCatalog first;  // no cache yet: loaded, and kept
    first.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen(), CModuleCatalog::CStart::Later, cache);
    QVERIFY(IsMapped(reading));
    QVERIFY(QFile::exists(cache));
  }
  // The first catalog has gone out of scope and must have unloaded its library. Otherwise the
  // check below, that listing from the cache loads nothing, could not hold.
  QVERIFY(!IsMapped(reading));
  // The cache's bytes as the first catalog left them, for comparison at the end. An unreadable
  // file would give an empty array.
  const QByteArray written = [&] {
    QFile file(cache);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();

  CModuleCatalog second;
  second.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen(), CModuleCatalog::CStart::Later, cache);
  QCOMPARE(second.Modules().size(), std::size_t(1));
  CModuleLibrary& module = *second.FindByCodeName("Orlanta");
  QCOMPARE(module.Group(), QString("Czytanie"));
  QCOMPARE(module.DisplayName(), QString("Orlanta - Czytanie (moduł testowy)"));
  QVERIFY(module.StartPending());
  QVERIFY(!IsMapped(reading));  // listed without loading it
  // Asking for availability needs the started module, so this call loads the library, as the next
  // line confirms.
  QVERIFY(module.IsAvailable());
  QVERIFY(IsMapped(reading));
  QCOMPARE(module.DefaultValues().value("OrlantaEPoziom"), QString("1"));
  QVERIFY(module.Panel() != nullptr);
  QFile file(cache);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), written);  // nothing new to keep
}

// The text in each row picks the branch that makes the cache and the file disagree: the library's
// size, its modification time, or the cache file itself.
void TestModuleCatalog::aChangedModuleIsLoadedAndReadAgain_data() {
  QTest::addColumn<QString>("change");
  QTest::newRow("size") << "size";
  QTest::newRow("time of change") << "time";
  QTest::newRow("torn cache") << "torn";
}

// The cache says otherwise of the file than it is now: the module is loaded and read as if there were no cache.
void TestModuleCatalog::aChangedModuleIsLoadedAndReadAgain() {
  QFETCH(QString, change);
  CModuleFolder folder;
  const QString reading = folder.AddWorking();
  QTemporaryDir cacheDir;
  const QString cache = cacheDir.filePath("modules");
  QFileInfo file(reading);
  {
    CModuleIdentityCache stale(cache);
    // The entry is kept for the file as it is now, but with a group and a display name the module
    // does not give. If Discover relied on it after the change, the old names would show up in the
    // checks below.
    stale.Keep(file, {"Stare", "Stara nazwa", "Orlanta"});
    stale.Save();
  }
  if (change == "size") {
    QFile f(reading);
    QVERIFY(f.open(QIODevice::Append));
    f.write(QByteArray(16, '\0'));  // what follows the library's end is not read
  } else if (change == "time") {
    QFile f(reading);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Only the time moves, 60 seconds back, while the size stays the same. An older time has to
    // count as a change just as a newer one would.
    QVERIFY(f.setFileTime(file.lastModified().addSecs(-60), QFileDevice::FileModificationTime));
  } else {
    QFile f(cache);
    // The valid cache is replaced by one whose single entry breaks off after its second field.
    // Such an entry must be ignored, not half used.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("talvero-modules 1\n" + QUrl::toPercentEncoding(reading) + "\t12");
  }
  QVERIFY(!IsMapped(reading));

  CModuleCatalog catalog;
  catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen(), CModuleCatalog::CStart::Later, cache);
  QCOMPARE(catalog.Modules().size(), std::size_t(1));
  QCOMPARE(catalog.Modules()[0]->Group(), QString("Czytanie"));
  QCOMPARE(catalog.Modules()[0]->DisplayName(), QString("Orlanta - Czytanie (moduł testowy)"));
  // Loaded although the start is put off: without a usable cache entry, the names can be learned
  // only from the library itself.
  QVERIFY(IsMapped(reading));
  // Kept as it is now: the next start finds it.
  const std::optional<CModuleIdentity> kept = CModuleIdentityCache(cache).Find(QFileInfo(reading));
  QVERIFY(kept);
  QCOMPARE(kept->displayName, QString("Orlanta - Czytanie (moduł testowy)"));
  QCOMPARE(kept->group, QString("Czytanie"));
}

void TestModuleCatalog::aKnownModuleThatNoLongerLoadsIsUnavailableWithItsReason() {
  CModuleFolder folder;
  folder.Write("libvmx_Gone.so", "no longer a shared library");
  const QString path = folder.File("libvmx_Gone.so");
  QTemporaryDir cacheDir;
  const QString cache = cacheDir.filePath("modules");
  {
    CModuleIdentityCache known(cache);
    // Kept with the file's present size and time, so the entry matches and Discover lists the
    // module without noticing that the file is no library.
    known.Keep(QFileInfo(path), {"Czytanie", "Znikający moduł", "Gone"});
    known.Save();
  }
  CModuleCatalog catalog;
  catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen(), CModuleCatalog::CStart::Later, cache);
  QCOMPARE(catalog.Modules().size(), std::size_t(1));
  CModuleLibrary& module = *catalog.FindByCodeName("Gone");
  QCOMPARE(module.DisplayName(), QString("Znikający moduł"));
  QVERIFY(module.StartPending());
  // Now the library has to be loaded, and that fails. The module stays in the list, is no longer
  // pending, and turns the failure into its reason.
  catalog.StartAll();
  QVERIFY(!module.StartPending());
  QVERIFY(!module.IsAvailable());
  QVERIFY2(module.UnavailableReason().startsWith("Nie udało się wczytać modułu ćwiczeń " + path + " ("),
           qPrintable(module.UnavailableReason()));
  QVERIFY(module.UnavailableReason().endsWith("). Zainstaluj program ponownie."));
  // Nothing was loaded, so there is no panel. That differs from a module that loads but lacks its
  // material, which keeps its forms until it is finished.
  QCOMPARE(module.Panel(), nullptr);
  QCOMPARE(module.ShowExerForm(1, 1), -1);
  module.Finalize();
  // Not kept again: the next start reads the file, finds no module and does not list it.
  CModuleCatalog next;
  next.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen(), CModuleCatalog::CStart::Later, cache);
  QVERIFY(next.Modules().empty());
  // The entry must be gone from the cache as well; a matching one would let a later Discover list
  // the module again without opening the file.
  QVERIFY(!CModuleIdentityCache(cache).Find(QFileInfo(path)));
}

// The macro makes the application object before the tests run; qApp and the primary screen passed
// to Discover depend on it.
QTEST_MAIN(TestModuleCatalog)
#include "host_module_catalog_test.moc"
