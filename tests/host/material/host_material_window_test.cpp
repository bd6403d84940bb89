// The "Materiał…" window as a therapist uses it: the shipped material read-only, typing refused at the key,
// findings that open their set, saving, sharing and trying a material.
#include <signal.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QStandardPaths>
#include <QUndoStack>
#include <QTest>

#include "CMaterialText.h"
#include "CModuleCatalog.h"
#include "CSetTableModel.h"
#include "CSqliteJournal.h"
#include "MaterialTestSupport.h"
#include "TMainWindow.h"
#include "TMaterialEditor.h"
#include "TMaterialWindow.h"

namespace {

// Key by key with the characters' text, as a keyboard layout with Polish letters sends them.
void Type(QWidget* widget, const QString& text) {
  // The events carry key code 0 and just the character's text, which is what a line edit inserts.
  // sendEvent delivers them at once, so the widget's text can be checked right after the call. A
  // character outside the basic plane would arrive as two separate halves.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// One window over the stand-in shipped container, with every question answered in place of the therapist.
struct CWindowFixture {
  // The order of these three members matters: the store is built from the container's paths and
  // the window from the store, and they are destroyed in reverse order.
  CShippedContainer shipped;
  CMaterialStore store{shipped.Path(), shipped.OwnFolder()};
  TMaterialWindow window{store, nullptr};
  QStringList told;
  // The callbacks read the answers when a question comes up, so a test can change them at any
  // point before the step that asks.
  int saveAnswer = QMessageBox::Cancel;
  QStringList saveQuestions;
  bool confirmAnswer = true;
  // Questions are collected as well as answered, so a test can check how many were asked and how
  // they were worded.
  QStringList confirmQuestions;

  CWindowFixture() {
    // These callbacks take the place of message boxes, which would otherwise wait for a click.
    // They capture this, so the fixture has to stay where it was built.
    window.SetTell([this](const QString& text) { told << text; });
    window.SetConfirm([this](const QString& text, const QString&) {
      confirmQuestions << text;
      return confirmAnswer;
    });
    window.SetAskSave([this](const QString& name) {
      saveQuestions << name;
      return saveAnswer;
    });
  }
  TMaterialEditor& Editor() const { return *window.Editor(); }
  CSetTableModel& Sets() const { return *window.Editor()->SetModel(); }
  QModelIndex Cell(int row, int column) const { return Sets().index(row, column); }
  // An own material holding the family, chosen in the window.
  void OpenFamily(const QString& name = "Rodzina") {
    // The family goes straight into the store, after the window has filled its list, so the window
    // does not show it yet.
    QCOMPARE(store.Save(Family(), name), QString());
    window.SetTrial({});
    QVERIFY(window.CopyAs("tymczasowy"));  // fills the list again, with the family in it
    // The copy just made is the current material, so this removes it again and leaves the family
    // as the one own material in the list.
    QVERIFY(window.RemoveCurrent());
    QVERIFY(window.SelectMaterial(name));
  }
};

}  // namespace

// Each test drives a real window through a fixture of its own, with its own container and folder,
// so nothing carries over between them. Zero-based indexes are used for levels, rows and names in
// the calls, while the texts on the screen count from one.
class TestMaterialWindow : public QObject {
  Q_OBJECT
 private slots:
  // The main window remembers its choices; they go to a folder of the test's own.
  void initTestCase() {
    // initTestCase runs once before the first test, so the variables are in place before a window
    // or a child process looks up its folders.
    qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
  }
  void shippedMaterialIsReadOnlyAndCanBeCopied();
  void typingRefusesWhatTheModuleCouldNotRead_data();
  void typingRefusesWhatTheModuleCouldNotRead();
  void newMaterialStartsWithOneSetToFill();
  void editsAndNumbersAreSavedAndReadBack();
  void findingOpensItsSet();
  void shareAndTakeBack_data();
  void shareAndTakeBack();
  void tryOutTakesTheEditedMaterialAndTheLevelShown();
  void aSecondWindowOnlyShowsTheMaterial();
  void unsavedEditsOutliveAShutdown_data();
  void unsavedEditsOutliveAShutdown();
  void aChangeOnDiskIsNeverOverwrittenSilently_data();
  void aChangeOnDiskIsNeverOverwrittenSilently();
  void undoAndRedoEachEdit_data();
  void undoAndRedoEachEdit();
  void deletingWhatHoldsSomethingAsks();
  void removingAMaterialNamesItsPatients_data();
  void removingAMaterialNamesItsPatients();
  void setsCopyToAnotherMaterial();
  void aRefusedNameIsAskedAgainWithWhatWasTyped();
  void fileDialogsOpenInTheFolderLastUsed();
  void savingWithErrorsAsks_data();
  void savingWithErrorsAsks();
  void leavingUnsavedChangesAsks_data();
  void leavingUnsavedChangesAsks();
  void mainWindowOffersTheMaterial();

