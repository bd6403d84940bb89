// The progress table at the width the main window gives it: every column wide enough for its cells and header.
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>

#include "CCsvExport.h"
#include "CRecoveryFile.h"
#include "CSqliteJournal.h"
#include "CWorkerJournal.h"
#include "HostTestSupport.h"
#include "TNoteView.h"
#include "TProgressChart.h"
#include "TProgressView.h"
#include "TTaskAnalysisView.h"

// Feeds the progress view made-up training records and checks what it shows and hands out: table,
// chart, messages, notes, CSV files and the task analysis. Most tests pass a patient and a list to
// ShowTrainings and read the widgets straight away; those that depend on layout also show the view
// and process events. Exports and tasks read apart end later with a signal, so these tests set up
// a QSignalSpy and wait on it. Where a journal is used, it is filled first, may then be handed to
// a worker journal that takes it over, and outlives the view reading from it.
class TestProgressView : public QObject {
  Q_OBJECT
 private slots:
  void columnsShowTheirTextWhole();
  void chartGetsTheLargerShare();
  void chartDatesTellSameDayTrainingsApart();
  void chartDatesNeverOverlap_data();
  void chartDatesNeverOverlap();
  void showsOneMessageAtATime();
  void showsTheNoteOfTheChosenTraining();
  void keepsTheChosenTrainingWhenReadAgain_data();
  void keepsTheChosenTrainingWhenReadAgain();
  void saysWhetherATrainingCounted_data();
  void saysWhetherATrainingCounted();
  void namesTheMaterialOfEachTraining_data();
  void namesTheMaterialOfEachTraining();
  void exportsTheCsvAndSaysWhere();
  void exportsFromTheJournalWithTheRecordWaitingInTheOutbox_data();
  void exportsFromTheJournalWithTheRecordWaitingInTheOutbox();
  void analysesTheTasksOfTheChosenDays();
  void analysesTheTasksReadAfterTheTable_data();
  void analysesTheTasksReadAfterTheTable();
};

void TestProgressView::columnsShowTheirTextWhole() {
  CTrainingRecord brokenOff = SampleRecord(1, 2);
  brokenOff.usrBreak = true;
  // Zero percent gives the column that tells whether a training counted another wording to fit.
  CTrainingRecord tooShort = SampleRecord(1, 3);
  tooShort.percent = 0;
  // Wider figures in a later row: the columns are sized from every row's text, not the first row's.
  CTrainingRecord wide = SampleRecord(1, 1004);
  wide.levelStart = 10;
  wide.levelStop = 12;
  wide.correct = 48;
  wide.incorrect = 52;
  wide.total = 100;
  // The minus sign and the second digit before the point make this the longest score.
  wide.score = -98.7f;
  TProgressView view([](const QString& code) { return code + " - Czytanie"; });
  view.resize(760, 600);  // the tab beside the left column of a 1180-pixel main window
  view.ShowTrainings(CPatient{1, "Anna Wiśniewska", "", false}, {SampleRecord(1, 1), brokenOff, tooShort, wide});
  view.show();
  // Layout happens while events are handled; sizes read before this would not be the ones the user
  // sees.
  QApplication::processEvents();

  QTableView* table = view.Table();
  QHeaderView* header = table->horizontalHeader();
  // An item's text is elided when it is wider than its cell less the delegate's margin on both sides.
  const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
  // One exercise only: its name stands above the chart instead of in every row.
  QVERIFY(table->isColumnHidden(2));
  // The naming function turns the code "Orlanta" into "Orlanta - Czytanie", and the message must
  // show the result, not the code.
  QVERIFY(view.Message()->text().endsWith("(Orlanta - Czytanie)"));
  for (int column = 0; column < table->model()->columnCount(); ++column) {
    // A hidden section has size 0 and would fail both width checks.
    if (table->isColumnHidden(column)) continue;
    // The size hint covers the header's own text, which may be wider than any cell below it.
    QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column), qPrintable(QString::number(column)));
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      const QString text = Cell(table, row, column);
      // With a focus margin of 2 pixels the allowance is 2 * (2 + 1) = 6, so a text 90 pixels wide
      // needs a section of at least 96.
      QVERIFY2(table->fontMetrics().horizontalAdvance(text) + margins <= header->sectionSize(column), qPrintable(text));
    }
  }
  // The other half of the rule: columns wide enough for their text must still fit side by side
  // without scrolling.
  QVERIFY(header->length() <= table->viewport()->width());
  QVERIFY(!table->horizontalScrollBar()->isVisible());
}

