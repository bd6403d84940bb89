// The results view filled from a record, and the formats and snapshot decoding behind it.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "CCsvExport.h"
#include "CPanelSettings.h"
#include "CRecordFormat.h"
#include "CSnapshot.h"
#include "HostTestSupport.h"
#include "TResultsView.h"

using CPairs = QList<CSnapshotPair>;

// Builds training records, hands them to ShowRecord and reads the view back by row label, widget
// or table cell; other cases call the formatting, CSV and decoding functions directly. Snapshot
// text passes through DecodeSnapshot into ordered name and value pairs, which ReadableSettings or
// PanelSettings then turns into captions and readable values. A slot with a _data twin runs once
// per row of that twin, fetching the columns by name. The slots share no state, since each makes
// its own view and record, so they can run in any order.
class TestResultsView : public QObject {
  Q_OBJECT
 private slots:
  void showsEveryFigureOfTheRecord();
  void showsTheSettingsInThePanelsWords();
  void panelSettingsLeaveOutWhatNobodySets_data();
  void panelSettingsLeaveOutWhatNobodySets();
  void titleNamesThePatientWithItsNumber();
  void noteWaitsForTheJournal_data();
  void noteWaitsForTheJournal();
  void recordWithoutAnswersShowsDashes();
  void meanReactionNeedsARightAnswerInTime_data();
  void meanReactionNeedsARightAnswerInTime();
  void saysWhenTheLastTaskWasNotCounted_data();
  void saysWhenTheLastTaskWasNotCounted();
  void mergesSwitchesWithTheirEdits_data();
  void mergesSwitchesWithTheirEdits();
  void decodesSnapshots_data();
  void decodesSnapshots();
  void formatsDurations_data();
  void formatsDurations();
  void copiesTheRecordsTexts();
  void listsTheTasksUnderTheFigures();
  void saysWhenThereAreNoTasks_data();
  void saysWhenThereAreNoTasks();
};

void TestResultsView::showsEveryFigureOfTheRecord() {
  TResultsView view;
  CTrainingRecord record = SampleRecord(3, 2);
  record.usrBreak = true;
  record.material = "Rodzina pani Żanety";
  view.ShowRecord(record, "Orlanta - Czytanie", "Anna Nowak");

  // The labels serve twice: as keys for ValueOf and as the expected row order further down. 8
  // right answers out of 10 give "80,0%", with a decimal comma and one decimal place.
  const QList<std::pair<QString, QString>> expected = {
      {"Materiał", "Rodzina pani Żanety"},
      {"Czas treningu (z przerwami)", "12 min 34 s"},
      {"Czas przerw", "1 min 05 s"},
      {"Poziom od – do", "2 – 4"},
      {"Poprawne / błędne / razem", "8 / 2 / 10"},
      {"Odsetek poprawnych", "80,0%"},
      {"Przekroczony czas reakcji", "1"},
      {"Poprawki", "2"},
      {"Przerwy", "3"},
      {"Wynik", "60,0"},
      {"Najkrótsza reakcja", "1,0 s"},
      {"Średnia reakcja (poprawne odpowiedzi)", "2,5 s"},
      {"Najdłuższa reakcja", "7,0 s"},
      {"Liczony w statystyce", "tak (wykonano co najmniej 3 zadania)"},
      {"Przerwany", "tak"},
  };
  for (const auto& [label, value] : expected) QCOMPARE(view.ValueOf(label), value);
  // In this order on the screen and on paper, the reactions as the CSV lists them.
  QStringList labels, expectedLabels;
  // The value loop above would not notice an extra or moved row. Comparing the whole label list
  // does, so a row added to ResultRows for such a record needs its entry in expected too, at the
  // same position.
  for (const CRecordFormat::CRow& row : CRecordFormat::ResultRows(record)) labels.append(row.label);
  for (const auto& [label, value] : expected) expectedLabels.append(label);
  QCOMPARE(labels, expectedLabels);
}

