// The main window wired to a stand-in module and a journal: choosing, training, seeing results and progress.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include "CDataPaths.h"
#include "CModuleCatalog.h"
#include "CProgramSettings.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"
#include "TMainWindow.h"
#include "TNoteDialog.h"
#include "TNoteView.h"
#include "TPatientDelegate.h"
#include "TPatientDialog.h"
#include "TProgramSettingsDialog.h"
#include "TProgressView.h"
#include "TResultsView.h"

namespace {

// What a window needs around it: one module that works, one that is broken, an empty journal, and
// a recorder for the questions. Tests fill the journal directly or through the window, then
// compare what the window shows with what the journal holds.
struct CWindowFixture {
  CModuleFolder folder;
  QTemporaryDir data;
  // Takes its path from data, so the directory has to be declared above it.
  CSqliteJournal journal{data.filePath("talvero.sqlite")};
  CModuleCatalog catalog;

  // The question's title and text, and the answer given.
  QStringList asked;
  // A refusal unless the test says otherwise; read at the moment of the question, so a test can
  // change it between two clicks.
  bool answer = false;
  // The returned function points back to this fixture and must not be called after it is gone.
  // Each call adds one entry of the form "title: text [button]", so the size of the list is the
  // number of questions asked.
  TMainWindow::CQuestion Question() {
    return [this](const QString& title, const QString& text, const QString& goAhead) {
      asked.append(title + ": " + text + " [" + goAhead + "]");
      return answer;
    };
  }

  CWindowFixture() {
    folder.AddWorking();
    // The broken one stays in the catalog with a reason, which one of the tests looks for in the
    // window.
    folder.AddBroken();
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
    if (!journal.Open()) qFatal("journal: %s", qPrintable(journal.LastError()));
  }
};

}  // namespace

QStringList ShownPatients(const QListView* list) { return Rows(list); }

// Each test builds its own fixture, but the configuration directory is shared by all of them and
// is not emptied in between. Settings written by one test are therefore there for the next, so a
// test that depends on a certain patient or exercise should choose it itself.
class TestMainWindow : public QObject {
  Q_OBJECT
  QTemporaryDir config_;

 private slots:
  // The last patient and exercise are remembered here, never in the real ~/.config.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }
  void aSecondPatientOfTheSameNameIsAskedFor();
  void theNameQuestionKeepsWhatWasTyped();
  void archivedPatientsComeBackWithTheSwitch();
  void deletingAsksWithTheNameAndTheTrainings();
  void deletingWithoutTrainingsPromisesNoArchive_data();
  void deletingWithoutTrainingsPromisesNoArchive();
  void searchNarrowsTheListAsOneTypes_data();
  void searchNarrowsTheListAsOneTypes();
  void theSearchsOwnClearButtonEmptiesIt();
  void typingChoosesNobodyUntilEnterOrAnArrow_data();
  void typingChoosesNobodyUntilEnterOrAnArrow();
  void notesWrapInTheList();
  void aLongNoteIsCutInTheListAndWholeInItsTooltip();
  void patientsInPolishAlphabeticalOrder();
  void remembersTheLastPatientAndExercise();
  void noteToATrainingShowsEverywhere();
  void aLongNoteLeavesTheWindowsSize();
  void theProgressKeepsTheChosenTraining();
  void statusGoesWithThePatient();
  void resultsGoWithThePatient();
  void aChangedNoteIsNotThrownAwayUnasked_data();
  void aChangedNoteIsNotThrownAwayUnasked();
  void accessKeysStayUnique();
  void quitIsUnderProgram();
  void programSettingsKeepTheNamesForTheReports();
  void aboutNamesTheVersion();
  void trainingNeedsAPatient();
  void trainingShowsResultsAndProgress();
  void unavailableModuleShowsItsReason();
  void hintsLeaveTheTabsTheirRoom();
};

// Set once under "Program → Ustawienia programu…", kept for the next run; Anuluj keeps what was there.
void TestMainWindow::programSettingsKeepTheNamesForTheReports() {
  CWindowFixture f;
  TMainWindow window(f.catalog, f.journal);
  QAction* item = nullptr;
  // Looks through the items of each top-level menu for the exact text, ampersand included.
  for (QAction* menu : window.menuBar()->actions())
    for (QAction* action : menu->menu()->actions())
      if (action->text() == "&Ustawienia programu…") item = action;
  QVERIFY(item);
  // Opens the dialog, fills it in and closes it in one call. The timer is set before the item is
  // triggered because the trigger blocks in the dialog's own loop, and the timer fires inside that
  // loop.
  const auto answer = [&](const QString& practice, const QString& therapist, bool save) {
    QTimer::singleShot(0, &window, [=] {
      auto* dialog = qobject_cast<TProgramSettingsDialog*>(QApplication::activeModalWidget());
      // With no dialog there is nothing to fill in; the comparisons after the call then fail
      // instead of the program crashing.
      if (!dialog) return;
      dialog->PracticeEdit()->setText(practice);
      dialog->TherapistEdit()->setText(therapist);
      save ? dialog->accept() : dialog->reject();
    });
    item->trigger();
  };
  // The spaces around the practice name are dropped on saving, as the comparison below shows.
  answer("  Gabinet „Słowo”  ", "mgr Anna Kowalska", true);
  QCOMPARE(CProgramSettings::Load(CDataPaths::SettingsPath()),
           (CProgramSettings{"Gabinet „Słowo”", "mgr Anna Kowalska"}));
  // Rejected, so neither the new practice name nor the emptied therapist may reach the file.
  answer("Inny", "", false);
  QCOMPARE(CProgramSettings::Load(CDataPaths::SettingsPath()).practice, QString("Gabinet „Słowo”"));
  // The dialog opens on what is kept.
  TProgramSettingsDialog again(CProgramSettings::Load(CDataPaths::SettingsPath()), &window);
  QCOMPARE(again.TherapistEdit()->text(), QString("mgr Anna Kowalska"));
}