// The chart is what shows progress at a glance; a few rows of table need little room.
void TestProgressView::chartGetsTheLargerShare() {
  TProgressView view([](const QString& code) { return code; });
  view.resize(760, 600);
  view.ShowTrainings(CPatient{1, "Anna Wiśniewska", "", false}, {SampleRecord(1, 1), SampleRecord(1, 2)});
  view.show();
  QApplication::processEvents();
  // Heights mean something only after the layout above; on failure the message gives both.
  QVERIFY2(view.Chart()->height() > view.Table()->height(),
           qPrintable(QStringLiteral("chart %1, table %2").arg(view.Chart()->height()).arg(view.Table()->height())));
}

void TestProgressView::chartDatesTellSameDayTrainingsApart() {
  const CTrainingRecord monday = SampleRecord(1, 1);  // 23.12. 12:00
  CTrainingRecord mondayEvening = SampleRecord(1, 1);
  // Start times count in days, so 0.25 adds six hours: 12:00 becomes 18:00 on the same date.
  mondayEvening.startTime += 0.25;                     // 23.12. 18:00
  const CTrainingRecord tuesday = SampleRecord(1, 2);  // 24.12. 12:00
  QCOMPARE(TProgressChart::DateLabels({}), QStringList{});
  // One training a day: the date alone is enough.
  QCOMPARE(TProgressChart::DateLabels({monday, tuesday}), (QStringList{"23.12.2025", "24.12.2025"}));
  // The time is added only on a day with more than one training; 24.12. keeps its bare date beside
  // the two longer labels.
  QCOMPARE(TProgressChart::DateLabels({monday, mondayEvening, tuesday}),
           (QStringList{"23.12.2025 12:00", "23.12.2025 18:00", "24.12.2025"}));
}

void TestProgressView::chartDatesNeverOverlap_data() {
  QTest::addColumn<double>("labelWidth");
  QTest::addColumn<double>("slotWidth");
  // How many slots lie from one label to the next, at least 1.
  QTest::addColumn<int>("every");
  QTest::newRow("wide slots: every training") << 80.0 << 100.0 << 1;
  // 80 / 40 = 2: every second training gets a date.
  QTest::newRow("a label over two slots") << 80.0 << 40.0 << 2;
  // 80 / 0.4 = 200, so a thousand trainings would leave five dates.
  QTest::newRow("a thousand trainings in 400 pixels") << 80.0 << 0.4 << 200;
  // Dividing by a slot of width 0 gives no number that fits an int, so the largest int is
  // expected.
  QTest::newRow("no room at all") << 80.0 << 0.0 << std::numeric_limits<int>::max();
}

void TestProgressView::chartDatesNeverOverlap() {
  QFETCH(double, labelWidth);
  QFETCH(double, slotWidth);
  QFETCH(int, every);
  QCOMPARE(TProgressChart::DateLabelEvery(labelWidth, slotWidth), every);
}

