// The results view filled from a record, and the formats and snapshot decoding behind it.
#include <QTableWidget>

#include "CRecordFormat.h"
#include "CSnapshot.h"
#include "HostTestSupport.h"
#include "TResultsView.h"

using CPairs = QList<CSnapshotPair>;

class TestResultsView : public QObject {
  Q_OBJECT
 private slots:
  void showsEveryFigureOfTheRecord();
  void showsTheSettingsSnapshotReadably();
  void recordWithoutAnswersShowsDashes();
  void mergesSwitchesWithTheirEdits_data();
  void mergesSwitchesWithTheirEdits();
  void decodesSnapshots_data();
  void decodesSnapshots();
  void formatsDurations_data();
  void formatsDurations();
  void copiesTheRecordsTexts();
};

void TestResultsView::showsEveryFigureOfTheRecord() {
  TResultsView view;
  CTrainingRecord record = SampleRecord(3, 2);
  record.usrBreak = true;
  view.ShowRecord(record, "Orlanta - Czytanie", "Anna Nowak");

  const QList<std::pair<QString, QString>> expected = {
      {"Rozpoczęty", "24.12.2025 12:00:00"},
      {"Czas pracy", "12 min 34 s"},
      {"Czas przerw", "1 min 05 s"},
      {"Poziom od – do", "2 – 4"},
      {"Poprawne / błędne / razem", "8 / 2 / 10"},
      {"Odsetek poprawnych", "80,0%"},
      {"Przekroczony czas reakcji", "1"},
      {"Poprawki", "2"},
      {"Przerwy", "3"},
      {"Wynik (100 najlepszy)", "60,0"},
      {"Najkrótsza reakcja", "1,0 s"},
      {"Najdłuższa reakcja", "7,0 s"},
      {"Średnia reakcja", "2,5 s"},
      {"Trening zaliczony", "tak"},
      {"Przerwany", "tak (przerwany klawiszem Esc)"},
  };
  for (const auto& [label, value] : expected) QCOMPARE(view.ValueOf(label), value);
  QCOMPARE(CRecordFormat::ResultRows(record).size(), expected.size());
}

void TestResultsView::showsTheSettingsSnapshotReadably() {
  TResultsView view;
  view.ShowRecord(SampleRecord(3, 2), "Orlanta - Czytanie", "Anna Nowak");
  const QTableWidget* table = view.SettingsTable();
  // The up-down repeats its edit's number and is left out.
  QCOMPARE(table->rowCount(), 3);
  const QList<QStringList> rows = {{"Szybkość", "średnie"}, {"Mysz", "tak"}, {"Poziom", "3"}};
  for (int row = 0; row < rows.size(); ++row) {
    QCOMPARE(table->item(row, 0)->text(), rows[row][0]);
    QCOMPARE(table->item(row, 1)->text(), rows[row][1]);
  }
  QCOMPARE(table->item(1, 0)->toolTip(), QString("OrlantaCkMysz"));
}

void TestResultsView::recordWithoutAnswersShowsDashes() {
  // What the module sends for a training broken off before any answer.
  CTrainingRecord record = SampleRecord(1, 1);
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
  for (const char* label : {"Poziom od – do", "Odsetek poprawnych", "Wynik (100 najlepszy)", "Najkrótsza reakcja",
                            "Najdłuższa reakcja", "Średnia reakcja"})
    QCOMPARE(view.ValueOf(label), QString("—"));
  QCOMPARE(view.ValueOf("Trening zaliczony"), QString("nie (za mało zadań)"));

  // Answers given, but no block closed: the one level worked on.
  record.levelStop = 3;
  record.total = 2;
  QCOMPARE(CRecordFormat::Levels(record), QString("3"));
}

void TestResultsView::mergesSwitchesWithTheirEdits_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QStringList>("rows");  // "label=value" per row, in order
  QTest::newRow("check box on shows the edit's number")
      << QByteArray("OrlantaCkCzasTreningu=1; OrlantaECzasTreningu=30; OrlantaUDCzasTreningu=30; ")
      << QStringList{"Czas treningu=30"};
  QTest::newRow("check box off reads nie")
      << QByteArray("OrlantaCkCzasReakcji=0; OrlantaECzasReakcji=3; OrlantaUDCzasReakcji=3; ")
      << QStringList{"Czas reakcji=nie"};
  QTest::newRow("radio button with the level of its part")
      << QByteArray("OrlantaEDodatkowy=1; OrlantaEKategorie=2; OrlantaRBDodatkowy=0; OrlantaRBKategorie=1; ")
      << QStringList{"Dodatkowy=nie", "Kategorie=2"};
  QTest::newRow("switch and edit of other names stay apart")
      << QByteArray("OrlantaCkMysz=1; OrlantaEPoziomWyzszy=80; OrlantaUDPoziomWyzszy=80; ")
      << QStringList{"Mysz=tak", "Poziom wyższy=80"};
  QTest::newRow("names get their Polish letters back")
      << QByteArray("OrlantaCkInformacjaSluchowa=0; OrlantaCkPoziomMaterial=1; OrlantaEPoziomNizszy=60; ")
      << QStringList{"Informacja słuchowa=nie", "Poziom materiał=tak", "Poziom niższy=60"};
  QTest::newRow("an up-down differing from its edit stays")
      << QByteArray("OrlantaCkPoziom=1; OrlantaEPoziom=4; OrlantaUDPoziom=3; ") << QStringList{"Poziom=4", "Poziom=3"};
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
  QTest::newRow("separator and equals inside a value")
      << QByteArray("OrlantaEOpis=a; b=c; OrlantaEPoziom=2; ") << "Orlanta"
      << CPairs{{"OrlantaEOpis", "a; b=c"}, {"OrlantaEPoziom", "2"}};
  QTest::newRow("without the prefix a name-like value splits")
      << QByteArray("EOpis=a; b=c; ") << "" << CPairs{{"EOpis", "a"}, {"b", "c"}};
  QTest::newRow("empty value") << QByteArray("EImie=; CkMysz=0; ") << "" << CPairs{{"EImie", ""}, {"CkMysz", "0"}};
  QTest::newRow("no closing separator") << QByteArray("A=1; B=2") << "" << CPairs{{"A", "1"}, {"B", "2"}};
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
  QTest::newRow("seconds") << qint64(45) << "45 s";
  QTest::newRow("minutes") << qint64(725) << "12 min 05 s";
  QTest::newRow("hours") << qint64(3725) << "1 h 02 min 05 s";
}

void TestResultsView::formatsDurations() {
  QFETCH(qint64, seconds);
  QFETCH(QString, text);
  QCOMPARE(CRecordFormat::Duration(seconds), text);
}

void TestResultsView::copiesTheRecordsTexts() {
  TRN_RESULTS results{};
  char props[] = "OrlantaEPoziom=3; ";
  results.Props = props;
  results.Script = nullptr;
  results.HostValue1 = 7;
  results.HostValue2 = 9;
  const CTrainingRecord record = CTrainingRecord::FromResults(results, 7, "Orlanta");
  props[0] = 'X';
  QCOMPARE(record.props, QByteArray("OrlantaEPoziom=3; "));
  QVERIFY(record.script.isEmpty());
  QCOMPARE(record.hostValue1, 7);
  QCOMPARE(record.hostValue2, 9);
}

QTEST_MAIN(TestResultsView)
#include "host_results_view_test.moc"