void TestMainWindow::trainingNeedsAPatient() {
  CWindowFixture f;
  TMainWindow window(f.catalog, f.journal);
  QVERIFY(!window.StartButton()->isEnabled());
  QVERIFY(!window.SettingsButton()->isEnabled());
  f.journal.AddPatient("Anna Nowak", "");
  // The patient was added straight to the journal, behind the first window's back, so a second
  // window is built that reads the list with the patient in it.
  TMainWindow withPatient(f.catalog, f.journal);
  withPatient.SelectPatient(1);
  QVERIFY(withPatient.StartButton()->isEnabled());
  QVERIFY(withPatient.SettingsButton()->isEnabled());
}

void TestMainWindow::trainingShowsResultsAndProgress() {
  CWindowFixture f;
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "po udarze");
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(anna);
  QTest::mouseClick(window.StartButton(), Qt::LeftButton);
  QTest::mouseClick(window.StartButton(), Qt::LeftButton);

  QCOMPARE(window.Tabs()->currentWidget(), window.Results());
  // After two trainings the results show a range of 2 to 3.
  QCOMPARE(window.Results()->ValueOf("Poziom od – do"), QString("2 – 3"));
  QCOMPARE(window.Progress()->Table()->model()->rowCount(), 2);
  QCOMPARE(Cell(window.Progress()->Table(), 0, 2), QString("Orlanta - Czytanie (moduł testowy)"));
  QCOMPARE(f.journal.Trainings(anna).size(), 2);
}

void TestMainWindow::unavailableModuleShowsItsReason() {
  CWindowFixture f;
  TMainWindow window(f.catalog, f.journal);
  window.SelectModule("Broken");
  QVERIFY(!window.StartButton()->isEnabled());
  // Taken from the catalog instead of being written out, so the test does not depend on the
  // wording of the reason.
  const QString reason = f.catalog.FindByCodeName("Broken")->UnavailableReason();
  bool shown = false;
  // The reason is escaped before the search because the label holds it as HTML; a "<" in it would
  // otherwise not be found. One label that contains it is enough.
  for (const QLabel* label : window.findChildren<QLabel*>())
    shown = shown || label->text().contains(reason.toHtmlEscaped());
  QVERIFY(shown);
}

// The wrapped texts of the left column wrap within its minimum width instead of widening it at the tabs' cost.
void TestMainWindow::hintsLeaveTheTabsTheirRoom() {
  CWindowFixture f;
  f.journal.AddPatient("Anna Nowak", "po udarze");
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(1);
  window.show();
  // At the width it opens with on a screen of 1280 pixels or more.
  window.resize(1180, 720);
  // The new size reaches the layout only when the events are processed.
  QApplication::processEvents();
  // A window whose contents need more room would have grown past the requested width.
  QCOMPARE(window.width(), 1180);
  // Of the 1180 pixels at least 760 go to the tabs, which leaves at most 420 for the left column
  // and the margins.
  QVERIFY2(window.Tabs()->width() >= 760, qPrintable(QString::number(window.Tabs()->width())));
  // A wrapped label lower than the height its text needs at its width would show cut lines. Hidden
  // labels are skipped, as the layout gives them no room.
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->wordWrap() && label->isVisible())
      QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
}

void TestMainWindow::aSecondPatientOfTheSameNameIsAskedFor() {
  CWindowFixture f;
  TMainWindow window(f.catalog, f.journal);
  window.SetQuestion(f.Question());
  // The first patient of a name is added without a question.
  QVERIFY(window.AddPatientNamed("Anna Nowak", ""));
  QVERIFY(f.asked.isEmpty());
  f.answer = false;
  // Case and extra spaces do not make another name: "  anna  nowak " is taken for the patient
  // already there. Refused, the call returns no number.
  QVERIFY(!window.AddPatientNamed("  anna  nowak ", ""));
  QCOMPARE(f.asked.size(), 1);
  QVERIFY2(f.asked[0].contains("Pacjent: Anna Nowak (nr 1)"), qPrintable(f.asked[0]));
  QCOMPARE(f.journal.Patients().size(), 1);
  f.answer = true;
  // The new patient gets number 2, so the refused attempt used up none.
  QCOMPARE(window.AddPatientNamed("Anna Nowak", "druga"), std::optional<qint64>(2));
  QCOMPARE(f.journal.Patients().size(), 2);
}