void TestProgressView::showsOneMessageAtATime() {
  TProgressView view([](const QString& code) { return code; });
  view.resize(760, 600);
  view.show();
  QApplication::processEvents();
  // Before the first ShowTrainings the view has no patient; this text must differ from the one for
  // a patient without trainings.
  QCOMPARE(view.Message()->text(), QString("Wybierz pacjenta, aby zobaczyć jego postępy."));
  QVERIFY(!view.Chart()->isVisible());
  QVERIFY(!view.Table()->isVisible());

  const CPatient zaneta{3, "Żaneta Łężyńska", "", false};
  // An empty list with a patient: the message names him and says how to begin, and the chart stays
  // hidden.
  view.ShowTrainings(zaneta, {});
  QApplication::processEvents();
  QCOMPARE(view.Message()->text(), QString("Pacjent: Żaneta Łężyńska (nr 3) — nie ma jeszcze żadnego treningu. "
                                           "Pierwszy zacznie przycisk „Rozpocznij trening”."));
  QVERIFY(!view.Chart()->isVisible());

  CTrainingRecord other = SampleRecord(3, 2);
  // A second exercise code is what brings the exercise column back.
  other.module = "Inne";
  view.ShowTrainings(zaneta, {SampleRecord(3, 1), other});
  QApplication::processEvents();
  // With two exercises the message ends at the count; a name in brackets would fit only one of
  // them.
  QCOMPARE(view.Message()->text(), QString("Pacjent: Żaneta Łężyńska (nr 3) — treningów: 2"));
  QVERIFY(view.Chart()->isVisible());
  // Two exercises: each row names its own.
  QVERIFY(!view.Table()->isColumnHidden(2));
  QCOMPARE(Cell(view.Table(), 1, 2), QString("Inne"));
}

void TestProgressView::namesTheMaterialOfEachTraining_data() {
  QTest::addColumn<QStringList>("materials");  // per training; empty: a record that names none
  QTest::addColumn<QStringList>("shown");      // the material column's cells; empty: the column is hidden
  QTest::newRow("records of older releases") << QStringList{"", ""} << QStringList{};
  QTest::newRow("own material") << QStringList{"Rodzina pani Żanety", "Rodzina pani Żanety"}
                                << QStringList{"Rodzina pani Żanety", "Rodzina pani Żanety"};
  QTest::newRow("after an older record") << QStringList{"", "Materiał programu"}
                                         << QStringList{"—", "Materiał programu"};
}

void TestProgressView::namesTheMaterialOfEachTraining() {
  QFETCH(QStringList, materials);
  QFETCH(QStringList, shown);
  QList<CTrainingRecord> trainings;
  for (int i = 0; i < materials.size(); ++i) {
    // Numbers from 1 up give each record its own day, in the order of the rows.
    trainings << SampleRecord(3, i + 1);
    trainings.last().material = materials[i];
  }
  TProgressView view([](const QString& code) { return code; });
  view.ShowTrainings(CPatient{3, "Żaneta Łężyńska", "", false}, trainings);
  QTableView* table = view.Table();
  const int column = 9;
  // Ties the fixed number 9 to its header, so that a moved column fails here and not in the cells.
  QCOMPARE(table->model()->headerData(column, Qt::Horizontal).toString(), QString("Materiał"));
  // Hidden exactly when no record names a material; the loop below then has no rows to compare.
  QCOMPARE(table->isColumnHidden(column), shown.isEmpty());
  for (int row = 0; row < shown.size(); ++row) QCOMPARE(Cell(table, row, column), shown[row]);
}