namespace {

// "Group" rows and "caption=value" rows as the table shows them.
QStringList TableRows(const QTableWidget* table) {
  QStringList rows;
  for (int row = 0; row < table->rowCount(); ++row) {
    // A group heading is recognised by its span over both columns, and column 1 is not read for
    // it. Setting rows have an item in each column; trimming the caption keeps padding around it
    // out of the comparison.
    if (table->columnSpan(row, 0) == 2)
      rows.append("[" + table->item(row, 0)->text() + "]");
    else
      rows.append(table->item(row, 0)->text().trimmed() + "=" + table->item(row, 1)->text());
  }
  return rows;
}

}  // namespace

void TestResultsView::showsTheSettingsInThePanelsWords() {
  CTrainingRecord record = SampleRecord(3, 2);
  record.props = kPanelSnapshot;
  TResultsView view;
  view.ShowRecord(record, "Orlanta - Czytanie", "Anna Nowak");
  // The whole table is compared, so a missing, extra or reordered row fails as well as a wrong
  // value. The tooltip check below uses row 3, counting the first heading as row 0, which is "Czas
  // reakcji"; its tooltip names both the switch and the edit merged into that one row.
  QCOMPARE(TableRows(view.SettingsTable()), (QStringList{"[Ustawienia podstawowe]",
                                                         "Poziom trudności=4",
                                                         "Czas treningu=30 min",
                                                         "Czas reakcji=3 min",
                                                         "Liczba poprawień=2",
                                                         "Informacja=poziom",
                                                         "Tempo zadania=normalne",
                                                         "[Opcje zadania]",
                                                         "fraza pomocnicza=tak",
                                                         "[Progi poziomu trudności]",
                                                         "wyższy=80%",
                                                         "niższy=60%",
                                                         "[Inf. zwrotna o wykonaniu]",
                                                         "wzrokowa=tak",
                                                         "słuchowa=nie",
                                                         "zmiana poziomu=nie",
                                                         "[Urządzenia peryferyjne]",
                                                         "klawiatura=tak",
                                                         "panel=nie",
                                                         "mysz=tak",
                                                         "ekran dotykowy=nie"}));
  // The control names stay at hand for the curious.
  QCOMPARE(view.SettingsTable()->item(3, 0)->toolTip(), QString("OrlantaCkCzasReakcji, OrlantaECzasReakcji"));
}

void TestResultsView::panelSettingsLeaveOutWhatNobodySets_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QStringList>("rows");  // "group: caption=value"
  // The switch wins over the number its edit still holds: 0 beside 3 reads "bez ograniczenia".
  // ReadableSettings gives plain "nie" for the same text, so this wording belongs to
  // PanelSettings.
  QTest::newRow("reaction time switched off")
      << QByteArray("OrlantaCkCzasReakcji=0; OrlantaECzasReakcji=3; OrlantaUDCzasReakcji=3; ")
      << QStringList{"Ustawienia podstawowe: Czas reakcji=bez ograniczenia"};
  // All eight pairs must vanish, which leaves the list of rows empty. The test flattens groups
  // into their settings, so it says nothing about whether a group without settings is still
  // returned.
  QTest::newRow("the hidden material group and the current range are left out")
      << QByteArray(
             "OrlantaCkPoziomMaterial=0; OrlantaEDodatkowy=1; OrlantaEKategorie=1; OrlantaEPoziomAktualny=61-79; "
             "OrlantaEPoziomMaterial=1; OrlantaRBDodatkowy=0; OrlantaRBKategorie=1; OrlantaUDPoziomMaterial=1; ")
      << QStringList{};
  // A control without a place in the panel is kept rather than dropped. Its caption comes from the
  // name: OrlantaCkNoweCos loses "OrlantaCk" and splits at the capital into "Nowe cos", and the 1
  // reads "tak".
  QTest::newRow("a control the panel does not know ends among the others")
      << QByteArray("OrlantaCkMysz=0; OrlantaCkNoweCos=1; ")
      << QStringList{"Urządzenia peryferyjne: mysz=nie", "Inne ustawienia: Nowe cos=tak"};
}