 private:
  // The folder lasts as long as the test object and is deleted with it.
  QTemporaryDir home_;
};

void TestMaterialWindow::shippedMaterialIsReadOnlyAndCanBeCopied() {
  CWindowFixture f;
  QCOMPARE(f.window.CurrentName(), QString("Materiał programu"));
  QCOMPARE(f.window.MaterialList()->item(0)->text(), QString("Materiał programu (tylko do odczytu)"));
  QVERIFY(f.window.Banner()->text().contains("Kopiuj jako własny"));
  QVERIFY(!(f.Sets().flags(f.Cell(0, 0)) & Qt::ItemIsEditable));
  // The model must refuse the change itself, not just lack the editable flag, because code can
  // call setData without going through the view.
  QVERIFY(!f.Sets().setData(f.Cell(0, 0), "wrona"));
  QVERIFY(!f.window.SaveButton()->isEnabled());
  QCOMPARE(f.Cell(0, CSetTableModel::Right).data().toString(), QString("3"));

  QVERIFY(f.window.CopyAs("Ptaki pana Józefa"));
  QCOMPARE(f.window.CurrentName(), QString("Ptaki pana Józefa"));
  QVERIFY(f.Sets().flags(f.Cell(0, 0)) & Qt::ItemIsEditable);
  // The copy is compared with the shipped file loaded afresh, so a change made while copying would
  // show.
  QCOMPARE(f.Editor().Material(), CMaterialStore::Load(f.shipped.Path()).model);
  QCOMPARE(f.window.MaterialList()->count(), 2);
  QVERIFY(f.told.isEmpty());
}

// The column typed holds the keys sent and kept holds what must remain in the field after the
// refused ones are dropped.
void TestMaterialWindow::typingRefusesWhatTheModuleCouldNotRead_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("kept");
  QTest::addColumn<QString>("refusal");  // how the message starts; empty: none
  QTest::newRow("Polish letters") << 0 << "źrebię"
                                  << "źrebię"
                                  << "";
  // Just the comma is dropped and the typing goes on, which leaves "Kraków Polska" with its space.
  QTest::newRow("comma in a word") << 0 << "Kraków, Polska"
                                   << "Kraków Polska"
                                   << "Przecinek";
  // "<" and "<b" are not marks yet and are taken; ">" would complete one and is refused. The
  // letters after it go in, which gives "<bptaki".
  QTest::newRow("bold mark in a name") << int(CSetTableModel::Name1) << "<b>ptaki"
                                       << "<bptaki"
                                       << "Znaczniki";
  QTest::newRow("dollar in a name") << int(CSetTableModel::Name1) << "ptaki$"
                                    << "ptaki"
                                    << "Znak $";
  QTest::newRow("dollar in a word") << 0 << "5$"
                                    << "5$"
                                    << "";
}

// Keys typed into the cell's editor: a refused key never reaches the text, and the window says why.
void TestMaterialWindow::typingRefusesWhatTheModuleCouldNotRead() {
  QFETCH(int, column);
  QFETCH(QString, typed);
  QFETCH(QString, kept);
  QFETCH(QString, refusal);
  CWindowFixture f;
  f.OpenFamily();
  f.window.show();
  QTableView* table = f.Editor().SetTable();
  table->setCurrentIndex(f.Cell(0, column));
  table->edit(f.Cell(0, column));
  // The view creates the cell's editor as a child of its viewport once edit is called, so it can
  // be looked up only from here on.
  auto* editor = table->viewport()->findChild<QLineEdit*>();
  QVERIFY(editor);
  // The editor opens with the cell's old content, which would otherwise mix with the typed text.
  editor->clear();
  Type(editor, typed);
  QCOMPARE(editor->text(), kept);
  const QString said = f.Editor().Refusal()->text();
  // The message must still be there after later keys were taken: in the comma row " Polska"
  // follows the refused key.
  QVERIFY2(refusal.isEmpty() ? said.isEmpty() : said.startsWith(refusal), qPrintable(said));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view commits the editor's text from its queue
  // Entered right, the field has nothing more said about it.
  QCOMPARE(f.Editor().Refusal()->text(), QString());
  QCOMPARE(f.Cell(0, column).data().toString(), kept);
  // Also when what is entered right at last is what the field held before.
  QVERIFY(!f.Sets().setData(f.Cell(0, column), "a, b"));
  QVERIFY(!f.Editor().Refusal()->text().isEmpty());
  QVERIFY(f.Sets().setData(f.Cell(0, column), kept));
  QCOMPARE(f.Editor().Refusal()->text(), QString());
}

void TestMaterialWindow::newMaterialStartsWithOneSetToFill() {
  CWindowFixture f;
  QVERIFY(!f.window.CreateNew("../poza"));
  // The name would lead out of the store's folder. Comparing the whole list also shows that one
  // message was given, not several.
  QCOMPARE(f.told, QStringList{"Nazwa nie może zaczynać się kropką ani zawierać znaków / i \\."});
  QVERIFY(f.window.CreateNew("Rodzina pana Jana"));
  QCOMPARE(f.window.CurrentName(), QString("Rodzina pana Jana"));
  // The shipped material and the new one make two; the refused name left no entry.
  QCOMPARE(f.window.MaterialList()->count(), 2);
  QCOMPARE(f.Editor().Material().levels.size(), 1);
  QCOMPARE(f.Sets().rowCount(), 1);
  QVERIFY(f.Sets().flags(f.Cell(0, 0)) & Qt::ItemIsEditable);
  QCOMPARE(f.Editor().Findings().size(), 2);
  QVERIFY(f.Editor().Findings()[1].text.startsWith("Niepełny przykład: brak wyrazu 1, wyrazu 2, wyrazu 3"));
  // The file exists although Save was never called: creating a material writes it at once.
  QVERIFY(f.store.Exists("Rodzina pana Jana"));
}