void TestProgressView::showsTheNoteOfTheChosenTraining() {
  CTrainingRecord first = SampleRecord(3, 1);
  // The ids serve the last check, which tells by them which record the signal carried.
  first.id = 1;
  first.note = "pierwsza linia\ndruga linia";
  CTrainingRecord second = SampleRecord(3, 2);
  second.id = 2;
  TProgressView view([](const QString& code) { return code; });
  view.ShowTrainings(CPatient{3, "Żaneta Łężyńska", "", false}, {first, second});
  // The newest training is chosen; it has no note.
  QCOMPARE(view.SelectedNote()->text(), QString("Notatka do treningu nr 2: brak"));
  view.Table()->selectRow(0);
  // The cell holds the first line and an ellipsis for the rest; the field below the table shows
  // the whole note.
  QCOMPARE(Cell(view.Table(), 0, 10), QString("pierwsza linia…"));
  QCOMPARE(view.SelectedNote()->text(), QString("Notatka do treningu nr 1: pierwsza linia\ndruga linia"));
  QCOMPARE(view.SelectedNote()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  // The note is not edited in place: the button asks for that through noteRequested.
  QVERIFY(view.SelectedNote()->isReadOnly());
  // A click lands on a button only once the view is laid out.
  view.resize(760, 600);
  view.show();
  QSignalSpy asked(&view, &TProgressView::noteRequested);
  QTest::mouseClick(view.NoteButton(), Qt::LeftButton);
  QCOMPARE(asked.size(), 1);
  // The signal carries the record of the selected row, id 1, not the newest training chosen at the
  // start.
  QCOMPARE(asked.at(0).at(0).value<CTrainingRecord>().id, 1);
}

void TestProgressView::keepsTheChosenTrainingWhenReadAgain_data() {
  QTest::addColumn<qint64>("nextPatient");
  QTest::addColumn<int>("trainingsAfter");
  QTest::addColumn<int>("chosenAfter");  // the row
  QTest::addColumn<bool>("waiting");     // still in the recovery file: no row number
  QTest::newRow("a note saved") << qint64(3) << 3 << 0 << false;
  // All ids are 0 here, so the id alone cannot tell which training was chosen.
  QTest::newRow("a note saved to a waiting one") << qint64(3) << 3 << 0 << true;
  // A fourth record makes the newest training, row 3, the chosen one in place of the kept row 0.
  QTest::newRow("a new training") << qint64(3) << 4 << 3 << false;
  // For another patient the old choice means nothing, so the newest of three, row 2, is chosen.
  QTest::newRow("another patient") << qint64(4) << 3 << 2 << false;
}

void TestProgressView::keepsTheChosenTrainingWhenReadAgain() {
  QFETCH(qint64, nextPatient);
  QFETCH(int, trainingsAfter);
  QFETCH(int, chosenAfter);
  QFETCH(bool, waiting);
  QList<CTrainingRecord> trainings;
  for (int number = 1; number <= 4; ++number) {
    trainings.append(SampleRecord(3, number));
    trainings.last().id = waiting ? 0 : number;
  }
  TProgressView view([](const QString& code) { return code; });
  // Only three of the four are shown at first; the fourth is kept for the row that adds a
  // training.
  view.ShowTrainings(CPatient{3, "Żaneta Łężyńska", "", false}, trainings.mid(0, 3));
  view.Table()->selectRow(0);
  // The chosen record changes between the two readings, so finding it again must not depend on its
  // note.
  trainings[0].note = "zapisana notatka";
  view.ShowTrainings(CPatient{nextPatient, "Żaneta Łężyńska", "", false}, trainings.mid(0, trainingsAfter));
  QCOMPARE(view.Table()->currentIndex().row(), chosenAfter);
  // The text must hold the new note, not the one read before. It says 1 even where the ids are 0,
  // so the number does not come from the id.
  if (chosenAfter == 0) QCOMPARE(view.SelectedNote()->text(), QString("Notatka do treningu nr 1: zapisana notatka"));
}

void TestProgressView::saysWhetherATrainingCounted_data() {
  QTest::addColumn<bool>("brokenOff");
  QTest::addColumn<double>("percent");  // 99 and more: three tasks or more were done
  QTest::addColumn<QString>("shown");
  // Breaking off and counting are independent, hence four rows: the first puts "przerwany" in
  // front, the second chooses the rest.
  QTest::newRow("finished, counted") << false << 99.0 << "w statystyce";
  QTest::newRow("finished early, not counted") << false << 0.0 << "poza statystyką";
  QTest::newRow("broken off after three tasks") << true << 99.0 << "przerwany, w statystyce";
  QTest::newRow("broken off before three tasks") << true << 0.0 << "przerwany, poza statystyką";
}

void TestProgressView::saysWhetherATrainingCounted() {
  QFETCH(bool, brokenOff);
  QFETCH(double, percent);
  QFETCH(QString, shown);
  CTrainingRecord training = SampleRecord(3, 1);
  training.usrBreak = brokenOff;
  training.percent = percent;
  TProgressView view([](const QString& code) { return code; });
  view.ShowTrainings(CPatient{3, "Żaneta Łężyńska", "", false}, {training});
  // Column 8 joins both: broken off with 99 percent reads "przerwany, w statystyce".
  QCOMPARE(Cell(view.Table(), 0, 8), shown);
}

void TestProgressView::exportsTheCsvAndSaysWhere() {
  QTemporaryDir dir;
  TProgressView view([](const QString& code) { return code; });
  view.ShowTrainings(CPatient{3, "Żaneta Łężyńska", "", false}, {SampleRecord(3, 1)});
  // Both spies exist before the export starts, so nothing it emits is missed.
  QSignalSpy said(&view, &TProgressView::statusMessage);
  QSignalSpy finished(&view, &TProgressView::exportFinished);
  const QString path = dir.filePath("tabela.csv");
  // True means only that the export has begun; its outcome comes with exportFinished.
  QVERIFY(view.ExportCsvTo(path));
  QVERIFY(!view.ExportButton()->isEnabled());  // until this one has ended
  QVERIFY(finished.wait());
  QCOMPARE(finished.at(0).at(0).toBool(), true);
  QVERIFY(view.ExportButton()->isEnabled());
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), view.Csv());
  // Lines end in CRLF, fields are parted by semicolons, and a row begins with the patient's number
  // and name.
  QVERIFY(view.Csv().contains("\r\n3;Żaneta Łężyńska;2025-12-23 12:00:00;Orlanta;"));
  // A finished export says one thing, and that names the file.
  QCOMPARE(said.size(), 1);
  QVERIFY(said.at(0).at(0).toString().contains(path));
  // A folder that does not exist still lets the export begin; the failure shows only in the signal
  // and the status message.
  QVERIFY(view.ExportCsvTo(dir.filePath("brak/folderu/tabela.csv")));
  QVERIFY(finished.wait());
  // The spies go on collecting, so the second export is at index 1.
  QCOMPARE(finished.at(1).at(0).toBool(), false);
  QVERIFY(said.at(1).at(0).toString().startsWith("Nie udało się"));
}