void TestMainWindow::theNameQuestionKeepsWhatWasTyped() {
  CWindowFixture f;
  f.journal.AddPatient("Anna Nowak", "");
  TMainWindow window(f.catalog, f.journal);
  window.SetQuestion(f.Question());
  QPushButton* add = nullptr;
  for (QPushButton* button : window.findChildren<QPushButton*>())
    if (button->text() == "&Nowy pacjent…") add = button;
  QVERIFY(add);
  // Filled in by the lambda and checked after the click, when the dialog is already closed.
  bool stillOpen = false;
  QString nameKept, noteKept;
  // Runs inside the dialog's own loop: "Anuluj" to the question, then "Zapisz" to it.
  QTimer::singleShot(0, &window, [&] {
    auto* dialog = qobject_cast<TPatientDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // The dialog's first line edit takes the name and its plain text edit the note.
    dialog->findChild<QLineEdit*>()->setText("anna nowak");
    dialog->findChild<QPlainTextEdit*>()->setPlainText("afazja; druga osoba o tym nazwisku");
    f.answer = false;
    dialog->accept();
    // Read right after the refused accept: the dialog must still be open, with both fields as they
    // were typed.
    stillOpen = dialog->isVisible();
    nameKept = dialog->Name();
    noteKept = dialog->Note();
    f.answer = true;
    // The second accept, now with consent, closes the dialog. If it stayed open, the click below
    // would wait in its loop.
    dialog->accept();
  });
  add->click();
  QVERIFY(stillOpen);
  QCOMPARE(nameKept, QString("anna nowak"));
  QCOMPARE(noteKept, QString("afazja; druga osoba o tym nazwisku"));
  // One question for each accept; the earlier refusal is not remembered as an answer.
  QCOMPARE(f.asked.size(), 2);
  QVERIFY2(f.asked[0].contains("Pacjent: Anna Nowak (nr 1)"), qPrintable(f.asked[0]));
  QCOMPARE(f.journal.Patients().size(), 2);
  QCOMPARE(f.journal.Patient(2)->note, QString("afazja; druga osoba o tym nazwisku"));
}

void TestMainWindow::archivedPatientsComeBackWithTheSwitch() {
  CWindowFixture f;
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "");
  f.journal.AddPatient("Jan Kowalski", "");
  // Stored before the window exists, to show later that archiving and bringing back lose no
  // training.
  QCOMPARE(f.journal.Store(SampleRecord(anna, 1)), CJournal::CStoreOutcome::Stored);
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(anna);
  QTest::mouseClick(window.ArchiveButton(), Qt::LeftButton);
  QCOMPARE(ShownPatients(window.PatientList()), QStringList{"Jan Kowalski  (nr 2)"});
  window.ShowArchived()->setChecked(true);
  QCOMPARE(ShownPatients(window.PatientList()),
           (QStringList{"Jan Kowalski  (nr 2)", "Anna Nowak  (nr 1) — w archiwum"}));
  // Archiving took the patient out of the list, so the choice has to be made again before the
  // progress and the button can be checked.
  window.SelectPatient(anna);
  QCOMPARE(window.Progress()->Table()->model()->rowCount(), 1);
  // The same button now does the opposite: for an archived patient it brings them back, and the
  // next click relies on that.
  QCOMPARE(window.ArchiveButton()->text(), QString("Z &archiwum"));
  QTest::mouseClick(window.ArchiveButton(), Qt::LeftButton);
  // With the switch off only patients outside the archive are listed, so seeing both proves the
  // return.
  window.ShowArchived()->setChecked(false);
  QCOMPARE(ShownPatients(window.PatientList()), (QStringList{"Jan Kowalski  (nr 2)", "Anna Nowak  (nr 1)"}));
  QCOMPARE(f.journal.Trainings(anna).size(), 1);
}

void TestMainWindow::deletingAsksWithTheNameAndTheTrainings() {
  CWindowFixture f;
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "");
  // Two trainings, so that the count in the question can be told from a mere yes or no.
  for (int t = 1; t <= 2; ++t) QCOMPARE(f.journal.Store(SampleRecord(anna, t)), CJournal::CStoreOutcome::Stored);
  TMainWindow window(f.catalog, f.journal);
  window.SetQuestion(f.Question());
  window.SelectPatient(anna);
  // Refused first: the question has been asked, and the trainings are still there.
  f.answer = false;
  QTest::mouseClick(window.DeleteButton(), Qt::LeftButton);
  QCOMPARE(f.asked.size(), 1);
  QVERIFY2(f.asked[0].contains("Pacjent: Anna Nowak (nr 1)\nLiczba treningów: 2"), qPrintable(f.asked[0]));
  QVERIFY(f.asked[0].endsWith("[Usuń]"));
  QCOMPARE(f.journal.TrainingCount(anna), 2);
  QVERIFY2(f.asked[0].contains("trafi do kosza, z którego można go przywrócić razem z treningami przez 30 dni"),
           qPrintable(f.asked[0]));
  f.answer = true;
  QTest::mouseClick(window.DeleteButton(), Qt::LeftButton);
  // A deleted patient can no longer be looked up by number, but the bin keeps one entry that still
  // counts both trainings.
  QVERIFY(!f.journal.Patient(anna));
  QCOMPARE(window.PatientList()->model()->rowCount(), 0);
  QCOMPARE(f.journal.Bin().size(), 1);
  QCOMPARE(f.journal.Bin()[0].trainings, 2);
}

void TestMainWindow::deletingWithoutTrainingsPromisesNoArchive_data() {
  QTest::addColumn<int>("trainings");
  QTest::addColumn<QString>("said");
  QTest::addColumn<bool>("archiveOffered");
  // The whole wording is compared here, because with no trainings neither they nor the archive may
  // be mentioned.
  QTest::newRow("none") << 0
                        << "Liczba treningów: 0\n\nUsunąć pacjenta i jego ustawienia? Pacjent trafi do kosza, z "
                           "którego można go przywrócić przez 30 dni; potem zostanie usunięty na dobre."
                        << false;
  QTest::newRow("one") << 1 << "Liczba treningów: 1\n\nUsunąć pacjenta razem ze wszystkimi jego treningami" << true;
}