void TestResultsView::panelSettingsLeaveOutWhatNobodySets() {
  QFETCH(QByteArray, text);
  QFETCH(QStringList, rows);
  QStringList shown;
  // Both steps get the same code name: decoding uses it to tell where a new pair starts, and the
  // captions come out without it.
  for (const CPanelGroup& group : PanelSettings(DecodeSnapshot(text, "Orlanta"), "Orlanta"))
    for (const CPanelSetting& setting : group.settings)
      shown.append(group.title + ": " + setting.caption + "=" + setting.value);
  QCOMPARE(shown, rows);
}

void TestResultsView::titleNamesThePatientWithItsNumber() {
  TResultsView view;
  CTrainingRecord record = SampleRecord(3, 2);
  record.note = "lepiej niż wczoraj";
  view.ShowRecord(record, "Orlanta - Czytanie", "Żaneta Łężyńska");
  // The arguments 3 and 2 given to SampleRecord come back here as the patient's "nr 3" and as
  // "trening nr 2".
  QCOMPARE(view.Title()->text(), QString("Pacjent: Żaneta Łężyńska (nr 3) — trening nr 2"));
  QCOMPARE(view.Note()->text(), QString("lepiej niż wczoraj"));
  // The spy records only what is emitted after it is made, so it has to exist before the click.
  QSignalSpy asked(&view, &TResultsView::noteRequested);
  QTest::mouseClick(view.NoteButton(), Qt::LeftButton);
  QCOMPARE(asked.size(), 1);
  // The signal carries the record itself, and its hostValue2 of 2 shows that it is the training on
  // screen. The size is checked first because at(0) on an empty list would stop the program
  // instead of failing the test.
  QCOMPARE(asked.at(0).at(0).value<CTrainingRecord>().hostValue2, 2);
}

void TestResultsView::noteWaitsForTheJournal_data() {
  QTest::addColumn<bool>("waiting");  // still in the recovery file
  QTest::addColumn<QString>("tip");   // a part of the button's tooltip
  QTest::newRow("in the journal") << false << "Co zaobserwowano";
  QTest::newRow("in the recovery file") << true << "czeka w pliku awaryjnym";
}

void TestResultsView::noteWaitsForTheJournal() {
  QFETCH(bool, waiting);
  QFETCH(QString, tip);
  TResultsView view;
  // A waiting result first, so the button has to come back for one in the journal.
  view.ShowRecord(SampleRecord(3, 1), "Orlanta - Czytanie", "Anna Nowak", true);
  // ShowRecord has to set the button's state in both directions. With waiting false, a version
  // that only ever disables the button would leave it off after the first call.
  view.ShowRecord(SampleRecord(3, 2), "Orlanta - Czytanie", "Anna Nowak", waiting);
  QCOMPARE(view.NoteButton()->isEnabled(), !waiting);
  // Only a fragment of the tooltip is required, so the rest of its wording may change; on failure
  // the full tooltip is printed.
  QVERIFY2(view.NoteButton()->toolTip().contains(tip), qPrintable(view.NoteButton()->toolTip()));
}

void TestResultsView::recordWithoutAnswersShowsDashes() {
  // What the module sends for a training broken off before any answer.
  CTrainingRecord record = SampleRecord(1, 1);
  // These values are not measurements: the start level 100 lies above the stop level 0, and the
  // shortest reaction 60 above the longest 0. The view has to recognise that nothing was answered
  // and show dashes, not "100 – 0" or "60,0 s".
  record.levelStart = 100;
  record.levelStop = 0;
  record.correct = record.incorrect = record.total = 0;
  record.score = 0;
  record.minReaction = 60;
  record.maxReaction = 0;
  record.meanReaction = 0;
  record.percent = 0;
  TResultsView view;
  view.ShowRecord(record, "Orlanta - Czytanie", "Anna Nowak");
  for (const char* label : {"Poziom od – do", "Odsetek poprawnych", "Wynik", "Najkrótsza reakcja", "Najdłuższa reakcja",
                            "Średnia reakcja (poprawne odpowiedzi)"})
    QCOMPARE(view.ValueOf(label), QString("—"));
  QCOMPARE(view.ValueOf("Liczony w statystyce"), QString("nie (wykonano mniej niż 3 zadania)"));

  // Answers given, but no block closed: the one level worked on.
  record.levelStop = 3;
  // levelStart is still 100 here. With a total of 2 and a stop level of 3, Levels must give just
  // "3", not "100 – 3".
  record.total = 2;
  QCOMPARE(CRecordFormat::Levels(record), QString("3"));
}