// As the window runs it: read from the journal on its own thread, the record still waiting in the outbox among the
// stored ones, the file the same as the whole list makes.
void TestProgressView::exportsFromTheJournalWithTheRecordWaitingInTheOutbox_data() {
  QTest::addColumn<bool>("tasks");
  QTest::newRow("trainings") << false;
  QTest::newRow("tasks") << true;
}

void TestProgressView::exportsFromTheJournalWithTheRecordWaitingInTheOutbox() {
  QFETCH(bool, tasks);
  QTemporaryDir dir;
  // Held by a pointer because the worker journal below takes ownership.
  auto opened = std::make_unique<CSqliteJournal>(dir.filePath("talvero.sqlite"));
  QVERIFY(opened->Open());
  // The records carry patient number 1, so the patient is added to the empty database before they
  // are stored.
  QVERIFY(opened->AddPatient("Żaneta Łężyńska", ""));
  CTrainingRecord first = SampleRecord(1, 1), third = SampleRecord(1, 3);
  first.tasks = SampleTasks();
  third.tasks = SampleTasks();
  QCOMPARE(opened->Store(first), CJournal::CStoreOutcome::Stored);
  QCOMPARE(opened->Store(third), CJournal::CStoreOutcome::Stored);
  CTrainingRecord waiting = SampleRecord(1, 2);  // between them, not yet in the database
  // Written straight to the recovery file, past Store, and before the move below, after which
  // opened is null.
  QVERIFY(CRecoveryFile::Append(opened->RecoveryPath(), waiting));
  CWorkerJournal journal(std::move(opened));
  const CPatient patient{1, "Żaneta Łężyńska", "", false};
  const QList<CTrainingRecord> trainings = journal.Trainings(1);
  // Two stored and one waiting: the journal merges them into one list.
  QCOMPARE(trainings.size(), 3);
  TProgressView view([](const QString& code) { return code + " - Czytanie"; });
  // The exports read from this journal, which is declared before the view and so destroyed after
  // it.
  view.ReadExportsFrom(&journal);
  view.ShowTrainings(patient, trainings);
  QSignalSpy finished(&view, &TProgressView::exportFinished);
  const QString path = dir.filePath("eksport.csv");
  // The flag chooses one line per task instead of one per training.
  QVERIFY(view.ExportCsvTo(path, tasks));
  QVERIFY(finished.wait());
  QCOMPARE(finished.at(0).at(0).toBool(), true);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The same naming as the view's, or the bytes could not match.
  const auto module = [](const QString& code) { return code + " - Czytanie"; };
  const auto name = [](qint64) { return QStringLiteral("Żaneta Łężyńska"); };
  // The expected file is made from the whole list in memory, so reading from the journal must
  // change neither order nor content.
  QCOMPARE(bytes, tasks ? TasksCsv(trainings, module, name) : TrainingsCsv(trainings, module, name));
  QVERIFY(bytes.contains(";2025-12-24 12:00:00;Orlanta - Czytanie;"));  // the waiting one
}

