// The progress table exported as CSV, byte for byte.
#include "CCsvExport.h"
#include "HostTestSupport.h"

class TestCsvExport : public QObject {
  Q_OBJECT
 private slots:
  void twoTrainings();
  void quotesFieldsThatNeedIt();
  void offersTheFileNameOfThePatient_data();
  void offersTheFileNameOfThePatient();
};

void TestCsvExport::twoTrainings() {
  CTrainingRecord first = SampleRecord(1, 1);
  CTrainingRecord second = SampleRecord(1, 2);
  second.startTime += 0.25;  // 18:00
  second.levelStart = 100;   // no block closed
  second.levelStop = 4;
  second.correct = 1;
  second.incorrect = 2;
  second.total = 3;
  second.score = -33.3f;
  second.minReaction = 60;
  second.maxReaction = 0;
  second.percent = 0;
  second.usrBreak = true;

  const QByteArray csv = TrainingsCsv({first, second}, [](const QString& code) { return code + " - Czytanie"; });

  QCOMPARE(csv, QByteArray("data,moduł,poziom od,poziom do,poprawne,błędne,razem,poprawne %,wynik,"
                           "średnia reakcja [s],zaliczony,przerwany\r\n"
                           "2025-12-23T12:00:00,Orlanta - Czytanie,2,4,8,2,10,80.0,60.0,2.5,tak,nie\r\n"
                           "2025-12-24T18:00:00,Orlanta - Czytanie,4,4,1,2,3,33.3,-33.3,,nie,tak\r\n"));
}

void TestCsvExport::quotesFieldsThatNeedIt() {
  const QByteArray csv =
      TrainingsCsv({SampleRecord(1, 1)}, [](const QString&) { return QString("Czytanie, \"nowe\""); });
  QVERIFY(csv.contains(",\"Czytanie, \"\"nowe\"\"\",2,4,"));
}

void TestCsvExport::offersTheFileNameOfThePatient_data() {
  QTest::addColumn<QString>("patient");
  QTest::addColumn<QString>("file");
  QTest::newRow("Polish letters kept") << "Jerzy Żółtowski"
                                       << "Jerzy Żółtowski - treningi.csv";
  QTest::newRow("double-barrelled name") << "Anna Nowak-Wiśniewska"
                                         << "Anna Nowak-Wiśniewska - treningi.csv";
  QTest::newRow("no way into another folder") << "../../etc/x"
                                              << "______etc_x - treningi.csv";
  QTest::newRow("blanks around") << "  Ewa  "
                                 << "Ewa - treningi.csv";
  QTest::newRow("nothing left") << "   "
                                << "pacjent - treningi.csv";
}

void TestCsvExport::offersTheFileNameOfThePatient() {
  QFETCH(QString, patient);
  QFETCH(QString, file);
  QCOMPARE(CsvFileName(patient), file);
}

QTEST_MAIN(TestCsvExport)
#include "host_csv_export_test.moc"