void TestResultsView::meanReactionNeedsARightAnswerInTime_data() {
  QTest::addColumn<int>("correct");
  QTest::addColumn<int>("timeExp");
  QTest::addColumn<float>("mean");
  QTest::addColumn<QString>("shown");
  // The CSV differs from the screen: the number stands without its unit, and a missing mean is an
  // empty cell instead of a dash.
  QTest::addColumn<QByteArray>("cell");  // in the CSV
  // The mean counts when there are more right answers than exceeded times, as with 8 against 1,
  // because then at least one right answer must have come in time.
  QTest::newRow("right answers in time") << 8 << 1 << 2.5f << "2,5 s" << QByteArray("2,5");
  QTest::newRow("no right answer") << 0 << 1 << 0.0f << "—" << QByteArray();
  // With 2 right answers and 2 exceeded times, both right answers may have been the late ones, so
  // no mean can be claimed.
  QTest::newRow("every right answer perhaps late") << 2 << 2 << 0.0f << "—" << QByteArray();
  // A mean of 0.0 is a real result here, since at least 2 of the 3 right answers were in time.
  // Testing the mean against zero would wrongly hide it.
  QTest::newRow("right answers under a second") << 3 << 1 << 0.0f << "0,0 s" << QByteArray("0,0");
}

void TestResultsView::meanReactionNeedsARightAnswerInTime() {
  QFETCH(int, correct);
  QFETCH(int, timeExp);
  QFETCH(float, mean);
  QFETCH(QString, shown);
  QFETCH(QByteArray, cell);
  CTrainingRecord record = SampleRecord(1, 1);
  record.correct = correct;
  // Derived from the total so that right and wrong answers still add up after the count of right
  // ones is replaced.
  record.incorrect = record.total - correct;
  record.timeExp = timeExp;
  record.meanReaction = mean;
  TResultsView view;
  view.ShowRecord(record, "Orlanta - Czytanie", "Anna Nowak");
  QCOMPARE(view.ValueOf("Średnia reakcja (poprawne odpowiedzi)"), shown);
  const QList<QByteArray> fields =
      TrainingsCsv(
          {record}, [](const QString& code) { return code; }, [](qint64) { return QString("Anna Nowak"); })
          .split('\n')
          .at(1)
          .split(';');
  QCOMPARE(fields.at(16), cell);
}

void TestResultsView::saysWhenTheLastTaskWasNotCounted_data() {
  QTest::addColumn<QByteArray>("limit");  // the training time switch and its minutes
  QTest::addColumn<int>("workSeconds");
  QTest::addColumn<bool>("brokenOff");
  QTest::addColumn<bool>("said");
  const QByteArray tenMinutes = "OrlantaCkCzasTreningu=1; OrlantaECzasTreningu=10; ";
  // 669 s in all less 65 s of pauses leaves 604 s of work, past the limit of 600 s, so the row
  // appears.
  QTest::newRow("the time ran out") << tenMinutes << 10 * 60 + 65 + 4 << false << true;
  // The total of 605 s exceeds 600 s, but without the pauses only 540 s were worked. This row
  // fails if the pauses are not subtracted.
  QTest::newRow("the levels ended it first") << tenMinutes << 9 * 60 + 65 << false << false;
  // The same times as in the first row, but a training broken off by the user gets no such
  // message.
  QTest::newRow("broken off after the time") << tenMinutes << 10 * 60 + 65 + 4 << true << false;
  // The edit still holds 10 minutes, yet with its switch at 0 it sets no limit.
  QTest::newRow("no limit") << QByteArray("OrlantaCkCzasTreningu=0; OrlantaECzasTreningu=10; ") << 10 * 60 + 65 + 4
                            << false << false;
  QTest::newRow("no time in the settings") << QByteArray("OrlantaCkMysz=1; ") << 10 * 60 + 65 + 4 << false << false;
}