void TestProgressView::analysesTheTasksOfTheChosenDays() {
  TProgressView view([](const QString& code) { return code; });
  // The middle training keeps no tasks, as older records do.
  QList<CTrainingRecord> trainings = {SampleRecord(1, 1), SampleRecord(1, 2), SampleRecord(1, 3)};
  trainings[0].tasks = SampleTasks();  // 23 December 2025
  trainings[2].tasks = SampleTasks();  // 25 December 2025
  view.ShowTrainings(CPatient{1, "Anna Nowak", QString(), false}, trainings);
  TTaskAnalysisView* analysis = view.TaskAnalysis();
  // The range starts out spanning the first to the last training shown.
  QCOMPARE(analysis->From()->date(), QDate(2025, 12, 23));
  QCOMPARE(analysis->To()->date(), QDate(2025, 12, 25));
  QCOMPARE(analysis->Table()->rowCount(), 1);
  QCOMPARE(analysis->Table()->item(0, 0)->text(), QString("owoce"));
  // Each training with tasks adds 4 to this row, and two of them are in range: 8.
  QCOMPARE(analysis->Table()->item(0, 1)->text(), QString("8"));
  QVERIFY2(analysis->Summary()->text().contains("owoce → warzywa 6 razy"), qPrintable(analysis->Summary()->text()));
  // A training without tasks is left out of the figures but still counted, so the user knows what
  // they rest on.
  QVERIFY(analysis->Summary()->text().contains("Bez szczegółów zadań (starsze): 1 z 3 treningów"));
  // Only the last day: one training's tasks.
  analysis->From()->setDate(QDate(2025, 12, 25));
  // Changing the date works the table out again at once, without waiting for events.
  QCOMPARE(analysis->Table()->item(0, 1)->text(), QString("4"));
  QVERIFY(analysis->Summary()->text().contains("owoce → warzywa 3 razy"));
  // Only the middle day: a training kept without its tasks.
  analysis->SetRange(QDate(2025, 12, 24), QDate(2025, 12, 24));
  // Different from a range with no trainings: there is one, but it has nothing to analyse.
  QCOMPARE(analysis->Summary()->text(), QString("Treningi z tych dni nie mają szczegółów zadań."));
  // isHidden rather than isVisible: the view itself is not shown, so isVisible would be false in
  // any case.
  QVERIFY(analysis->Table()->isHidden());
}

void TestProgressView::analysesTheTasksReadAfterTheTable_data() {
  QTest::addColumn<bool>("onItsThread");
  QTest::newRow("journal") << false;
  QTest::newRow("journal on its own thread") << true;
}