void TestMainWindow::deletingWithoutTrainingsPromisesNoArchive() {
  QFETCH(int, trainings);
  QFETCH(QString, said);
  QFETCH(bool, archiveOffered);
  CWindowFixture f;
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "");
  // Runs no times for the row "none".
  for (int t = 1; t <= trainings; ++t)
    QCOMPARE(f.journal.Store(SampleRecord(anna, t)), CJournal::CStoreOutcome::Stored);
  TMainWindow window(f.catalog, f.journal);
  window.SetQuestion(f.Question());
  window.SelectPatient(anna);
  // The answer is still no, so this click only collects the question; the patient is there for the
  // second click to delete.
  QTest::mouseClick(window.DeleteButton(), Qt::LeftButton);
  QCOMPARE(f.asked.size(), 1);
  QVERIFY2(f.asked[0].contains(said), qPrintable(f.asked[0]));
  // Checks both ways: the archive must be mentioned for the patient with a training and must be
  // absent for the one without.
  QCOMPARE(f.asked[0].contains("archiwum"), archiveOffered);
  f.answer = true;
  QTest::mouseClick(window.DeleteButton(), Qt::LeftButton);
  // The status line gives the number of trainings in parentheses only when there were some, and
  // points to the button of the bin in both cases.
  QCOMPARE(window.statusBar()->currentMessage(),
           trainings == 0 ? QString("Pacjent: Anna Nowak (nr 1) — w koszu. Przez 30 dni można go przywrócić "
                                    "przyciskiem „Kosz…”.")
                          : QString("Pacjent: Anna Nowak (nr 1) — w koszu razem z treningami (1). Przez 30 dni można "
                                    "go przywrócić przyciskiem „Kosz…”."));
}

void TestMainWindow::searchNarrowsTheListAsOneTypes_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("shown");
  // With nothing typed everyone is shown, in the order of surnames and not of the numbers.
  QTest::newRow("nothing typed") << ""
                                 << QStringList{"Jan Kowalski  (nr 2)", "Żaneta Łężyńska  (nr 3)", "Anna Nowak  (nr 1)",
                                                "Józef Ślęzak  (nr 4)"};
  QTest::newRow("part of a name, any case") << "NOW" << QStringList{"Anna Nowak  (nr 1)"};
  QTest::newRow("Polish letters") << "łęż" << QStringList{"Żaneta Łężyńska  (nr 3)"};
  // Letters typed without marks match those with them: "lez" is found in "Łęż" and in the "lęz" of
  // "Ślęzak", so two patients remain.
  QTest::newRow("without the Polish marks") << "lez" << QStringList{"Żaneta Łężyńska  (nr 3)", "Józef Ślęzak  (nr 4)"};
  QTest::newRow("without marks, capitals") << "ZANETA LE" << QStringList{"Żaneta Łężyńska  (nr 3)"};
  // Once a mark is typed it counts: "ślę" fits number 4 alone, although "sle" without marks would
  // fit the same name.
  QTest::newRow("a mark typed keeps to it") << "ślę" << QStringList{"Józef Ślęzak  (nr 4)"};
  // The reverse does not hold: a typed "ą" does not match a plain "a", so the list is empty.
  QTest::newRow("a mark the name lacks") << "ąnna" << QStringList{};
  QTest::newRow("the number") << "2" << QStringList{"Jan Kowalski  (nr 2)"};
  QTest::newRow("the number as written") << "nr 3" << QStringList{"Żaneta Łężyńska  (nr 3)"};
  QTest::newRow("no one") << "Zenon" << QStringList{};
}

void TestMainWindow::searchNarrowsTheListAsOneTypes() {
  QFETCH(QString, typed);
  QFETCH(QStringList, shown);
  CWindowFixture f;
  // The order of adding fixes the numbers 1 to 4 used in the expected rows.
  for (const char* name : {"Anna Nowak", "Jan Kowalski", "Żaneta Łężyńska", "Józef Ślęzak"})
    f.journal.AddPatient(name, "");
  TMainWindow window(f.catalog, f.journal);
  // Chosen before the search, so each row shows what becomes of the choice: "NOW" keeps patient 1
  // in sight and the start enabled, while "lez" hides the patient and disables it.
  window.SelectPatient(1);
  window.PatientSearch()->setText(typed);
  QCOMPARE(ShownPatients(window.PatientList()), shown);
  // The training is for the patient chosen while it can be seen, or for nobody.
  QCOMPARE(window.StartButton()->isEnabled(), shown.contains("Anna Nowak  (nr 1)"));
}