void TestMaterialWindow::editsAndNumbersAreSavedAndReadBack() {
  CWindowFixture f;
  f.OpenFamily();
  // The spaces at both ends go and the run of three shrinks to one, so the cell shows "pies
  // Burek".
  QVERIFY(f.Sets().setData(f.Cell(1, 1), "  pies   Burek "));
  QCOMPARE(f.Cell(1, 1).data().toString(), QString("pies Burek"));
  // The value is a zero-based index: 2 makes the third name the right one, as the expected model
  // below has it.
  QVERIFY(f.Sets().setData(f.Cell(1, CSetTableModel::Right), 2));
  QVERIFY(f.Sets().setData(f.Cell(1, CSetTableModel::Phrase), int(CPhrase::JestTo)));
  // The number boxes follow the table's current set, so its row has to be chosen before a box is
  // used.
  f.Editor().SetTable()->setCurrentIndex(f.Cell(1, 0));
  QComboBox* third = f.Editor().NumberBox(2);
  QVERIFY(third->isEnabled());
  // A combo box emits activated for a user's choice but not for setCurrentIndex, so the signal is
  // sent by hand on the next line.
  third->setCurrentIndex(third->findData(int(CNameNumber::Plural)));
  emit third->activated(third->currentIndex());
  QVERIFY(f.window.SaveButton()->isEnabled());
  QVERIFY(f.window.Banner()->text().contains("nie są jeszcze zapisane"));
  QVERIFY(f.window.Save());
  QVERIFY(!f.window.SaveButton()->isEnabled());

  // The expected model is built from a fresh Family() with the same four edits, so the comparison
  // also catches a change the edits should not have made. NumberBox(2) belongs to "meble", the
  // third name of that set.
  CMaterialModel expected = Family();
  expected.levels[0].sets[1].words[1] = "pies Burek";
  expected.levels[0].sets[1].right = 2;
  expected.levels[0].sets[1].phrase = CPhrase::JestTo;
  expected.SetNumberOf("meble", CNameNumber::Plural);
  QCOMPARE(CMaterialStore::Load(f.store.PathOf("Rodzina")).model, expected);
}

void TestMaterialWindow::findingOpensItsSet() {
  CWindowFixture f;
  CMaterialModel material = Family();
  // The right name is "morza" and the first word is "Morze Czarne". They share "morz", which gives
  // the answer away and should bring up a hint.
  material.levels[1].sets << Set({"Morze Czarne", "Bałtyk", "Adriatyk"}, {"rzeki", "morza", "góry", "miasta"}, 1);
  QCOMPARE(f.store.Save(material, "Morza"), QString());
  QVERIFY(f.window.CopyAs("tymczasowy"));
  QVERIFY(f.window.RemoveCurrent());
  QVERIFY(f.window.SelectMaterial("Morza"));

  QListWidget* list = f.Editor().FindingList();
  QListWidgetItem* hint = nullptr;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().startsWith("Poziom 2, przykład 2: Wyraz „Morze Czarne” zawiera „morz”"))
      hint = list->item(i);
  QVERIFY(hint);
  // The editor still shows the first level, so the jump to the second one below is the finding's
  // doing.
  QCOMPARE(f.Editor().CurrentLevel(), 0);
  list->setCurrentItem(hint);
  // Making an item current does not activate it, so the signal a double click or Enter would cause
  // is emitted here.
  emit list->itemActivated(hint);
  QCOMPARE(f.Editor().CurrentLevel(), 1);
  QCOMPARE(f.Editor().SetTable()->currentIndex().row(), 1);
  // The row with the hint has an icon in its header, and the row without findings has none.
  QVERIFY(!f.Sets().headerData(1, Qt::Vertical, Qt::DecorationRole).value<QIcon>().isNull());
  QVERIFY(f.Sets().headerData(0, Qt::Vertical, Qt::DecorationRole).value<QIcon>().isNull());
}

// The two rows differ in the file's ending, which decides the format: .txt for the shared text,
// .dat for the module's container.
void TestMaterialWindow::shareAndTakeBack_data() {
  QTest::addColumn<QString>("file");
  QTest::newRow("UTF-8 text") << QString::fromUtf8("rodzina Żanety.txt");
  QTest::newRow("container") << QString::fromUtf8("rodzina Żanety.dat");
}

void TestMaterialWindow::shareAndTakeBack() {
  QFETCH(QString, file);
  CWindowFixture f;
  CMaterialModel material = Family();
  material.SetNumberOf("rodzina", CNameNumber::Singular);
  QCOMPARE(f.store.Save(material, "Rodzina"), QString());
  QVERIFY(f.window.CopyAs("tymczasowy"));
  QVERIFY(f.window.RemoveCurrent());
  QVERIFY(f.window.SelectMaterial("Rodzina"));

  const QString path = f.shipped.Scratch(file);
  QVERIFY(f.window.ExportTo(path));
  QVERIFY(f.window.ImportFrom(path, "Od kolegi"));
  QCOMPARE(f.window.CurrentName(), QString("Od kolegi"));
  QCOMPARE(f.Editor().Material().levels, material.levels);
  // The text carries the names' numbers on its level lines, the container in an entry of its own.
  QCOMPARE(f.Editor().Material().numbers, material.numbers);
  QVERIFY2(f.told.isEmpty(), qPrintable(f.told.join('\n')));
  // A second import under a name in use must fail and leave one message, instead of replacing the
  // material.
  QVERIFY(!f.window.ImportFrom(path, "Od kolegi"));
  QCOMPARE(f.told, QStringList{"Materiał „Od kolegi” już istnieje; wybierz inną nazwę."});
}

void TestMaterialWindow::tryOutTakesTheEditedMaterialAndTheLevelShown() {
  CWindowFixture f;
  f.OpenFamily();
  QList<std::pair<CMaterialModel, int>> trials;
  f.window.SetTrial([&](const CMaterialModel& material, int level) {
    trials.append({material, level});
    return QString();
  });
  // The edit stays unsaved, so the trial can have it only from the editor and not from the file.
  QVERIFY(f.Sets().setData(f.Cell(0, 0), "mama Ela"));
  f.Editor().SelectLevel(1);
  QCOMPARE(f.window.TryButton()->text(), QString("&Wypróbuj poziom 2"));
  f.window.TryOut();
  QCOMPARE(trials.size(), 1);
  QCOMPARE(trials[0].first, f.Editor().Material());
  // The trial counts levels from one: SelectLevel(1) shows "poziom 2" on the button and passes 2.
  QCOMPARE(trials[0].second, 2);
  // Trying saves nothing.
  QCOMPARE(CMaterialStore::Load(f.store.PathOf("Rodzina")).model, Family());
  QVERIFY(f.Editor().IsModified());
}