void TestResultsView::saysWhenTheLastTaskWasNotCounted() {
  QFETCH(QByteArray, limit);
  QFETCH(int, workSeconds);
  QFETCH(bool, brokenOff);
  QFETCH(bool, said);
  CTrainingRecord record = SampleRecord(1, 1);
  record.props = limit;
  // workTime is a fraction of a day, hence the division by 86400; 669 s become about 0.00774.
  record.workTime = workSeconds / 86400.0;  // with the record's 65 s of pauses
  record.usrBreak = brokenOff;
  TResultsView view;
  view.ShowRecord(record, "Orlanta - Czytanie", "Anna Nowak");
  // ValueOf is expected to give an empty string when the record has no "Koniec treningu" row.
  QCOMPARE(view.ValueOf("Koniec treningu"), said ? CRecordFormat::kLastTaskUncounted : QString());
}

void TestResultsView::mergesSwitchesWithTheirEdits_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QStringList>("rows");  // "label=value" per row, in order
  // Three pairs become one row: the edit's number replaces the "tak" of the switch, and the
  // up-down repeating 30 is dropped.
  QTest::newRow("check box on shows the edit's number")
      << QByteArray("OrlantaCkCzasTreningu=1; OrlantaECzasTreningu=30; OrlantaUDCzasTreningu=30; ")
      << QStringList{"Czas treningu=30"};
  QTest::newRow("check box off reads nie")
      << QByteArray("OrlantaCkCzasReakcji=0; OrlantaECzasReakcji=3; OrlantaUDCzasReakcji=3; ")
      << QStringList{"Czas reakcji=nie"};
  // The edits come before their radio buttons here, so the pairing must go by name and not by
  // position. The part switched off hides its level 1, and the chosen one shows its level 2.
  QTest::newRow("radio button with the level of its part")
      << QByteArray("OrlantaEDodatkowy=1; OrlantaEKategorie=2; OrlantaRBDodatkowy=0; OrlantaRBKategorie=1; ")
      << QStringList{"Dodatkowy=nie", "Kategorie=2"};
  // Mysz has no edit and PoziomWyzszy no switch, so nothing is merged between them; the up-down
  // with the same 80 still goes.
  QTest::newRow("switch and edit of other names stay apart")
      << QByteArray("OrlantaCkMysz=1; OrlantaEPoziomWyzszy=80; OrlantaUDPoziomWyzszy=80; ")
      << QStringList{"Mysz=tak", "Poziom wyższy=80"};
  QTest::newRow("names get their Polish letters back")
      << QByteArray("OrlantaCkInformacjaSluchowa=0; OrlantaCkPoziomMaterial=1; OrlantaEPoziomNizszy=60; ")
      << QStringList{"Informacja słuchowa=nie", "Poziom materiał=tak", "Poziom niższy=60"};
  // An up-down is dropped only when it repeats its edit. With 4 and 3 both stay under one label,
  // so labels are not unique in the result.
  QTest::newRow("an up-down differing from its edit stays")
      << QByteArray("OrlantaCkPoziom=1; OrlantaEPoziom=4; OrlantaUDPoziom=3; ") << QStringList{"Poziom=4", "Poziom=3"};
  // The odd value is shown as it came, and the edit keeps its own row, so neither value is lost.
  QTest::newRow("a switch that is not 0 or 1 leaves its edit shown")
      << QByteArray("OrlantaCkPoziom=x; OrlantaEPoziom=4; ") << QStringList{"Poziom=x", "Poziom=4"};
}

void TestResultsView::mergesSwitchesWithTheirEdits() {
  QFETCH(QByteArray, text);
  QFETCH(QStringList, rows);
  QStringList shown;
  for (const CReadableSetting& s : ReadableSettings(DecodeSnapshot(text, "Orlanta"), "Orlanta"))
    shown.append(s.label + "=" + s.value);
  QCOMPARE(shown, rows);
}