void TestMainWindow::theSearchsOwnClearButtonEmptiesIt() {
  CWindowFixture f;
  for (const char* name : {"Anna Nowak", "Jan Kowalski"}) f.journal.AddPatient(name, "");
  TMainWindow window(f.catalog, f.journal);
  QLineEdit* search = window.PatientSearch();
  QAction* clear = nullptr;
  // The button inside the field is an action of the line edit, recognised by its tooltip.
  for (QAction* action : search->actions())
    if (action->toolTip() == "Wyczyść") clear = action;
  QVERIFY(clear);
  // The action shows only while there is something to clear.
  QVERIFY(!clear->isVisible());
  search->setText("Kow");
  QVERIFY(clear->isVisible());
  QCOMPARE(ShownPatients(window.PatientList()), QStringList{"Jan Kowalski  (nr 2)"});
  // Emptying the field this way must bring the whole list back, just as deleting the text by hand
  // would.
  clear->trigger();
  QCOMPARE(search->text(), QString());
  QVERIFY(!clear->isVisible());
  QCOMPARE(ShownPatients(window.PatientList()), (QStringList{"Jan Kowalski  (nr 2)", "Anna Nowak  (nr 1)"}));
}

void TestMainWindow::typingChoosesNobodyUntilEnterOrAnArrow_data() {
  QTest::addColumn<int>("key");
  // The key travels as an int through the test data and is turned back into a Qt::Key where it is
  // pressed.
  QTest::newRow("Enter") << int(Qt::Key_Return);
  QTest::newRow("arrow down") << int(Qt::Key_Down);
  QTest::newRow("arrow up") << int(Qt::Key_Up);
}

void TestMainWindow::typingChoosesNobodyUntilEnterOrAnArrow() {
  QFETCH(int, key);
  CWindowFixture f;
  // Two surnames begin with the letters typed below and one does not, so the search hides the
  // chosen patient and leaves more than one candidate.
  for (const char* name : {"Anna Nowak", "Jan Kowalski", "Józef Kos"}) f.journal.AddPatient(name, "");
  TMainWindow window(f.catalog, f.journal);
  window.show();
  window.SelectPatient(1);
  window.PatientSearch()->setFocus();
  QTest::keyClicks(window.PatientSearch(), "Ko");
  // Kos stands before Kowalski, so number 3 is the first row, the one the key has to choose.
  QCOMPARE(ShownPatients(window.PatientList()), (QStringList{"Józef Kos  (nr 3)", "Jan Kowalski  (nr 2)"}));
  // Anna went out of sight; the partial match is not taken for the therapist's choice.
  QVERIFY(!window.PatientList()->currentIndex().isValid());
  QVERIFY(!window.StartButton()->isEnabled());
  // Pressed in the search field, not in the list. All three keys, the upward arrow included, take
  // the first row left by the search.
  QTest::keyClick(window.PatientSearch(), Qt::Key(key));
  QVERIFY(window.PatientList()->currentIndex().isValid());
  QCOMPARE(window.PatientList()->currentIndex().data().toString(), QString("Józef Kos  (nr 3)"));
  QVERIFY(window.StartButton()->isEnabled());
}

void TestMainWindow::notesWrapInTheList() {
  CWindowFixture f;
  f.journal.AddPatient("Anna Nowak", "po udarze, afazja ruchowa; ćwiczy czytanie ze zrozumieniem trzy razy w tygodniu");
  TMainWindow window(f.catalog, f.journal);
  window.show();
  // The rows are measured below, and their rectangles are right only once the shown window has
  // been laid out.
  QApplication::processEvents();
  QListView* list = window.PatientList();
  QVERIFY(list->wordWrap());
  QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // The whole note, below the name, on more lines than one.
  const QModelIndex first = list->model()->index(0, 0);
  QCOMPARE(first.data().toString(), QString("Anna Nowak  (nr 1)"));
  QVERIFY(first.data(TPatientDelegate::kNoteRole).toString().endsWith("w tygodniu"));
  // One line for the name and at least two for the note.
  QVERIFY(list->visualRect(first).height() >= 3 * list->fontMetrics().height());
  // With the horizontal scroll bar switched off, a row wider than the viewport would hide the end
  // of its lines.
  QVERIFY(list->visualRect(first).width() <= list->viewport()->width());
}

void TestMainWindow::aLongNoteIsCutInTheListAndWholeInItsTooltip() {
  CWindowFixture f;
  // The angle brackets and the line break are there for the tooltip, which must show them as text
  // and not treat them as markup.
  QString note = "Afazja ruchowa po udarze <lewa półkula>;\nćwiczy czytanie.";
  // Forty sentences make the note far longer than the two lines the list gives it, and the closing
  // words added after them show whether the end is still there.
  for (int i = 0; i < 40; ++i) note += QStringLiteral(" Zdanie %1 z wywiadu.").arg(i);
  note += " Koniec notatki.";
  f.journal.AddPatient("Anna Nowak", note);
  f.journal.AddPatient("Jan Kowalski", "krótka uwaga");
  TMainWindow window(f.catalog, f.journal);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QListView* list = window.PatientList();
  const int line = list->fontMetrics().lineSpacing();
  // Finds a row by its exact text, because the order of the list differs from the order of adding.
  // Without a match it returns an invalid index, which is checked below.
  const auto row = [list](const QString& name) {
    const QModelIndexList found =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    return found.value(0);
  };
  const QModelIndex anna = row("Anna Nowak  (nr 1)");
  const QModelIndex jan = row("Jan Kowalski  (nr 2)");
  QVERIFY(anna.isValid() && jan.isValid());
  // The name and two lines of the note, whatever the note's length.
  QVERIFY(list->visualRect(anna).height() >= 3 * list->fontMetrics().height());
  // Three lines of text and 16 pixels for the margins; a row that grew with the note would go far
  // beyond that.
  QVERIFY2(list->visualRect(anna).height() <= 3 * line + 16,
           qPrintable(QString::number(list->visualRect(anna).height())));
  // Sends the help event straight to the viewport at the middle of the row, so the test needs
  // neither a real mouse nor the usual delay before a tooltip.
  const auto tooltipOf = [&](const QModelIndex& item) {
    QToolTip::hideText();
    const QPoint at = list->visualRect(item).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    return QToolTip::text();
  };
  // The whole note, as typed, where the list cut it.
  const QString tip = tooltipOf(anna);
  QVERIFY2(tip.contains("Koniec notatki.") && tip.contains("&lt;lewa półkula&gt;") && tip.contains("<br>ćwiczy"),
           qPrintable(tip));
  QVERIFY(!tooltipOf(jan).contains("krótka uwaga"));  // a short note is all there already
}