namespace {

// The other program's next line of output, waited for as it comes.
QString NextLine(QProcess& process) {
  // Output may arrive in pieces, so the loop waits until a whole line is there, up to 30 seconds
  // per wait. On failure the returned text matches none of the expected words, so the comparison
  // fails and prints the reason.
  while (!process.canReadLine())
    if (!process.waitForReadyRead(30000)) return QStringLiteral("(nothing: %1)").arg(process.errorString());
  return QString::fromUtf8(process.readLine()).trimmed();
}

// The order is fixed by the holder program: mode, shipped container, folder of own materials, name
// of the material.
QStringList HolderArguments(const CWindowFixture& f, const QString& mode) {
  return {mode, f.shipped.Path(), f.shipped.OwnFolder(), "Rodzina"};
}

}  // namespace

// Another program holds the material open: this window shows it read-only and names who holds it, and takes it
// for changes once the other has let it go, with the other's saved change in it.
void TestMaterialWindow::aSecondWindowOnlyShowsTheMaterial() {
  CWindowFixture f;
  QCOMPARE(f.store.Save(Family(), "Rodzina"), QString());
  QProcess other;
  other.start(HOLDER_PATH, HolderArguments(f, "hold"));
  // Waiting for "open" makes sure that the other program holds the material before the window asks
  // for it.
  QCOMPARE(NextLine(other), QString("open"));

  f.window.SetTrial({});
  QVERIFY(f.window.CopyAs("tymczasowy"));
  QVERIFY(f.window.RemoveCurrent());
  QVERIFY(f.window.SelectMaterial("Rodzina"));
  QVERIFY(f.window.IsHeldElsewhere());
  // The holder's text must name the process that really holds the material, so its id is compared
  // with the one just started.
  QVERIFY2(f.window.Holder().contains("proces " + QString::number(other.processId())), qPrintable(f.window.Holder()));
  QVERIFY(f.Editor().IsReadOnly());
  QVERIFY(f.window.Banner()->text().contains("jest otwarty do zmian w innym oknie (" + f.window.Holder() + ")"));
  // Editing, saving and removing are each refused, since a ban on one would still let the others
  // change what the other program has open.
  QVERIFY(!f.Sets().setData(f.Cell(0, 0), "mama Ola"));
  QVERIFY(!f.window.Save());
  QVERIFY(!f.window.RemoveCurrent());
  QVERIFY(f.store.Exists("Rodzina"));

  // Both commands are sent at once, and their answers are then read in the same order.
  other.write("edit\nsave\n");
  QCOMPARE(NextLine(other), QString("edited"));
  QCOMPARE(NextLine(other), QString("saved"));
  // Closing the channel ends the holder's input, and the program then finishes and lets go of the
  // material.
  other.closeWriteChannel();
  QVERIFY(other.waitForFinished(30000));
  QCOMPARE(other.exitCode(), 0);

  // The material has to be left and opened again to be taken for changes. The reopening also reads
  // the file anew, which is why "mama Ela", saved by the other program, appears below.
  QVERIFY(f.window.SelectMaterial(CMaterialStore::ShippedName()));
  QVERIFY(f.window.SelectMaterial("Rodzina"));
  QVERIFY(!f.window.IsHeldElsewhere());
  QVERIFY(!f.Editor().IsReadOnly());
  QCOMPARE(f.Editor().Material().levels[0].sets[0].words[0], QString("mama Ela"));
  // Now this window holds it, and the other program opens it read-only.
  QProcess second;
  second.start(HOLDER_PATH, HolderArguments(f, "hold"));
  QCOMPARE(NextLine(second), QString("held elsewhere"));
  second.closeWriteChannel();
  QVERIFY(second.waitForFinished(30000));
}

void TestMaterialWindow::unsavedEditsOutliveAShutdown_data() {
  QTest::addColumn<QString>("answer");
  QTest::newRow("taken") << "take";
  QTest::newRow("dropped") << "drop";
  QTest::newRow("a damaged copy") << "damaged";
}

