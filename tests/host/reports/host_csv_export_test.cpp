// Trainings exported as CSV for a Polish spreadsheet, byte for byte.
#include <QTemporaryDir>

#include "CCsvExport.h"
#include "CCsvWriter.h"
#include "HostTestSupport.h"

namespace {

// This and the next function are handed to the export to turn codes and ids into names: Orlanta
// becomes "Orlanta - Czytanie", and patient 3 gets a name full of Polish letters.
QString Module(const QString& code) { return code + " - Czytanie"; }
QString Patient(qint64 id) { return id == 3 ? QStringLiteral("Żaneta Łężyńska") : QStringLiteral("Jan Kowalski"); }

// The first three bytes are the UTF-8 byte order mark, by which a spreadsheet recognises the
// encoding. Semicolons separate the 22 columns because the comma is the Polish decimal sign.
const QByteArray kHeader =
    "\xEF\xBB\xBFnr pacjenta;pacjent;data i godzina;ćwiczenie;czas treningu z przerwami [s];czas przerw [s];poziom "
    "od;poziom do;"
    "poprawne;błędne;razem;przekroczony czas reakcji;poprawki;przerwy;wynik;najkrótsza reakcja [s];"
    "średnia reakcja poprawnych [s];najdłuższa reakcja [s];w statystyce;przerwany;notatka;materiał\r\n";

}  // namespace

class TestCsvExport : public QObject {
  Q_OBJECT
 private slots:
  void twoTrainings();
  void onlyTheHeaderWithoutTrainings();
  void fieldsThatNeedIt_data();
  void fieldsThatNeedIt();
  void offersTheFileNameOfThePatient_data();
  void offersTheFileNameOfThePatient();
  void oneLinePerTask();
  void anExportStoppedOrRefusedLeavesTheFileAsItWas_data();
  void anExportStoppedOrRefusedLeavesTheFileAsItWas();
};

void TestCsvExport::twoTrainings() {
  CTrainingRecord first = SampleRecord(3, 1);
  first.note = "czyta płynniej";
  first.material = "Rodzina pani Żanety";
  first.materialChecksum = "0a1b2c3d";
  CTrainingRecord second = SampleRecord(1, 2);
  // The start time counts in days, so 0.25 adds six hours to the sample's 12:00.
  second.startTime += 0.25;  // 18:00
  // A start level of 100 must not reach the file: the line below shows the stop level in both
  // columns, 4;4.
  second.levelStart = 100;   // no block closed
  second.levelStop = 4;
  second.correct = 1;
  second.incorrect = 2;
  second.total = 3;
  second.score = -33.3f;
  // The shortest reaction lies above the longest, which means none was measured. All three
  // reaction cells stay empty, the average included.
  second.minReaction = 60;
  second.maxReaction = 0;
  second.percent = 0;
  second.usrBreak = true;

  const QByteArray csv = TrainingsCsv({first, second}, Module, Patient);

  // The score -33,3 keeps its plain minus, since figures are not marked as text the way notes are.
  // Empty notes and materials still get their separators, so the columns stay in line.
  QCOMPARE(csv, kHeader +
                    "3;Żaneta Łężyńska;2025-12-23 12:00:00;Orlanta - Czytanie;754;65;2;4;8;2;10;1;2;3;60,0;"
                    "1,0;2,5;7,0;tak;nie;czyta płynniej;Rodzina pani Żanety\r\n"
                    "1;Jan Kowalski;2025-12-24 18:00:00;Orlanta - Czytanie;754;65;4;4;1;2;3;1;2;3;-33,3;;;;"
                    "nie;tak;;\r\n");
}

// Without trainings, the result is still a valid file: the byte order mark and the column names.
void TestCsvExport::onlyTheHeaderWithoutTrainings() { QCOMPARE(TrainingsCsv({}, Module, Patient), kHeader); }