void TestMainWindow::patientsInPolishAlphabeticalOrder() {
  CWindowFixture f;
  // The numbers 1 to 6 follow this order, which is deliberately far from the expected one. The
  // surname decides first and Ł is a letter after L, so Lis comes before Łężyńska, and both before
  // Nowak.
  for (const char* name : {"Żaneta Łężyńska", "Zenon Lis", "Łucja Nowak", "Lucyna Kos", "anna Bąk", "Anna Bąk"})
    QVERIFY(f.journal.AddPatient(name, ""));
  TMainWindow window(f.catalog, f.journal);
  QCOMPARE(ShownPatients(window.PatientList()),
           (QStringList{"anna Bąk  (nr 5)", "Anna Bąk  (nr 6)", "Lucyna Kos  (nr 4)", "Zenon Lis  (nr 2)",
                        "Żaneta Łężyńska  (nr 1)", "Łucja Nowak  (nr 3)"}));
  // Same surname: by the first name.
  QVERIFY(f.journal.AddPatient("Adam Nowak", ""));
  // The line break in the name becomes a space, and the patient sorts before the other Kos by
  // first name. Number 7, added straight to the journal above, appears in the list along with this
  // one.
  QVERIFY(window.AddPatientNamed("Barbara\nKos", ""));
  QCOMPARE(ShownPatients(window.PatientList()),
           (QStringList{"anna Bąk  (nr 5)", "Anna Bąk  (nr 6)", "Barbara Kos  (nr 8)", "Lucyna Kos  (nr 4)",
                        "Zenon Lis  (nr 2)", "Żaneta Łężyńska  (nr 1)", "Adam Nowak  (nr 7)", "Łucja Nowak  (nr 3)"}));
}

void TestMainWindow::remembersTheLastPatientAndExercise() {
  CWindowFixture f;
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "");
  const qint64 jan = *f.journal.AddPatient("Jan Kowalski", "");
  {
    // Written off the window's thread, the last of quick choices wins and is in the file when the window ends.
    TMainWindow window(f.catalog, f.journal);
    // Three choices in a row with no event loop between them; the last one repeats the first, so a
    // dropped or reordered write would leave number 1 in the file.
    window.SelectPatient(jan);
    window.SelectPatient(anna);
    window.SelectPatient(jan);
  }
  // Also shows that the settings went to the temporary directory.
  QVERIFY(QFile::exists(config_.filePath("Mendrel/Talvero/talvero.conf")));
  // Built after the first window is destroyed at the end of the block. Nothing is selected in it
  // by the test, so the patient it shows comes from the file.
  TMainWindow window(f.catalog, f.journal);
  QCOMPARE(window.PatientList()->currentIndex().data().toString(), QString("Jan Kowalski  (nr 2)"));
  QCOMPARE(window.ModuleList()->currentItem()->text(0), QString("Orlanta - Czytanie (moduł testowy)"));
}

void TestMainWindow::noteToATrainingShowsEverywhere() {
  CWindowFixture f;
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "");
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(anna);
  QTest::mouseClick(window.StartButton(), Qt::LeftButton);
  // A copy, so it stays the same when the results view is filled again after the note is written.
  const CTrainingRecord trained = *window.Results()->Record();
  QCOMPARE(window.Results()->Title()->text(), QString("Pacjent: Anna Nowak (nr 1) — trening nr 1"));
  // Writes the note without opening the dialog. The results, the table and the journal must then
  // agree without any refresh from the test.
  window.WriteNote(trained, "myli kategorie; jutro wolniej");
  QCOMPARE(window.Results()->Note()->text(), QString("myli kategorie; jutro wolniej"));
  // Column 10 of the progress table holds the note.
  QCOMPARE(Cell(window.Progress()->Table(), 0, 10), QString("myli kategorie; jutro wolniej"));
  QCOMPARE(f.journal.Trainings(anna).at(0).note, QString("myli kategorie; jutro wolniej"));
  // The material follows the note: the shipped one, as the patient has none of their own.
  QVERIFY(window.Progress()->Csv().endsWith(";\"myli kategorie; jutro wolniej\";Materiał programu\r\n"));
  // A note changes a training already done, so the next one is still number 2.
  QCOMPARE(window.StartHint()->text(), QString("Pacjent: Anna Nowak (nr 1) — trening nr 2"));
}