// A program with an edit not saved gets SIGTERM: it ends by itself with the edit in a copy, and the next opening of
// the material offers it.
void TestMaterialWindow::unsavedEditsOutliveAShutdown() {
  QFETCH(QString, answer);
  CWindowFixture f;
  QCOMPARE(f.store.Save(Family(), "Rodzina"), QString());
  // The copy has a path of its own beside the material, so the saved file can stay as it was.
  const QString copy = f.store.UnsavedPathOf("Rodzina");
  if (answer == "damaged") {
    QFile file(copy);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The JSON breaks off in the middle, like a file whose writing was cut short. No other program
    // is needed for this row.
    file.write("{\"material\": \"Rodzina\", \"levels\": [");
  } else {
    QProcess other;
    other.start(HOLDER_PATH, HolderArguments(f, "shutdown"));
    // The signal may be sent only after the edit is made, or there would be nothing to keep.
    QCOMPARE(NextLine(other), QString("edited"));
    QCOMPARE(::kill(pid_t(other.processId()), SIGTERM), 0);
    QVERIFY(other.waitForFinished(60000));
    // A process killed by the signal itself would report CrashExit. A normal exit with code 0
    // shows that the program handled SIGTERM and closed in order.
    QCOMPARE(other.exitStatus(), QProcess::NormalExit);
    QCOMPARE(other.exitCode(), 0);
    QCOMPARE(other.readAll(), QByteArray());  // closed without asking
  }
  QVERIFY(QFileInfo::exists(copy));
  // The saved material still equals the family: the edit went into the copy and not into the file.
  QCOMPARE(CMaterialStore::Load(f.store.PathOf("Rodzina")).model, Family());

  QStringList offers;
  // The offer comes when the material is opened, so the answer has to be in place before
  // SelectMaterial.
  f.window.SetAskUnsaved([&](const QString& text) {
    offers << text;
    return answer == "take";
  });
  f.window.SetTrial({});
  QVERIFY(f.window.CopyAs("tymczasowy"));  // the list filled again, with the material in it
  QVERIFY(f.window.RemoveCurrent());
  QVERIFY(f.window.SelectMaterial("Rodzina"));
  // Read anew each time: an undo replaces the editor's material.
  const auto word = [&f] { return f.Editor().Material().levels[0].sets[0].words[0]; };
  if (answer == "damaged") {
    // A copy that cannot be read is not offered. The therapist is told where it is, and the file
    // is left alone.
    QVERIFY(offers.isEmpty());
    QCOMPARE(f.told, QStringList{"Kopii niezapisanych zmian materiału „Rodzina” (" + copy +
                                 ") nie da się odczytać; zostawiono ją bez zmian."});
    QVERIFY(QFileInfo::exists(copy));
    return;
  }
  QCOMPARE(offers.size(), 1);
  QVERIFY2(offers[0].startsWith("Materiał „Rodzina” miał niezapisane zmiany, gdy program zamknięto ("), qPrintable(offers[0]));
  // The file has not changed since the copy was made, so the offer must not say that it has.
  QVERIFY(!offers[0].contains("zmienił się"));
  QCOMPARE(word(), answer == "take" ? QString("mama Ela") : QString("mama Zofia"));
  // What was being typed when the signal came is in the copy too.
  QCOMPARE(f.Editor().Material().levels[0].sets[0].words[1], answer == "take" ? "tata Adam" : "tata Łukasz");
  // Taken edits are not in the file yet, so the material counts as modified; dropped ones leave it
  // as loaded.
  QCOMPARE(f.Editor().IsModified(), answer == "take");
  // Taken, the copy stays until the edits are saved; an undo goes back to the file's material.
  QCOMPARE(QFileInfo::exists(copy), answer == "take");
  if (answer == "take") {
    // Taking the copy is one step on the undo stack, so a single undo brings back the file's "mama
    // Zofia" and a redo the "mama Ela" of the copy.
    f.Editor().UndoStack()->undo();
    QCOMPARE(word(), QString("mama Zofia"));
    f.Editor().UndoStack()->redo();
    QVERIFY(f.window.Save());
    QVERIFY(!QFileInfo::exists(copy));
    QCOMPARE(CMaterialStore::Load(f.store.PathOf("Rodzina")).model.levels[0].sets[0].words[0], QString("mama Ela"));
  }
  QVERIFY(f.window.SelectMaterial(CMaterialStore::ShippedName()));
  QVERIFY(f.window.SelectMaterial("Rodzina"));
  // The material is opened once more and the count stays at one: neither a saved nor a dropped
  // copy is offered again.
  QCOMPARE(offers.size(), 1);
}

void TestMaterialWindow::aChangeOnDiskIsNeverOverwrittenSilently_data() {
  QTest::addColumn<bool>("answer");
  QTest::newRow("kept what is on disk") << false;
  QTest::newRow("replaced it, once asked") << true;
}

// A program that does not heed the lock writes the file while it is open here: the save asks first.
void TestMaterialWindow::aChangeOnDiskIsNeverOverwrittenSilently() {
  QFETCH(bool, answer);
  CWindowFixture f;
  f.OpenFamily();
  QVERIFY(f.Sets().setData(f.Cell(0, 0), "mama Ela"));
  QVERIFY(f.window.Save());  // unchanged on disk: no question beyond the errors one
  // The first save has already asked about errors, so the questions are counted from here.
  const int asked = f.confirmQuestions.size();
  QVERIFY(f.Sets().setData(f.Cell(0, 0), "mama Ola"));
  // The holder rewrites the file with the family and ends before execute returns, so the change is
  // on disk when Save runs.
  QCOMPARE(QProcess::execute(HOLDER_PATH, HolderArguments(f, "write")), 0);
  f.confirmAnswer = answer;
  QCOMPARE(f.window.Save(), answer);
  // Asked first; once it may go ahead, the question about the material's errors follows.
  QCOMPARE(f.confirmQuestions.size(), asked + (answer ? 2 : 1));
  QVERIFY2(f.confirmQuestions[asked].contains("zmienił się na dysku"), qPrintable(f.confirmQuestions[asked]));
  // Answering no leaves the other program's "mama Zofia" on disk after one question. Answering yes
  // gives two questions and puts this window's "mama Ola" there.
  QCOMPARE(CMaterialStore::Load(f.store.PathOf("Rodzina")).model.levels[0].sets[0].words[0],
           QString(answer ? "mama Ola" : "mama Zofia"));
}

void TestMaterialWindow::undoAndRedoEachEdit_data() {
  QTest::addColumn<int>("edit");
  QTest::addColumn<int>("questions");  // asked before it was done
  // The position in this list is the case number in the test's switch, so an entry added in the
  // middle shifts the cases and the numbers in asking as well.
  const QStringList edits{"a word typed",      "the right name chosen", "the phrase chosen", "a name's number",
                          "a set added",       "a set removed",         "a level added",     "a level removed",
                          "a level moved",     "a set moved down",      "a set moved up",    "a set moved to another level",
                          "a kept line mended"};
  // Numbers 5 and 7 are the removal of a filled set and of a filled level, the two edits that ask
  // first.
  const QList<int> asking{5, 7};
  for (int i = 0; i < edits.size(); ++i) QTest::newRow(qPrintable(edits[i])) << i << int(asking.contains(i));
}