void TestResultsView::decodesSnapshots_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("codeName");
  QTest::addColumn<CPairs>("pairs");
  QTest::newRow("empty") << QByteArray() << "" << CPairs{};
  QTest::newRow("two pairs") << QByteArray("A=1; B=x; ") << "" << CPairs{{"A", "1"}, {"B", "x"}};
  // With a code name given, a new pair starts only at a name carrying that prefix. "b=c" lacks it,
  // so the text up to "; OrlantaEPoziom" remains one value.
  QTest::newRow("separator and equals inside a value")
      << QByteArray("OrlantaEOpis=a; b=c; OrlantaEPoziom=2; ") << "Orlanta"
      << CPairs{{"OrlantaEOpis", "a; b=c"}, {"OrlantaEPoziom", "2"}};
  // Nothing marks a name without the code name, so the same kind of text falls into two pairs at
  // "; ".
  QTest::newRow("without the prefix a name-like value splits")
      << QByteArray("EOpis=a; b=c; ") << "" << CPairs{{"EOpis", "a"}, {"b", "c"}};
  // An empty value still makes a pair, so a control left blank differs from one that is absent.
  QTest::newRow("empty value") << QByteArray("EImie=; CkMysz=0; ") << "" << CPairs{{"EImie", ""}, {"CkMysz", "0"}};
  QTest::newRow("no closing separator") << QByteArray("A=1; B=2") << "" << CPairs{{"A", "1"}, {"B", "2"}};
  // The literals are split because a hex escape takes in every hex digit after it: "\xf3d" would
  // be read as one escape, swallowing the d of "Łódź".
  QTest::newRow("Windows-1250 letters") << QByteArray(
                                               "CBSzybkosc=\x9c"
                                               "rednie; LTytul=\xa3\xf3"
                                               "d\x9f; ")
                                        << "" << CPairs{{"CBSzybkosc", "średnie"}, {"LTytul", "Łódź"}};
}

void TestResultsView::decodesSnapshots() {
  QFETCH(QByteArray, text);
  QFETCH(QString, codeName);
  QFETCH(CPairs, pairs);
  QCOMPARE(DecodeSnapshot(text, codeName), pairs);
}

void TestResultsView::formatsDurations_data() {
  QTest::addColumn<qint64>("seconds");
  QTest::addColumn<QString>("text");
  QTest::newRow("zero") << qint64(0) << "0 s";
  // The casts are needed because QtTest checks each value against its column's type, and a plain
  // int does not match qint64.
  QTest::newRow("seconds") << qint64(45) << "45 s";
  QTest::newRow("minutes") << qint64(725) << "12 min 05 s";
  // 3725 is 3600 + 2 * 60 + 5. Units after the leading one are padded to two digits; the leading
  // one is not, and larger units that would be zero are left out.
  QTest::newRow("hours") << qint64(3725) << "1 h 02 min 05 s";
}

void TestResultsView::formatsDurations() {
  QFETCH(qint64, seconds);
  QFETCH(QString, text);
  QCOMPARE(CRecordFormat::Duration(seconds), text);
}

void TestResultsView::copiesTheRecordsTexts() {
  TRN_RESULTS results{};
  // A writable array, because the test changes it after the conversion.
  char props[] = "OrlantaEPoziom=3; ";
  results.Props = props;
  // A null text pointer has to become an empty text in the record.
  results.Script = nullptr;
  results.HostValue1 = 7;
  results.HostValue2 = 9;
  const CTrainingRecord record = CTrainingRecord::FromResults(results, 7, "Orlanta");
  // Changing the source afterwards shows that the record owns its copy; one that merely pointed at
  // the buffer would now begin with 'X'.
  props[0] = 'X';
  QCOMPARE(record.props, QByteArray("OrlantaEPoziom=3; "));
  QVERIFY(record.script.isEmpty());
  QCOMPARE(record.hostValue1, 7);
  QCOMPARE(record.hostValue2, 9);
}