// The table comes from the trainings read without their tasks; the analysis and a training's details fill in when
// the tasks, read apart, come.
void TestProgressView::analysesTheTasksReadAfterTheTable() {
  QFETCH(bool, onItsThread);
  QTemporaryDir dir;
  auto opened = std::make_unique<CSqliteJournal>(dir.filePath("talvero.sqlite"));
  QVERIFY(opened->Open());
  QVERIFY(opened->AddPatient("Anna Nowak", ""));
  QList<CTrainingRecord> stored = {SampleRecord(1, 1), SampleRecord(1, 2), SampleRecord(1, 3)};
  stored[0].tasks = SampleTasks();  // 23 December 2025
  stored[2].tasks = SampleTasks();  // 25 December 2025; the middle one kept none
  for (const CTrainingRecord& record : stored) QCOMPARE(opened->Store(record), CJournal::CStoreOutcome::Stored);
  // Held by the base type, so that both rows run the same checks through the same interface.
  std::unique_ptr<CJournal> journal;
  if (onItsThread)
    journal = std::make_unique<CWorkerJournal>(std::move(opened));
  else
    journal = std::move(opened);
  const QList<CTrainingRecord> figures = journal->TrainingsWithoutTasks(1);
  QCOMPARE(figures.size(), 3);
  QVERIFY(figures[0].tasks && figures[0].tasks->isEmpty());  // kept, not read
  // Not set at all, unlike the empty list above: this tells a training without tasks from one
  // whose tasks are still to be read.
  QVERIFY(!figures[1].tasks);
  TProgressView view([](const QString& code) { return code; });
  // Named before the trainings are shown, as that call starts the reading of their tasks.
  view.ReadTasksFrom(journal.get());
  view.ShowTrainingsReadBy(CPatient{1, "Anna Nowak", QString(), false},
                           [&journal] { return journal->TrainingsWithoutTasks(1); });
  QSignalSpy shown(&view, &TProgressView::tasksShown);
  QSignalSpy chosen(&view, &TProgressView::trainingChosen);
  TTaskAnalysisView* analysis = view.TaskAnalysis();
  // The rows are there at once; only what depends on the tasks has to wait.
  QCOMPARE(view.Table()->model()->rowCount(), 3);
  QVERIFY(view.ReadingTasks());
  // A placeholder, so that figures not yet read do not pass for an empty analysis.
  QCOMPARE(analysis->Summary()->text(), QString("…"));
  QVERIFY(!view.PdfButton()->isEnabled());  // the report prints the analysis
  // The first training's details asked for meanwhile come with its tasks.
  view.Table()->selectRow(0);
  // The signal is emitted directly, standing in for a double click on the first row.
  view.Table()->doubleClicked(view.Table()->model()->index(0, 0));
  // The request is held back, because the details would lack their tasks.
  QCOMPARE(chosen.size(), 0);
  QVERIFY(shown.wait());
  QVERIFY(!view.ReadingTasks());
  // The request held back is answered once, without a second double click.
  QCOMPARE(chosen.size(), 1);
  const auto details = chosen.at(0).at(0).value<CTrainingRecord>();
  QCOMPARE(details.hostValue2, 1);
  QVERIFY(details.tasks);
  // The details now carry the full task list, not the empty one the table was read with.
  QCOMPARE(details.tasks->size(), SampleTasks().size());
  QCOMPARE(analysis->From()->date(), QDate(2025, 12, 23));
  QCOMPARE(analysis->To()->date(), QDate(2025, 12, 25));
  QCOMPARE(analysis->Table()->rowCount(), 1);
  QCOMPARE(analysis->Table()->item(0, 0)->text(), QString("owoce"));
  // The same 8 as when the trainings came with their tasks: reading them apart must not change the
  // analysis.
  QCOMPARE(analysis->Table()->item(0, 1)->text(), QString("8"));
  QVERIFY2(analysis->Summary()->text().contains("owoce → warzywa 6 razy"), qPrintable(analysis->Summary()->text()));
  QVERIFY(analysis->Summary()->text().contains("Bez szczegółów zadań (starsze): 1 z 3 treningów"));
  QVERIFY(view.PdfButton()->isEnabled());
  // The view's own task CSV must equal one made from a full read, which proves the late tasks
  // reached its records.
  QCOMPARE(view.Csv(true), TasksCsv(
                                journal->Trainings(1), [](const QString& code) { return code; },
                                [](qint64) { return QStringLiteral("Anna Nowak"); }));
}

QTEST_MAIN(TestProgressView)
#include "host_progress_view_test.moc"
