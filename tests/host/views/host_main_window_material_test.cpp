// The patient's material in the main window: chosen in the patient dialog, named under the start button, and a
// material whose file is gone said before the training.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "CMaterialStore.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"
#include "TMainWindow.h"
#include "TPatientDialog.h"

namespace {

// A fresh database and module catalog for each test or data row. The window takes references to
// the catalog and the journal, so the tests declare the fixture before the window and it is
// destroyed after it.
struct CWindowFixture {
  CModuleFolder folder;
  QTemporaryDir data;
  // Initialised from data, so it must stay declared below it.
  CSqliteJournal journal{data.filePath("talvero.sqlite")};
  CModuleCatalog catalog;

  CWindowFixture() {
    folder.AddWorking();  // its code name is the reading exercise's
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
    // Ends the whole program, since no test here can say anything without an open journal.
    if (!journal.Open()) qFatal("journal: %s", qPrintable(journal.LastError()));
  }
  // Only its presence matters here: the material is read when a training starts.
  static void PlaceMaterial(const QString& name) {
    // Opening a file does not create its directory, and cleanup removes the directory after each
    // test.
    QDir().mkpath(CMaterialStore::DefaultFolder());
    QFile file(CMaterialStore::DefaultFolder() + "/" + name + ".dat");
    // Opening for writing is enough to create an empty file. A failed QVERIFY returns from this
    // helper only, though the test is still marked as failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
};

// Searches all descendants for the exact text, with the access key's ampersand and the ellipsis
// included. The first match wins; without one the result is null, which the caller has to check.
QPushButton* Button(const QWidget& window, const QString& text) {
  for (QPushButton* button : window.findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

}  // namespace

class TestMainWindowMaterial : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanup();
  // Qt Test calls the function with the _data suffix first, then runs the test once for each row
  // it added.
  void startHintNamesTheMaterial_data();
  void startHintNamesTheMaterial();
  void theTherapistAssignsAMaterial();
  void aMaterialThatCannotBeTrainedAsksFirst_data();
  void aMaterialThatCannotBeTrainedAsksFirst();

 private:
  // Members, so that both directories exist until the last test has run.
  QTemporaryDir config_;
  QTemporaryDir data_;
};

void TestMainWindowMaterial::initTestCase() {
  qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
  // Redirected before any material is placed, because cleanup deletes the material folder with
  // everything in it.
  qputenv("XDG_DATA_HOME", data_.path().toUtf8());
}

// Runs after each data row too. The row "own" creates the file that the next row, "file gone",
// needs to be missing, and a leftover would also turn up among the materials offered in the
// dialog.
void TestMainWindowMaterial::cleanup() { QDir(CMaterialStore::DefaultFolder()).removeRecursively(); }

void TestMainWindowMaterial::startHintNamesTheMaterial_data() {
  QTest::addColumn<QString>("material");  // the patient's
  QTest::addColumn<bool>("present");      // whether its file is there
  QTest::addColumn<QString>("hint");
  // A patient without a material of their own gets no second line at all.
  QTest::newRow("shipped") << QString() << false << "Pacjent: Anna Nowak (nr 1) — trening nr 1";
  QTest::newRow("own") << "Rodzina pani Żanety" << true
                       << "Pacjent: Anna Nowak (nr 1) — trening nr 1\nMateriał: „Rodzina pani Żanety”";
  QTest::newRow("file gone") << "Rodzina pani Żanety" << false
                             << "Pacjent: Anna Nowak (nr 1) — trening nr 1\nPliku materiału „Rodzina pani Żanety” "
                                "już nie ma: przed treningiem program zapyta, czy ćwiczyć na materiale programu. "
                                "Inny materiał wybierzesz w „Zmień dane…”.";
}

void TestMainWindowMaterial::startHintNamesTheMaterial() {
  QFETCH(QString, material);
  QFETCH(bool, present);
  QFETCH(QString, hint);
  CWindowFixture f;
  // The first patient of an empty journal gets number 1, the one written into the expected hints.
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "");
  // AddPatient takes no material, so the record is read back, changed and stored whole.
  CPatient patient = *f.journal.Patient(anna);
  patient.material = material;
  QVERIFY(f.journal.UpdatePatient(patient));
  // Settled before the window is built and the patient selected, so the hint is written with the
  // file already there or already missing.
  if (present) CWindowFixture::PlaceMaterial(material);
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(anna);
  QCOMPARE(window.StartHint()->text(), hint);
}

void TestMainWindowMaterial::theTherapistAssignsAMaterial() {
  CWindowFixture f;
  CWindowFixture::PlaceMaterial("Ogród");
  CWindowFixture::PlaceMaterial("Rodzina pani Żanety");
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "po udarze");
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(anna);
  QStringList offered;
  // The dialog runs its own loop; it is answered from inside it.
  QTimer::singleShot(0, &window, [&] {
    // The dialog opened by the click below is the active modal widget at this moment. QVERIFY
    // leaves just this lambda when there is none, not the test.
    auto* dialog = qobject_cast<TPatientDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    for (int i = 0; i < dialog->MaterialChoice()->count(); ++i) offered << dialog->MaterialChoice()->itemText(i);
    dialog->MaterialChoice()->setCurrentIndex(dialog->MaterialChoice()->findText("Rodzina pani Żanety"));
    // Ends the dialog's loop; without it the click below would not return.
    dialog->accept();
  });
  QPushButton* edit = Button(window, "&Zmień dane…");
  QVERIFY(edit);
  // Blocks until the dialog is closed, so the timer had to be set before it. The checks that
  // follow see the list already collected and the choice already stored.
  edit->click();
  // The program's own material comes first, then the two files by name, without their extension.
  QCOMPARE(offered, (QStringList{"Materiał programu", "Ogród", "Rodzina pani Żanety"}));
  QCOMPARE(f.journal.Patient(anna)->material, QString("Rodzina pani Żanety"));
  // Accepting the dialog stores the whole patient, so the note that nobody touched must survive.
  QCOMPARE(f.journal.Patient(anna)->note, QString("po udarze"));
  QVERIFY(window.StartHint()->text().endsWith("Materiał: „Rodzina pani Żanety”"));
}