void TestMainWindow::statusGoesWithThePatient() {
  CWindowFixture f;
  const qint64 jozef = *f.journal.AddPatient("Józef Nowak", "");
  const qint64 anna = *f.journal.AddPatient("Anna Bąk", "");
  QCOMPARE(f.journal.Store(SampleRecord(jozef, 1)), CJournal::CStoreOutcome::Stored);
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(jozef);
  window.WriteNote(f.journal.Trainings(jozef).at(0), "czyta wolniej");
  // Only the beginning is compared; the patient named in it is what ties the message to the
  // choice.
  QVERIFY2(window.statusBar()->currentMessage().startsWith("Zapisano notatkę: Pacjent: Józef Nowak"),
           qPrintable(window.statusBar()->currentMessage()));
  // The list filled again with the same patient chosen leaves it; another patient clears it.
  window.ShowArchived()->setChecked(true);
  QVERIFY(!window.statusBar()->currentMessage().isEmpty());
  window.SelectPatient(anna);
  QCOMPARE(window.statusBar()->currentMessage(), QString());
}

void TestMainWindow::resultsGoWithThePatient() {
  CWindowFixture f;
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "");
  const qint64 jan = *f.journal.AddPatient("Jan Kowalski", "");
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(anna);
  QTest::mouseClick(window.StartButton(), Qt::LeftButton);
  // Makes sure that there is a result on show before the patient is changed.
  QCOMPARE(window.Results()->Record()->patientId, anna);
  window.SelectPatient(jan);
  // The other patient's results view holds no record, so a note cannot be written to the wrong
  // person's training.
  QVERIFY(!window.Results()->Record());
  QVERIFY(window.Results()->Title()->text().startsWith("Pacjent: Jan Kowalski (nr 2) — tu pojawią się wyniki"));
  // The window is not shown in this test, so isVisible would be false for every widget;
  // isVisibleTo asks whether the button would show together with its view.
  QVERIFY(!window.Results()->NoteButton()->isVisibleTo(window.Results()));
  // Her own training shown from the progress tab stays when the list is filled again.
  window.SelectPatient(anna);
  window.Progress()->Table()->selectRow(0);
  // The signal is emitted by hand with the selected training, in place of the user's gesture in
  // the table.
  emit window.Progress()->trainingChosen(*window.Progress()->SelectedTraining());
  window.ShowArchived()->setChecked(true);
  QCOMPARE(window.Results()->Record()->patientId, anna);
}

// A note saved, or the window activated again after the note dialog, leaves the training the therapist chose.
void TestMainWindow::theProgressKeepsTheChosenTraining() {
  CWindowFixture f;
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "");
  // Three trainings, so that the chosen one is neither the first row nor the last; a selection
  // that falls back to either end would be noticed.
  for (int number = 1; number <= 3; ++number) f.journal.Store(SampleRecord(anna, number));
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(anna);
  window.Tabs()->setCurrentWidget(window.Progress());
  window.Progress()->Table()->selectRow(1);
  // Writing the note fills the table again, and the row must be found anew.
  window.WriteNote(*window.Progress()->SelectedTraining(), "czyta płynniej");
  QCOMPARE(window.Progress()->Table()->currentIndex().row(), 1);
  QCOMPARE(window.Progress()->SelectedNote()->text(), QString("Notatka do treningu nr 2: czyta płynniej"));
  // The same must hold for the refresh that follows the window's activation.
  window.RefreshFromJournal();
  QCOMPARE(window.Progress()->Table()->currentIndex().row(), 1);
  QCOMPARE(window.Progress()->SelectedNote()->text(), QString("Notatka do treningu nr 2: czyta płynniej"));
}

void TestMainWindow::aLongNoteLeavesTheWindowsSize() {
  CWindowFixture f;
  const qint64 anna = *f.journal.AddPatient("Anna Nowak", "");
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(anna);
  window.show();
  QTest::mouseClick(window.StartButton(), Qt::LeftButton);
  const CTrainingRecord trained = *window.Results()->Record();
  window.Progress();  // built when first shown, and measured with the window from then on
  QApplication::processEvents();
  // Measured with a training on show but no note yet, after the layout has settled.
  const QSize hint = window.sizeHint();
  const QSize minimum = window.minimumSizeHint();
  QStringList lines;
  // Thirty lines, enough to push the window taller if the note were given all the height it asks
  // for.
  for (int line = 1; line <= 30; ++line) lines.append(QStringLiteral("obserwacja %1").arg(line));
  window.WriteNote(trained, lines.join(u'\n'));
  // Each tab is brought to the front in turn, so that both have been laid out with the long note
  // before the window is measured again.
  window.Tabs()->setCurrentWidget(window.Progress());
  QApplication::processEvents();
  QVERIFY(window.Progress()->SelectedNote()->text().endsWith("obserwacja 30"));
  window.Tabs()->setCurrentWidget(window.Results());
  QApplication::processEvents();
  QVERIFY(window.Results()->Note()->text().endsWith("obserwacja 30"));
  // Only the heights are compared, since many short lines can add nothing but height.
  QCOMPARE(window.minimumSizeHint().height(), minimum.height());
  QCOMPARE(window.sizeHint().height(), hint.height());
}

void TestMainWindow::aChangedNoteIsNotThrownAwayUnasked_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("discard");  // the answer to "Odrzucić zmiany?"
  QTest::addColumn<int>("asked");
  QTest::addColumn<bool>("closed");
  QTest::newRow("unchanged closes at once") << "pierwsza" << false << 0 << true;
  // Spaces at the end do not count as a change, so there is no question.
  QTest::newRow("only spaces added closes at once") << "pierwsza  " << false << 0 << true;
  // The one row in which the dialog must stay open: the question is asked once and the answer is
  // to go on editing.
  QTest::newRow("changed, back to the note") << "pierwsza, druga" << false << 1 << false;
  QTest::newRow("changed, thrown away") << "pierwsza, druga" << true << 1 << true;
}