// Each kind of change goes back with undo and comes again with redo, through the menu's actions.
void TestMaterialWindow::undoAndRedoEachEdit() {
  QFETCH(int, edit);
  QFETCH(int, questions);
  CWindowFixture f;
  CMaterialModel start = Family();
  start.levels[1].sets << CMaterialSet{};
  // Two words and five names do not fit the fields, so this set is stored as a kept line for case
  // 12 to mend.
  start.levels[1].sets[1].written = "2. a, b – c, d, e, f, g $M";
  start.levels[1].sets[1].right = -1;
  QCOMPARE(f.store.Save(start, "Rodzina"), QString());
  f.window.SetTrial({});
  QVERIFY(f.window.CopyAs("tymczasowy"));
  QVERIFY(f.window.RemoveCurrent());
  QVERIFY(f.window.SelectMaterial("Rodzina"));
  TMaterialEditor& e = f.Editor();
  // The value is copied, because the editor's own material changes with each edit below.
  const CMaterialModel before = e.Material();
  QVERIFY(!e.UndoAction()->isEnabled());
  switch (edit) {
    case 0: QVERIFY(f.Sets().setData(f.Cell(0, 0), "mama Ela")); break;
    case 1: QVERIFY(f.Sets().setData(f.Cell(1, CSetTableModel::Right), 2)); break;
    case 2: QVERIFY(f.Sets().setData(f.Cell(1, CSetTableModel::Phrase), int(CPhrase::JestTo))); break;
    case 3: e.SelectSet(0, 1); e.SetNumberOfName(0, CNameNumber::Plural); break;
    case 4: e.AddSet(); break;
    case 5: e.SelectSet(0, 1); e.RemoveSelectedSets(); break;
    case 6: e.AddLevel(); break;
    case 7: e.SelectLevel(0); e.RemoveLevel(); break;
    case 8: e.SelectLevel(0); e.MoveLevel(1); break;
    case 9: e.SelectSet(0, 0); e.MoveSelectedSets(1); break;
    case 10: e.SelectSet(0, 2); e.MoveSelectedSets(-1); break;
    case 11: e.SelectSet(0, 0); e.MoveSelectedSetsToLevel(1); break;
    case 12:
      // The kept line is the second set of the second level. The new text has three words, four
      // names and one mark, so it turns into fields.
      e.SelectLevel(1);
      QVERIFY(f.Sets().setData(f.Cell(1, 0), "2. a, b, c – d, <b>e</b>, f, g $M"));
      QVERIFY(!e.Material().levels[1].sets[1].IsWritten());
      break;
  }
  const CMaterialModel after = e.Material();
  // Without this check an edit that did nothing would pass the undo steps that follow.
  QVERIFY(after != before);
  QCOMPARE(f.confirmQuestions.size(), questions);
  QVERIFY(e.IsModified());
  QVERIFY(e.UndoAction()->isEnabled());
  QVERIFY2(e.UndoAction()->text().startsWith("&Cofnij"), qPrintable(e.UndoAction()->text()));
  e.UndoAction()->trigger();
  QCOMPARE(e.Material(), before);
  // Undoing back to the loaded state also clears the modified mark, which turns the save button
  // off.
  QVERIFY(!e.IsModified());
  QVERIFY(!f.window.SaveButton()->isEnabled());
  e.RedoAction()->trigger();
  QCOMPARE(e.Material(), after);
  QVERIFY(e.IsModified());
  QVERIFY(f.window.SaveButton()->isEnabled());
  // After a save, undoing makes the material differ from the file again.
  QVERIFY(f.window.Save());
  // Saving moved the unmodified point to the edited state, so the undo now leads away from the
  // file: the material equals before and still counts as modified.
  e.UndoAction()->trigger();
  QVERIFY(e.IsModified());
  QCOMPARE(e.Material(), before);
}

void TestMaterialWindow::deletingWhatHoldsSomethingAsks() {
  CWindowFixture f;
  f.OpenFamily();
  TMaterialEditor& e = f.Editor();
  QCOMPARE(e.UndoAction()->shortcut(), QKeySequence(QKeySequence::Undo));
  QVERIFY(e.RedoAction()->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));
  QMenu* edit = f.window.findChild<QMenuBar*>()->findChildren<QMenu*>().value(0);
  QVERIFY(edit && edit->actions().contains(e.UndoAction()) && edit->actions().contains(e.RedoAction()));
  // Every question is declined from here to the end of the test, so a removal that succeeds below
  // cannot have asked.
  f.confirmAnswer = false;
  e.SelectSet(0, 1);
  e.RemoveSelectedSets();
  e.RemoveLevel();
  QCOMPARE(f.confirmQuestions.size(), 2);
  QVERIFY(f.confirmQuestions[0].startsWith("Usunąć przykład 2?"));
  // The question counts what would go with the level: the family's first level has three sets.
  QVERIFY(f.confirmQuestions[1].startsWith("Usunąć poziom 1 razem z jego przykładami (3 przykłady)?"));
  QCOMPARE(e.Material(), Family());
  // A declined removal must not leave an empty step on the undo stack.
  QVERIFY(!e.UndoAction()->isEnabled());
  // An empty set and an empty level go without a question.
  e.AddSet();
  // The set just added is the selected one, so the removal takes it and not a set of the family.
  e.RemoveSelectedSets();
  e.AddLevel();
  e.RemoveLevel();
  QCOMPARE(f.confirmQuestions.size(), 2);
  QCOMPARE(e.Material(), Family());
}