void TestMainWindowMaterial::aMaterialThatCannotBeTrainedAsksFirst_data() {
  QTest::addColumn<bool>("present");  // an empty file stands for a material that cannot be read
  QTest::addColumn<bool>("answer");
  QTest::addColumn<QString>("problem");
  QTest::newRow("file gone, cancelled") << false << false << "Pliku materiału „Ogród” nie ma.";
  QTest::newRow("file gone, the shipped one instead") << false << true << "Pliku materiału „Ogród” nie ma.";
  // Just the beginning is compared here, since the rest of the sentence goes on to describe the
  // file.
  QTest::newRow("unreadable, cancelled") << true << false << "W pliku ";
}

// Asked before the patient sits down; the training runs only on the shipped material and only when so answered.
void TestMainWindowMaterial::aMaterialThatCannotBeTrainedAsksFirst() {
  QFETCH(bool, present);
  QFETCH(bool, answer);
  QFETCH(QString, problem);
  CWindowFixture f;
  if (present) CWindowFixture::PlaceMaterial("Ogród");
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "");
  CPatient patient = *f.journal.Patient(anna);
  patient.material = "Ogród";
  QVERIFY(f.journal.UpdatePatient(patient));
  TMainWindow window(f.catalog, f.journal);
  QStringList asked;
  window.SetQuestion([&](const QString& title, const QString& text, const QString& goAhead) {
    asked << title + " | " + text + " | " + goAhead;
    return answer;
  });
  window.SelectPatient(anna);
  window.StartTraining();
  // The start returns after the question is answered, and after the training too if there was one.
  // One question is asked whether the file is missing or unreadable.
  QCOMPARE(asked.size(), 1);
  QVERIFY2(asked[0].startsWith("Materiał pacjenta | " + problem), qPrintable(asked[0]));
  // The patient has no trainings yet, hence level 1.
  QVERIFY2(asked[0].contains("materiale programu od poziomu 1 (tam pacjent ostatnio na nim skończył"),
           qPrintable(asked[0]));
  QVERIFY(asked[0].endsWith(" | Ćwicz na materiale programu"));
  const QList<CTrainingRecord> trainings = f.journal.Trainings(anna);
  QCOMPARE(trainings.size(), answer ? 1 : 0);
  // The record names what was really trained on, not the material assigned to the patient.
  if (answer) QCOMPARE(trainings[0].material, CMaterialStore::ShippedName());
  // Training on the shipped material is for this once: the assignment stays, whatever the answer.
  QCOMPARE(f.journal.Patient(anna)->material, QString("Ogród"));
}

// Builds the application object and runs the slots, each _data function feeding its test.
QTEST_MAIN(TestMainWindowMaterial)
#include "host_main_window_material_test.moc"