void TestResultsView::listsTheTasksUnderTheFigures() {
  TResultsView view;
  CTrainingRecord record = SampleRecord(3, 2);
  record.tasks = SampleTasks();
  view.ShowRecord(record, "Orlanta - Czytanie", "Anna Nowak");
  // isHidden is used because the view is not shown in this test: isVisible would be false for its
  // children whatever their own state.
  QVERIFY(view.TasksNote()->isHidden());
  const QTableWidget* table = view.TasksTable();
  // The sizes are checked before the cells are read, since item() returns null outside the table.
  QCOMPARE(table->rowCount(), 6);
  QCOMPARE(table->columnCount(), 8);
  // One row per outcome: right at once, right after a correction, wrong after corrections, out of
  // time, skipped, and broken off. Two corrections in row 3 still show only two names, and the
  // skipped task has dashes for its answer and reaction.
  const QList<QStringList> expected = {
      {"1", "jabłko, gruszka, śliwka", "warzywa, [owoce], meble, pojazdy", "owoce", "0", "1,5 s", "", "dobrze"},
      {"2", "jabłko, gruszka, śliwka", "warzywa, [owoce], meble, pojazdy", "warzywa → owoce", "1", "3,0 s", "",
       "dobrze po poprawce"},
      {"3", "jabłko, gruszka, śliwka", "warzywa, [owoce], meble, pojazdy", "warzywa → meble", "2", "4,5 s", "", "źle"},
      {"4", "jabłko, gruszka, śliwka", "warzywa, [owoce], meble, pojazdy", "warzywa", "1", "6,0 s", "tak", "źle"},
      {"5", "jabłko, gruszka, śliwka", "warzywa, [owoce], meble, pojazdy", "—", "0", "—", "", "pominięte"},
      {"6", "jabłko, gruszka, śliwka", "warzywa, [owoce], meble, pojazdy", "pojazdy", "0", "9,0 s", "",
       "nie liczone: trening przerwany"}};
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 8; ++column)
      QCOMPARE(table->item(row, column)->text(), expected[row][column]);
  // On screen the right name is bold and the first wrong answer struck through.
  const auto* names = qobject_cast<QLabel*>(table->cellWidget(1, 2));
  QVERIFY(names);
  QCOMPARE(names->text(), QString("warzywa, <b>[owoce]</b>, meble, pojazdy"));
  const auto* corrected = qobject_cast<QLabel*>(table->cellWidget(1, 3));
  QCOMPARE(corrected->text(), QString("<s>warzywa</s> → owoce"));
  QCOMPARE(qobject_cast<QLabel*>(table->cellWidget(0, 3))->text(), QString("owoce"));  // right at once: nothing struck
  // A wrong answer without a correction is struck through entirely, even in a task that is not
  // counted.
  QCOMPARE(qobject_cast<QLabel*>(table->cellWidget(5, 3))->text(), QString("<s>pojazdy</s>"));
  // The next training shown replaces the rows.
  view.ShowRecord(SampleRecord(3, 3), "Orlanta - Czytanie", "Anna Nowak");
  // This record has no tasks, so a row count of 0 shows that the six earlier rows were cleared.
  QCOMPARE(view.TasksTable()->rowCount(), 0);
}

void TestResultsView::saysWhenThereAreNoTasks_data() {
  QTest::addColumn<bool>("kept");
  QTest::addColumn<QString>("said");
  QTest::newRow("an older training") << false << "brak szczegółów zadań";
  QTest::newRow("broken off before the first task") << true << "żadne zadanie nie zostało pokazane";
}

void TestResultsView::saysWhenThereAreNoTasks() {
  QFETCH(bool, kept);
  QFETCH(QString, said);
  TResultsView view;
  CTrainingRecord record = SampleRecord(3, 2);
  // Assigning an empty list is a different state from leaving tasks as SampleRecord makes it: the
  // first means that details were kept but no task was shown, the second that there are no
  // details. Code that only asks whether there are rows would mix up the two messages.
  if (kept) record.tasks = QList<CTrainingTask>{};
  view.ShowRecord(record, "Orlanta - Czytanie", "Anna Nowak");
  QCOMPARE(view.TasksNote()->text(), said);
  QVERIFY(!view.TasksNote()->isHidden());
  // The note takes the place of the table, so exactly one of the two is hidden, the reverse of the
  // case with tasks.
  QVERIFY(view.TasksTable()->isHidden());
}

// Creates the QApplication that widgets need before running the slots. The .moc include below is
// required because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestResultsView)
#include "host_results_view_test.moc"
