// The own materials' containers: the shipped media beside the therapist's text, names kept inside the folder,
// imports that the module could not read refused.
#include <QFile>
#include <QTest>

#include "CMaterialStore.h"
#include "CMaterialText.h"
#include "ContainerScan.h"
#include "Cp1250.h"
#include "MaterialTestSupport.h"
#include "RESDATFILE.h"

namespace {

// The container stores names as Windows-1250 bytes, so they are converted before they can be
// compared with the Unicode literals of the tests. The order of the scan is kept.
QStringList EntryNames(const QString& container) {
  QStringList names;
  for (const ScannedEntry& entry : ScanContainer(container.toStdString()).entries)
    names << QString::fromStdString(Cp1250ToUtf8(entry.name));
  return names;
}

// The name is looked up as raw Windows-1250 bytes, so a Polish letter has to be written as an
// escape: \xb3 is ł and \x9c is ś. A failed read gives an empty array, just as an entry without
// bytes would.
QByteArray Entry(const QString& container, const char* name) {
  const RESDATFILE file(container.toStdString());
  std::vector<char> bytes;
  if (!file.ReadEntry(file.FindEntry(name), bytes)) return {};
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace

// Each test that touches a folder builds its own CShippedContainer. Its temporary folder is
// deleted with it, so it has to live as long as the store and the paths taken from it are in use.
class TestMaterialStore : public QObject {
  Q_OBJECT
 private slots:
  void ownContainerHoldsTheShippedMediaAndTheText();
  void listsTheShippedMaterialFirstThenOwnOnesByName();
  void namesStayInsideTheFolder_data();
  void namesStayInsideTheFolder();
  void importTakesOnlyWhatTheModuleReads_data();
  void importTakesOnlyWhatTheModuleReads();
  void defaultFolderFollowsXdgDataHome_data();
  void defaultFolderFollowsXdgDataHome();
  void checksumTellsVersionsApart();
};

// Saves a material beside the shipped media, then reads the result at three levels: the names and
// bytes of the entries, the scan for problems, and the model loaded back.
void TestMaterialStore::ownContainerHoldsTheShippedMediaAndTheText() {
  const CShippedContainer shipped;
  const CMaterialStore store(shipped.Path(), shipped.OwnFolder());
  CMaterialModel family = Family();
  family.SetNumberOf("rodzina", CNameNumber::Singular);
  // Save reports by text: an empty string is success, anything else is the message for the user.
  QCOMPARE(store.Save(family, "Rodzina pani Żanety"), QString());

  const QString own = shipped.OwnFolder() + QString::fromUtf8("/Rodzina pani Żanety.dat");
  QCOMPARE(store.PathOf("Rodzina pani Żanety"), own);
  // The three packed entries and talvero_liczby.txt. The material's name comes once, so the
  // therapist's text has replaced the shipped one instead of standing beside it.
  QCOMPARE(EntryNames(own),
           (QStringList{"_ping_dobrze.wav", "std\\_głośnik.bmp", "talvero_liczby.txt", "vmx_Orlanta_Czytanie.txt"}));
  QCOMPARE(Entry(own, "_ping_dobrze.wav"), QByteArray("RIFF-dobrze"));
  QCOMPARE(Entry(own, "std\\_g\xb3o\x9cnik.bmp"), QByteArray("BM-glosnik"));
  QCOMPARE(Entry(own, kMaterialEntry).toStdString(), WriteMaterialText(family).text);
  QVERIFY(ScanContainer(own.toStdString()).problems.empty());

  const CLoadedMaterial loaded = CMaterialStore::Load(own);
  QCOMPARE(loaded.error, QString());
  QCOMPARE(loaded.model, family);
}

// Saved out of order on purpose. By code points Ł would follow Z; the list has to put "Łucja"
// between "Adam" and "Zosia".
void TestMaterialStore::listsTheShippedMaterialFirstThenOwnOnesByName() {
  const CShippedContainer shipped;
  const CMaterialStore store(shipped.Path(), shipped.OwnFolder());
  QCOMPARE(store.Save(Family(), "Zosia"), QString());
  QCOMPARE(store.Save(Family(), "Łucja"), QString());
  QCOMPARE(store.Save(Family(), "Adam"), QString());
  QStringList names;
  QList<bool> shippedFlags;
  for (const CMaterialEntry& entry : store.List()) {
    names << entry.name;
    shippedFlags << entry.shipped;
  }
  QCOMPARE(names, (QStringList{"Materiał programu", "Adam", "Łucja", "Zosia"}));
  QCOMPARE(shippedFlags, (QList<bool>{true, false, false, false}));
  QCOMPARE(store.Remove("Łucja"), QString());
  QCOMPARE(store.List().size(), 3);
}

// "taken" tells whether the store accepts the name. The refused rows cover paths, marks and device
// names that Windows reserves, and letters that Windows-1250 lacks, such as ñ.
void TestMaterialStore::namesStayInsideTheFolder_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("taken");
  QTest::newRow("plain") << "Rodzina Kowalskich" << true;
  QTest::newRow("up and out") << "../poza" << false;
  QTest::newRow("sub-folder") << "a/b" << false;
  QTest::newRow("backslash") << "a\\b" << false;
  QTest::newRow("hidden") << ".ukryty" << false;
  QTest::newRow("empty") << "" << false;
  QTest::newRow("leading space") << " Ala" << false;
  QTest::newRow("control character") << "Ala\tOla" << false;
  QTest::newRow("too long") << QString(61, 'a') << false;
  // Differs from the shipped material's name in the first letter's case alone, so the comparison
  // has to ignore case.
  QTest::newRow("the shipped one's") << "materiał programu" << false;
  QTest::newRow("Polish letters") << "Żółw i łąka, część 2" << true;
  QTest::newRow("marks Windows refuses") << "Con:*?<>|\"" << false;
  QTest::newRow("colon") << "Rodzina: dom" << false;
  QTest::newRow("emoji") << "koty 🐈" << false;
  QTest::newRow("letter outside the code page") << "Señor" << false;
  QTest::newRow("reserved device") << "con" << false;
  QTest::newRow("reserved device with an extension") << "LPT1.txt" << false;
  // A device name counts when it is the whole name or stands before an extension, not when it
  // merely begins a longer name.
  QTest::newRow("reserved word within a name") << "Con i Bon" << true;
  QTest::newRow("trailing full stop") << "Ala." << false;
}

void TestMaterialStore::namesStayInsideTheFolder() {
  QFETCH(QString, name);
  QFETCH(bool, taken);
  const CShippedContainer shipped;
  const CMaterialStore store(shipped.Path(), shipped.OwnFolder());
  // Save must refuse by itself whatever NameProblem objects to, so a caller that skips the
  // question still cannot write such a file.
  QCOMPARE(store.NameProblem(name).isEmpty(), taken);
  QCOMPARE(store.Save(Family(), name).isEmpty(), taken);
  // Where "../poza" would land: the scratch folder is the parent of the store's own folder.
  QCOMPARE(QFile::exists(shipped.Scratch("poza.dat")), false);
  // The shipped material is one entry, so a refused name leaves 1 and an accepted one makes 2.
  QCOMPARE(store.List().size(), taken ? 2 : 1);
}

void TestMaterialStore::importTakesOnlyWhatTheModuleReads_data() {
  QTest::addColumn<QString>("content");  // "own": a container the editor wrote
  QTest::addColumn<QString>("error");
  QTest::newRow("own container") << "own"
                                 << "";
  QTest::newRow("not a container") << "tekst"
                                   << "W pliku %1 nie ma materiału ćwiczenia.";
  QTest::newRow("missing file") << ""
                                << "Nie można otworzyć pliku %1.";
}

// Three sources: a container written by the store, a file of plain text, and no file at all when
// the content is empty.
void TestMaterialStore::importTakesOnlyWhatTheModuleReads() {
  QFETCH(QString, content);
  QFETCH(QString, error);
  const CShippedContainer shipped;
  const CMaterialStore store(shipped.Path(), shipped.OwnFolder());
  const QString from = shipped.Scratch(QString::fromUtf8("przesłany.dat"));
  if (content == "own") {
    QCOMPARE(store.WriteContainer(Family(), from), QString());
  } else if (!content.isEmpty()) {
    QFile file(from);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content.toUtf8());
  }
  // The path fills %1 of the expected message. An empty expectation skips arg(), which would warn
  // about the missing placeholder.
  QCOMPARE(store.ImportContainer(from, "Od kolegi"), error.isEmpty() ? QString() : error.arg(from));
  // A refused import must leave nothing behind under the new name.
  QCOMPARE(store.Exists("Od kolegi"), error.isEmpty());
  if (error.isEmpty()) QCOMPARE(CMaterialStore::Load(store.PathOf("Od kolegi")).model, Family());
}