void TestMaterialWindow::removingAMaterialNamesItsPatients_data() {
  QTest::addColumn<QStringList>("users");  // the patients on the material; "+" before a name: archived
  QTest::addColumn<bool>("answer");
  QTest::addColumn<QString>("said");  // after "Tego nie można cofnąć.\n\n"
  // The end of the sentence is shared by the rows with patients; its start differs between one
  // patient ("będzie") and several ("będą").
  const QString after = "ćwiczyć na materiale programu, od jego własnego poziomu: przed każdym treningiem program o "
                        "to zapyta, dopóki w „Zmień dane…” nie wybierzesz innego materiału.";
  QTest::newRow("nobody") << QStringList() << true << "Żaden pacjent nie ćwiczy na tym materiale.";
  // The numbers in the text come from the order of adding: Ewa Lis is entered first as 1, so Anna
  // Nowak is 2 and Jan Kowalski 3.
  QTest::newRow("one patient, kept") << QStringList{"Anna Nowak"} << false
                                     << "Ćwiczy na nim: Anna Nowak (nr 2).\nPo usunięciu będzie " + after;
  QTest::newRow("two, one archived")
      << QStringList{"Anna Nowak", "+Jan Kowalski"} << true
      << "Ćwiczą na nim: Anna Nowak (nr 2), Jan Kowalski (nr 3, w archiwum).\nPo usunięciu będą " + after;
}

void TestMaterialWindow::removingAMaterialNamesItsPatients() {
  QFETCH(QStringList, users);
  QFETCH(bool, answer);
  QFETCH(QString, said);
  QTemporaryDir folder;
  // The journal is declared before the window's fixture because the window keeps a pointer to it,
  // and locals are destroyed in reverse order.
  CSqliteJournal journal(folder.filePath("talvero.sqlite"));
  QVERIFY(journal.Open());
  // One on another material, who is never named.
  CPatient other = journal.Patient(*journal.AddPatient("Ewa Lis", "")).value();
  other.material = "Inny";
  QVERIFY(journal.UpdatePatient(other));
  for (const QString& user : users) {
    // The plus sign is only the test's mark for an archived patient, so it is taken off before the
    // name is stored.
    CPatient patient = journal.Patient(*journal.AddPatient(QString(user).remove('+'), "")).value();
    patient.material = "Rodzina";
    QVERIFY(journal.UpdatePatient(patient));
    if (user.startsWith('+')) QVERIFY(journal.SetArchived(patient.id, true));
  }
  CWindowFixture f;
  f.OpenFamily();
  f.window.SetJournal(&journal);
  f.confirmAnswer = answer;
  QCOMPARE(f.window.AskAndRemove(), answer);
  // The list holds this one question and no other, and its text names patients on this material
  // alone; Ewa Lis, who is on "Inny", does not appear.
  QCOMPARE(f.confirmQuestions, QStringList{"Usunąć materiał „Rodzina”? Tego nie można cofnąć.\n\n" + said});
  QCOMPARE(f.store.Exists("Rodzina"), !answer);
}