void TestCsvExport::fieldsThatNeedIt_data() {
  QTest::addColumn<QString>("note");
  // The expected end of the line, from the separator before the field to the line break. This
  // checks the quoting and also that nothing else follows.
  QTest::addColumn<QByteArray>("field");
  QTest::newRow("semicolon quoted") << "lepiej; dalej" << QByteArray(";\"lepiej; dalej\"\r\n");
  QTest::newRow("quote doubled") << "tzw. \"trudne\"" << QByteArray(";\"tzw. \"\"trudne\"\"\"\r\n");
  QTest::newRow("line break kept inside quotes") << "a\nb" << QByteArray(";\"a\nb\"\r\n");
  QTest::newRow("lone carriage return quoted") << "a\rb" << QByteArray(";\"a\rb\"\r\n");
  // An apostrophe goes in front of a text that starts like a formula, so the spreadsheet shows it
  // and does not calculate it. A minus sign at the start, in the next row, is treated alike.
  QTest::newRow("formula shown as text") << "=1+1" << QByteArray(";'=1+1\r\n");
  QTest::newRow("minus at the start as text") << "-2 poziomy" << QByteArray(";'-2 poziomy\r\n");
  QTest::newRow("comma left alone") << "wolno, dokładnie" << QByteArray(";wolno, dokładnie\r\n");
}

void TestCsvExport::fieldsThatNeedIt() {
  QFETCH(QString, note);
  QFETCH(QByteArray, field);
  CTrainingRecord record = SampleRecord(1, 1);
  record.note = note;
  const QByteArray csv = TrainingsCsv({record}, Module, Patient);
  // The note is the last column but one. Chopping the two line-end bytes makes room for the empty
  // material's separator: ";'=1+1\r\n" becomes ";'=1+1;\r\n".
  QVERIFY2(csv.endsWith(field.chopped(2) + ";\r\n"), csv.constData());
  // A material's name is typed by a person too.
  record.note.clear();
  record.material = note;
  const QByteArray withMaterial = TrainingsCsv({record}, Module, Patient);
  QVERIFY2(withMaterial.endsWith(";" + field), withMaterial.constData());
}

void TestCsvExport::offersTheFileNameOfThePatient_data() {
  QTest::addColumn<QString>("patient");
  QTest::addColumn<QString>("file");
  QTest::newRow("Polish letters kept") << "Jerzy Żółtowski"
                                       << "Jerzy Żółtowski nr 7 - treningi.csv";
  QTest::newRow("double-barrelled name") << "Anna Nowak-Wiśniewska"
                                         << "Anna Nowak-Wiśniewska nr 7 - treningi.csv";
  // Every dot and slash becomes an underscore: the six characters of "../../" give six
  // underscores, then etc, one more, and x.
  QTest::newRow("no way into another folder") << "../../etc/x"
                                              << "______etc_x nr 7 - treningi.csv";
  QTest::newRow("blanks around") << "  Ewa  "
                                 << "Ewa nr 7 - treningi.csv";
  QTest::newRow("nothing left") << "   "
                                << "pacjent nr 7 - treningi.csv";
}

void TestCsvExport::offersTheFileNameOfThePatient() {
  QFETCH(QString, patient);
  QFETCH(QString, file);
  // The patient's number is part of the name, so two patients with the same name don't get the
  // same file.
  QCOMPARE(CsvFileName(patient, 7), file);
}