void TestMaterialStore::defaultFolderFollowsXdgDataHome_data() {
  QTest::addColumn<QByteArray>("xdg");
  QTest::addColumn<QString>("folder");
  QTest::newRow("set") << QByteArray("/srv/dane") << "/srv/dane/Mendrel/Talvero/material";
  QTest::newRow("unset") << QByteArray() << "/home/terapeutka/.local/share/Mendrel/Talvero/material";
  // The XDG rules want an absolute path, so a relative one is ignored and the folder falls back to
  // .local/share under HOME.
  QTest::newRow("relative") << QByteArray("dane") << "/home/terapeutka/.local/share/Mendrel/Talvero/material";
}

void TestMaterialStore::defaultFolderFollowsXdgDataHome() {
  QFETCH(QByteArray, xdg);
  QFETCH(QString, folder);
  // The environment belongs to the whole process, so the old values are kept for the tests that
  // follow.
  const QByteArray home = qgetenv("HOME"), oldXdg = qgetenv("XDG_DATA_HOME");
  qputenv("HOME", "/home/terapeutka");
  qputenv("XDG_DATA_HOME", xdg);
  const QString found = CMaterialStore::DefaultFolder();
  // Restored before the comparison, because a failing QCOMPARE returns at once and would leave the
  // made-up home in place.
  qputenv("HOME", home);
  qputenv("XDG_DATA_HOME", oldXdg);
  QCOMPARE(found, folder);
}

// One changed letter, "Zofia" to "Zosia", must give another checksum, while writing the same model
// twice must give the same one. The sum is taken over the written text, so a change in that format
// changes it too.
void TestMaterialStore::checksumTellsVersionsApart() {
  CMaterialModel changed = Family();
  changed.levels[0].sets[0].words[0] = "mama Zosia";
  const QString first = MaterialChecksum(WriteMaterialText(Family()).text);
  QCOMPARE(first.size(), 16);
  QCOMPARE(MaterialChecksum(WriteMaterialText(Family()).text), first);
  QVERIFY(MaterialChecksum(WriteMaterialText(changed).text) != first);
}

// Starts a QCoreApplication without a GUI, so a test that needs widgets or measures type cannot go
// in here.
QTEST_GUILESS_MAIN(TestMaterialStore)
#include "host_material_store_test.moc"