void TestMainWindow::aChangedNoteIsNotThrownAwayUnasked() {
  QFETCH(QString, typed);
  QFETCH(bool, discard);
  QFETCH(int, asked);
  QFETCH(bool, closed);
  TNoteDialog dialog("Pacjent: Anna Nowak (nr 1) — trening nr 1", "pierwsza");
  int questions = 0;
  // Replaces the message box with a counter, so the test does not stop at a modal question.
  dialog.SetDiscardQuestion([&] {
    ++questions;
    return discard;
  });
  dialog.show();
  dialog.Editor()->setPlainText(typed);
  // Escape is the quickest way to lose a note, and it has to go through the same question.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  QCOMPARE(questions, asked);
  QCOMPARE(!dialog.isVisible(), closed);
  // Holds in all four rows: a dialog left open has this result as well, because it is the value a
  // dialog starts with.
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestMainWindow::accessKeysStayUnique() {
  CWindowFixture f;
  f.journal.AddPatient("Anna Nowak", "");
  TMainWindow window(f.catalog, f.journal);
  QCOMPARE(window.StartButton()->text(), QString("&Rozpocznij trening"));
  // Both tabs' commands, built when first shown.
  window.Progress();
  window.Results()->NoteButton();
  // Every button, check box and menu of the window, by its key and by what it does (its words without the key).
  QStringList texts;
  // Takes in the buttons of both tabs, also the one not in front, since children are found whether
  // visible or not.
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) texts.append(button->text());
  QStringList menus;
  for (const QAction* action : window.menuBar()->actions()) menus.append(action->text());
  QCOMPARE(menus, (QStringList{"&Program", "Po&moc"}));
  texts += menus;
  // Two views of the same pairs: one finds a key shared by different commands, the other a command
  // with different keys. Being sets, they let the same command appear in both tabs under the same
  // key without a complaint.
  QHash<QChar, QSet<QString>> meaningsByKey;
  QHash<QString, QSet<QChar>> keysByMeaning;
  for (const QString& text : texts) {
    // The key is the letter after the ampersand, for example "Po&moc" gives m with the meaning
    // "Pomoc".
    const qsizetype amp = text.indexOf(u'&');
    // Texts without an access key, or with nothing after the ampersand, are left out.
    if (amp < 0 || amp + 1 >= text.size()) continue;
    const QString meaning = QString(text).remove(u'&');
    // In lower case, because Alt with a letter makes no difference between "N" and "n".
    meaningsByKey[text[amp + 1].toLower()].insert(meaning);
    keysByMeaning[meaning].insert(text[amp + 1].toLower());
  }
  QCOMPARE(meaningsByKey.value(u'n'), QSet<QString>{"Nowy pacjent…"});
  QCOMPARE(meaningsByKey.value(u'r'), QSet<QString>{"Rozpocznij trening"});
  // A failure lists all the commands that compete for the key.
  for (auto it = meaningsByKey.constBegin(); it != meaningsByKey.constEnd(); ++it)
    QVERIFY2(it.value().size() == 1,
             qPrintable(QString(it.key()) + ": " + QStringList(it.value().values()).join(" | ")));
  // The same command in both tabs answers to the same key.
  for (auto it = keysByMeaning.constBegin(); it != keysByMeaning.constEnd(); ++it)
    QVERIFY2(it.value().size() == 1, qPrintable(it.key()));
  // Guards the loops above: it fails if the commands of the tabs were not collected at all.
  QVERIFY(keysByMeaning.contains("Zapisz jako PDF…"));
}

void TestMainWindow::quitIsUnderProgram() {
  CWindowFixture f;
  TMainWindow window(f.catalog, f.journal);
  QStringList program, help;
  // Relies on the order of the menu bar, Program first and help second.
  const QList<QAction*> menus = window.menuBar()->actions();
  for (const QAction* action : menus[0]->menu()->actions()) program.append(action->text());
  for (const QAction* action : menus[1]->menu()->actions()) help.append(action->text());
  QVERIFY2(program.contains("Zakończ"), qPrintable(program.join(" | ")));
  QVERIFY(!help.contains("Zakończ"));
  // The shortcut is compared with the platform's standard one, not with a fixed key combination.
  for (const QAction* action : menus[0]->menu()->actions())
    if (action->text() == "Zakończ") QCOMPARE(action->shortcut(), QKeySequence(QKeySequence::Quit));
}

void TestMainWindow::aboutNamesTheVersion() {
  // The version is a string macro joined to its neighbours at compile time; the line break after
  // it makes sure that nothing else follows on the first line.
  QVERIFY(TMainWindow::AboutText().startsWith(QStringLiteral("Talvero " TALVERO_VERSION "\n")));
  // An empty version would still pass the check above, with both sides built from the same macro;
  // asking for a dot rules that out.
  QVERIFY(QStringLiteral(TALVERO_VERSION).contains(u'.'));
}

// Creates the application object the widgets need and runs the slots in the order declared in the
// class.
QTEST_MAIN(TestMainWindow)
#include "host_main_window_test.moc"