void TestCsvExport::oneLinePerTask() {
  CTrainingRecord withTasks = SampleRecord(3, 1);
  // The second and third sample tasks, hence the task numbers 2 and 3 in the lines expected below.
  withTasks.tasks = SampleTasks().mid(1, 2);
  (*withTasks.tasks)[1].names[3] = "=pojazdy; auta";  // a name written like a formula, with the separator
  // This record has no task list. It must still get one line, saying that the details are missing,
  // so that no training silently drops out of the file.
  const CTrainingRecord older = SampleRecord(1, 2);
  const QByteArray csv = TasksCsv({withTasks, older}, Module, Patient);
  const QByteArray header =
      "\xEF\xBB\xBFnr pacjenta;pacjent;nr treningu;data i godzina;ćwiczenie;nr zadania;poziom;nr zestawu;słowa;"
      "nazwy (w nawiasie prawidłowa);prawidłowa;odpowiedzi;pierwsza odpowiedź;ostatnia odpowiedź;poprawki;"
      "reakcja [s];po czasie;przerwy;wynik;w wyniku treningu\r\n";
  // The names share one cell that begins with "warzywa", so the formula-like name inside it needs
  // no apostrophe. The semicolon in it does put the whole cell in quotes.
  QCOMPARE(csv, header +
                    "3;Żaneta Łężyńska;1;2025-12-23 12:00:00;Orlanta - Czytanie;2;2;12;jabłko, gruszka, śliwka;"
                    "warzywa, [owoce], meble, pojazdy;owoce;warzywa → owoce;warzywa;owoce;1;3,0;nie;1;"
                    "dobrze po poprawce;tak\r\n"
                    "3;Żaneta Łężyńska;1;2025-12-23 12:00:00;Orlanta - Czytanie;3;2;13;jabłko, gruszka, śliwka;"
                    "\"warzywa, [owoce], meble, =pojazdy; auta\";owoce;warzywa → meble;warzywa;meble;2;4,5;nie;0;"
                    "źle;tak\r\n"
                    "1;Jan Kowalski;2;2025-12-24 12:00:00;Orlanta - Czytanie;;;;;;;;;;;;;;brak szczegółów zadań;\r\n");
  // The lambda changes a copy, so withTasks stays as it was. With the first answer set to name 0,
  // a cell holds "=SUMA(A1)" alone, and there the apostrophe is needed.
  const QByteArray formula = TasksCsv({[&] {
                                         CTrainingRecord r = withTasks;
                                         (*r.tasks)[0].names = {"=SUMA(A1)", "owoce", "", ""};
                                         (*r.tasks)[0].firstAnswer = 0;
                                         r.tasks->removeLast();
                                         return r;
                                       }()},
                                      Module, Patient);
  QVERIFY2(formula.contains(";'=SUMA(A1);"), formula.constData());
  QCOMPARE(TasksCsvFileName("Żaneta Łężyńska", 3), QString("Żaneta Łężyńska nr 3 - zadania.csv"));
}

// Stopped halfway (Przerwij) or refused by the disk, the file an earlier export wrote stays whole.
void TestCsvExport::anExportStoppedOrRefusedLeavesTheFileAsItWas_data() {
  QTest::addColumn<bool>("stopped");
  // The outcome travels as an int, so the enum need not be registered as a meta type for the test
  // data.
  QTest::addColumn<int>("outcome");
  QTest::newRow("stopped after the first training") << true << int(CCsvWritten::COutcome::Stopped);
  QTest::newRow("a folder where the file should be") << false << int(CCsvWritten::COutcome::NotWritten);
}

void TestCsvExport::anExportStoppedOrRefusedLeavesTheFileAsItWas() {
  QFETCH(bool, stopped);
  QFETCH(int, outcome);
  QTemporaryDir dir;
  // In the refused case the path is the folder itself, which can't be replaced by a file. In the
  // stopped case it names a file that already has contents.
  const QString path = stopped ? dir.filePath("treningi.csv") : dir.path();
  if (stopped) {
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("wcześniejszy eksport") > 0);
  }
  const QList<CTrainingRecord> trainings = {SampleRecord(3, 1), SampleRecord(3, 2), SampleRecord(3, 3)};
  // The callback receives the number of finished trainings and answers whether to go on. At 1 it
  // says no, so the export ends after the first of the three.
  const CCsvWritten written = WriteCsv(trainings, "Żaneta Łężyńska", CCsvKind::Trainings, {}, path,
                                       [](int done) { return done < 1; });
  QCOMPARE(int(written.outcome), outcome);
  QVERIFY(!written.Ok());
  if (stopped) {
    QCOMPARE(written.trainings, 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("wcześniejszy eksport"));
  } else {
    // A refused write must give its cause for the message to the user; a stop the user asked for
    // is not checked for one.
    QVERIFY(!written.detail.isEmpty());
  }
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), stopped ? 1 : 0);  // no part left beside it
}

QTEST_MAIN(TestCsvExport)
#include "host_csv_export_test.moc"