void TestMaterialWindow::setsCopyToAnotherMaterial() {
  CWindowFixture f;
  CMaterialModel other;
  other.levels << CMaterialLevel{{Set({"x", "y", "z"}, {"a", "b", "c", "d"}, 0)}};
  QCOMPARE(f.store.Save(other, "Inny"), QString());
  f.OpenFamily();
  f.Editor().SelectSet(0, 1);
  // The Select flag adds row 2 to the selection, where a new selection would replace row 1.
  f.Editor().SetTable()->selectionModel()->select(f.Cell(2, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QVERIFY(f.window.CopySelectedSetsTo("Inny"));
  QCOMPARE(f.told, QStringList{"Skopiowano 2 przykłady na koniec poziomu 1 materiału „Inny”."});
  // The expected sets are appended in table order after the set that was already there.
  other.levels[0].sets << Family().levels[0].sets[1] << Family().levels[0].sets[2];
  QCOMPARE(CMaterialStore::Load(f.store.PathOf("Inny")).model.levels, other.levels);
  // The material here is as it was.
  QCOMPARE(f.Editor().Material(), Family());
  QVERIFY(!f.Editor().IsModified());
}

void TestMaterialWindow::aRefusedNameIsAskedAgainWithWhatWasTyped() {
  CWindowFixture f;
  // The first name is refused for its colon, the second is accepted.
  QStringList answers{"Rodzina: dom", "Rodzina dom"};
  QStringList suggestions;
  f.window.SetAskName([&](const QString&, const QString& suggestion) -> std::optional<QString> {
    suggestions << suggestion;
    // No name stands for a cancelled dialog, which ends the asking if the window were to ask more
    // often than planned.
    if (answers.isEmpty()) return std::nullopt;
    return answers.takeFirst();
  });
  QPushButton* create = nullptr;
  for (QPushButton* button : f.window.findChildren<QPushButton*>())
    if (button->text() == "&Nowy…") create = button;
  QVERIFY(create);
  create->click();
  // The first question starts empty and the second offers the refused text again, so it can be
  // corrected instead of typed anew.
  QCOMPARE(suggestions, (QStringList{"", "Rodzina: dom"}));
  QCOMPARE(f.told.size(), 1);
  QVERIFY(f.told[0].startsWith("Nazwa nie może zawierać znaków"));
  QCOMPARE(f.window.CurrentName(), QString("Rodzina dom"));
}

void TestMaterialWindow::fileDialogsOpenInTheFolderLastUsed() {
  CWindowFixture f;
  f.OpenFamily();
  QStringList suggestions;
  QString answer;
  // An empty answer stands for a cancelled dialog. The lambda reads answer at each call, so the
  // steps below can change it.
  f.window.SetAskFile([&](bool, const QString& suggestion) {
    suggestions << suggestion;
    return answer;
  });
  // Buttons are found by their exact label, including the & of the shortcut, so a renamed button
  // is not clicked and the checks after it fail.
  auto click = [&](const QString& text) {
    for (QPushButton* button : f.window.findChildren<QPushButton*>())
      if (button->text() == text) button->click();
  };
  click("&Eksportuj…");  // cancelled: nothing remembered
  // Nothing remembered yet: the Documents folder when there is one, else home, as for every kind of file.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QCOMPARE(suggestions.value(0),
           (!documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath()) + "/Rodzina.txt");
  QDir().mkpath(f.shipped.Scratch("wymiana"));
  answer = f.shipped.Scratch("wymiana") + "/rodzina.txt";
  click("&Eksportuj…");
  QVERIFY(QFile::exists(answer));
  answer.clear();
  click("&Importuj…");
  // This is the third dialog, after the cancelled export and the real one. For an import the
  // suggestion is the folder alone, without a file name.
  QCOMPARE(suggestions.value(2), f.shipped.Scratch("wymiana"));
  QVERIFY(!suggestions.value(2).startsWith(QCoreApplication::applicationDirPath()));
}

void TestMaterialWindow::savingWithErrorsAsks_data() {
  QTest::addColumn<bool>("answer");
  QTest::newRow("saved with its errors") << true;
  QTest::newRow("not saved") << false;
}

// The family's levels are too small for a pass: errors, so "Zapisz" asks; without errors it does not.
void TestMaterialWindow::savingWithErrorsAsks() {
  QFETCH(bool, answer);
  CWindowFixture f;
  f.OpenFamily();
  QVERIFY(f.Sets().setData(f.Cell(0, 0), "mama Ela"));
  f.confirmAnswer = answer;
  QCOMPARE(f.window.Save(), answer);
  QCOMPARE(f.confirmQuestions.size(), 1);
  // The number in brackets is the count of errors, so the therapist sees how many there are before
  // deciding.
  QVERIFY2(f.confirmQuestions[0].startsWith("Materiał „Rodzina” ma błędy (2,"), qPrintable(f.confirmQuestions[0]));
  QCOMPARE(CMaterialStore::Load(f.store.PathOf("Rodzina")).model.levels[0].sets[0].words[0],
           QString(answer ? "mama Ela" : "mama Zofia"));
  // Declining the save must keep the edit, so the material is still modified and nothing typed is
  // lost.
  QCOMPARE(f.Editor().IsModified(), !answer);

  CWindowFixture clean;
  CMaterialModel five;
  five.levels << CMaterialLevel{};
  // Five sets, each with names that no other set uses, make a level without findings. Index 3
  // makes "miasta" with the city the right name, which fits the three words.
  for (const QString city : {"Gdańsk", "Kraków", "Łódź", "Poznań", "Opole"})
    five.levels[0].sets << Set({city + " 1", city + " 2", city + " 3"}, {"rzeki " + city, "góry " + city,
                                                                         "jeziora " + city, "miasta " + city}, 3);
  QCOMPARE(clean.store.Save(five, "Miasta"), QString());
  clean.window.SetTrial({});
  QVERIFY(clean.window.CopyAs("tymczasowy"));
  QVERIFY(clean.window.RemoveCurrent());
  QVERIFY(clean.window.SelectMaterial("Miasta"));
  QVERIFY(clean.Sets().setData(clean.Cell(0, 0), "Gdańsk 0"));
  QVERIFY2(clean.Editor().Findings().isEmpty(), qPrintable(clean.Editor().Findings().value(0).text));
  QVERIFY(clean.window.Save());
  // The same steps with a material free of errors bring up no question.
  QCOMPARE(clean.confirmQuestions, QStringList());
}

void TestMaterialWindow::leavingUnsavedChangesAsks_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("current");  // the material shown afterwards
  QTest::addColumn<QString>("saved");    // the first word of the saved family
  QTest::newRow("cancel") << int(QMessageBox::Cancel) << "Rodzina"
                          << "mama Zofia";
  QTest::newRow("discard") << int(QMessageBox::Discard) << "Materiał programu"
                           << "mama Zofia";
  QTest::newRow("save") << int(QMessageBox::Save) << "Materiał programu"
                        << "mama Ela";
}

void TestMaterialWindow::leavingUnsavedChangesAsks() {
  QFETCH(int, answer);
  QFETCH(QString, current);
  QFETCH(QString, saved);
  CWindowFixture f;
  f.OpenFamily();
  QVERIFY(f.Sets().setData(f.Cell(0, 0), "mama Ela"));
  f.saveAnswer = answer;
  // Choosing the shipped material's row leaves the family, which has an unsaved edit, and so
  // brings up the question.
  f.window.MaterialList()->setCurrentRow(0);
  QCOMPARE(f.saveQuestions, QStringList{"Rodzina"});
  QCOMPARE(f.window.CurrentName(), current);
  // After a cancel the list has to jump back to the row of the material still shown. The name is
  // read from the item's data, because the visible text may carry the read-only note.
  QCOMPARE(f.window.MaterialList()->currentItem()->data(Qt::UserRole).toString(), current);
  QCOMPARE(CMaterialStore::Load(f.store.PathOf("Rodzina")).model.levels[0].sets[0].words[0], saved);
}

void TestMaterialWindow::mainWindowOffersTheMaterial() {
  QTemporaryDir data;
  CSqliteJournal journal(data.filePath("talvero.sqlite"));
  QVERIFY(journal.Open());
  CModuleCatalog catalog;
  const TMainWindow main(catalog, journal);
  QStringList entries;
  // The loop takes a menu from each entry of the menu bar, so an entry without a menu would give
  // it a null pointer here.
  for (const QAction* menu : main.menuBar()->actions())
    for (const QAction* action : menu->menu()->actions()) entries << menu->text() + " / " + action->text();
  QVERIFY2(entries.contains("&Program / &Materiał…"), qPrintable(entries.join(", ")));
}

// Unlike the text tests, these need widgets, so the macro must be the one that sets up a full
// QApplication.
QTEST_MAIN(TestMaterialWindow)
#include "host_material_window_test.moc"
