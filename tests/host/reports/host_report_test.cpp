// The printed and saved reports: their text as pdftotext reads it, their pages, and how pieces fall onto pages.
#include <QApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>
#include <numeric>

#include "CDataPaths.h"
#include "CPrinting.h"
#include "CLastFolder.h"
#include "CProgramSettings.h"
#include "CReportCommands.h"
#include "CReportPages.h"
#include "CTrainingReport.h"
#include "HostTestSupport.h"
#include "TProgressChart.h"
#include "TProgressView.h"
#include "TReportRangeDialog.h"
#include "TResultsView.h"

namespace {

// The number 3 comes back in the expected texts as "(nr 3)" and in the offered file names.
const CPatient kPatient{3, QStringLiteral("Żaneta Łężyńska"), QString(), false};

QString Module(const QString& code) { return code + " - Czytanie"; }

// count trainings of the patient, one a day from 23 December 2025, every third with a note.
QList<CTrainingRecord> Trainings(int count) {
  QList<CTrainingRecord> trainings;
  for (int n = 1; n <= count; ++n) {
    CTrainingRecord t = SampleRecord(kPatient.id, n);
    // Notes go to trainings 1, 4, 7 and so on. The test of long ranges steps through the notes in
    // the same way, so both must change together.
    if (n % 3 == 1) t.note = QStringLiteral("Trening %1: czyta płynniej, myli „żółw” i „źrebię”.").arg(n);
    trainings.append(t);
  }
  return trainings;
}

// Returns what the program printed, or an empty string if it could not start, ran longer than 30
// seconds or ended with an error. The warning then tells why the checks that follow fail.
QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    // pdftotext and pdfinfo come with poppler-utils.
    qWarning("%s failed: %s %s", qPrintable(program), qPrintable(process.errorString()),
             process.readAllStandardError().constData());
    return QString();
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The pages' text as a reader of the PDF finds it, one string a page.
QStringList PagesOf(const QString& pdf) {
  // The layout option keeps a table row on one line, which the search for row starts needs.
  // pdftotext ends each page with a form feed, so the split leaves an empty last piece, removed
  // below.
  QStringList pages = Run("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}).split(u'\f');
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The layout pads columns with blanks and long lines wrap. Reducing each run of white space to one
// blank lets a phrase be found wherever it was broken.
QString Simplified(const QString& text) { return text.simplified(); }

// Writes the report into a temporary folder of its own when constructed. The file lives as long as
// this object, so read the pages before it goes. Tests check Written() first, or else look for a
// text that a failed write would not contain.
class CPdf {
 public:
  explicit CPdf(const CTrainingReport& report) {
    QString error;
    written_ = report.WritePdf(Path(), &error);
    if (!written_) qWarning("%s", qPrintable(error));
  }
  bool Written() const { return written_; }
  QString Path() const { return dir_.filePath("report.pdf"); }
  // Runs pdftotext anew with each call, so tests that need several looks at the text keep the
  // result.
  QStringList Pages() const { return PagesOf(Path()); }
  QString Text() const { return Simplified(Pages().join(u' ')); }

 private:
  QTemporaryDir dir_;
  bool written_ = false;
};

// The period and the printing date are fixed here, so the head and foot of the page can be
// compared word for word, whatever day the test runs.
CTrainingReport RangeReport(const QList<CTrainingRecord>& trainings) {
  CTrainingReport report = CTrainingReport::ForRange(kPatient, trainings, QDate(2025, 12, 20), QDate(2026, 6, 30),
                                                     Module, TProgressChart::PaintInto);
  report.SetPrintedOn(QDate(2026, 7, 1));
  return report;
}

// A kept piece must stay on the page of the piece before it. The table number is an index into the
// list of header heights, and -1 means outside a table.
CPagePiece Piece(double height, bool keep = false, int table = -1, bool header = false) {
  return {height, keep, table, header};
}

}  // namespace

Q_DECLARE_METATYPE(QList<CPagePiece>)
Q_DECLARE_METATYPE(QList<double>)

using CSlices = QList<std::array<int, 3>>;
// The alias is needed because the comma inside std::array<int, 3> would split the macro's argument
// in two.
Q_DECLARE_METATYPE(CSlices)

class TestReport : public QObject {
  Q_OBJECT
  QTemporaryDir config_;

 private slots:
  // Runs once before the tests. Settings are saved and read below a temporary folder, so the tests
  // neither see nor change those of the person running them.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }
  void rangeHoldsThePatientTheDatesTheFiguresAndTheNotes();
  void longRangeGoesOnPagesWithTheHeaderRepeated_data();
  void longRangeGoesOnPagesWithTheHeaderRepeated();
  void rangeSaysWhetherEachTrainingCounted_data();
  void rangeSaysWhetherEachTrainingCounted();
  void severalExercisesGetAColumn();
  void materialsAreNamed_data();
  void materialsAreNamed();
  void emptyRangeSaysSo();
  void oneTrainingWithItsSettingsAndNote_data();
  void oneTrainingWithItsSettingsAndNote();
  void oneTrainingKeepsItsSettingsOnOnePage_data();
  void oneTrainingKeepsItsSettingsOnOnePage();
  void printsOnA4();
  void printLibraryLiesBesideTheProgram();
  void aMissingPrintLibrarySaysWhichFile();
  void printingGoesThroughTheLibrary();
  void savingIntoAMissingFolderTellsWhy();
  void offersAFileNameWithThePatient_data();
  void offersAFileNameWithThePatient();
  void offersTheDocumentsFolderOrHome_data();
  void offersTheDocumentsFolderOrHome();
  void piecesFallOntoPages_data();
  void piecesFallOntoPages();
  void rangeDialogCountsTheTrainings();
  void progressViewReportsTheChosenDays();
  void resultsViewReportsTheTrainingShown();
  void oneTrainingListsItsTasks();
  void rangeAnalysesTheTasks();
  void practiceAndTherapistStandOnTheReports_data();
  void practiceAndTherapistStandOnTheReports();
  void fileDialogsOpenInTheFolderLastUsedForTheirKind();
};

void TestReport::rangeHoldsThePatientTheDatesTheFiguresAndTheNotes() {
  QList<CTrainingRecord> trainings = Trainings(3);
  // The second training gets figures of its own: 4 right of 10 gives 40,0% beside the sample's
  // 80,0%, and the negative score must keep its minus and use a decimal comma.
  trainings[1].score = -12.5f;
  trainings[1].correct = 4;
  trainings[1].incorrect = 6;
  trainings[2].usrBreak = true;
  const CPdf pdf(RangeReport(trainings));
  QVERIFY(pdf.Written());
  const QString text = pdf.Text();

  for (const QString& expected :
       {QStringLiteral("Postępy pacjenta"), QStringLiteral("Pacjent: Żaneta Łężyńska (nr 3)"),
        QStringLiteral("Ćwiczenie: Orlanta - Czytanie"), QStringLiteral("Okres: 20.12.2025 – 30.06.2026, treningów: 3"),
        QStringLiteral("23.12.2025 12:00"), QStringLiteral("24.12.2025 12:00"), QStringLiteral("25.12.2025 12:00"),
        QStringLiteral("8 / 2 / 10"), QStringLiteral("4 / 6 / 10"), QStringLiteral("80,0%"), QStringLiteral("40,0%"),
        QStringLiteral("60,0"), QStringLiteral("-12,5"), QStringLiteral("2,5 s"), QStringLiteral("2 – 4"),
        QStringLiteral("Notatka: Trening 1: czyta płynniej, myli „żółw” i „źrebię”."),
        QStringLiteral("sporządzono 01.07.2026"), QStringLiteral("Strona 1 z 1")})
    QVERIFY2(text.contains(expected), qPrintable(expected + "\nnot in:\n" + text));
  // The second training has no note, so no note line may be printed for it.
  QVERIFY(!text.contains("Trening 2:"));
  // The chart's legend comes from the chart widget painted into the page.
  QVERIFY2(text.contains("poprawne odpowiedzi (%)"), qPrintable(text));
}

void TestReport::longRangeGoesOnPagesWithTheHeaderRepeated_data() {
  QTest::addColumn<int>("count");
  // A lower bound only, since the real number depends on how high the text comes out. The exact
  // number is then compared with what pdfinfo counts.
  QTest::addColumn<int>("atLeastPages");
  QTest::newRow("a few trainings") << 12 << 1;
  QTest::newRow("a year of trainings") << 150 << 4;
}

void TestReport::longRangeGoesOnPagesWithTheHeaderRepeated() {
  QFETCH(int, count);
  QFETCH(int, atLeastPages);
  const CPdf pdf(RangeReport(Trainings(count)));
  QVERIFY(pdf.Written());
  const QStringList pages = pdf.Pages();
  QVERIFY2(pages.size() >= atLeastPages, qPrintable(QString::number(pages.size())));
  // The line break at the end of the pattern keeps a count of 4 from matching 40.
  QCOMPARE(
      Run("pdfinfo", {pdf.Path()}).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages.size()))),
      true);
  int next = 1;  // the training numbers, each once and in order across the pages
  // A row begins with its number followed by a date and a time; no note or heading looks like
  // that. The pattern works line by line, so it is applied to the raw page and not to the
  // simplified text.
  static const QRegularExpression rowStart(QStringLiteral("^\\s*(\\d+)\\s+\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d"),
                                           QRegularExpression::MultilineOption);
  // Each page must carry its own number, the patient and the table header, so that a loose sheet
  // can still be read and put back in place.
  for (int page = 0; page < pages.size(); ++page) {
    const QString text = Simplified(pages[page]);
    QVERIFY2(text.contains(QStringLiteral("Strona %1 z %2").arg(page + 1).arg(pages.size())), qPrintable(text));
    QVERIFY2(text.contains("Pacjent: Żaneta Łężyńska (nr 3)"), qPrintable(text));
    QVERIFY2(text.contains("Data i godzina"), qPrintable(QStringLiteral("no table header on page %1").arg(page + 1)));
    for (auto match = rowStart.globalMatch(pages[page]); match.hasNext();)
      QCOMPARE(match.next().captured(1).toInt(), next++);
  }
  // After the last row, next stands one past the count: 13 for 12 trainings. A lower value means
  // that rows are missing at the end.
  QCOMPARE(next, count + 1);
  // Each note stays on the page of its row.
  for (int n = 1; n <= count; n += 3) {
    // The colon is part of the search, otherwise "Trening 1" would also be found in the note of
    // training 10.
    const QString note = QStringLiteral("Notatka: Trening %1:").arg(n);
    const auto page = std::find_if(pages.begin(), pages.end(), [&](const QString& p) { return p.contains(note); });
    QVERIFY2(page != pages.end(), qPrintable(note));
    // The row is searched for on the page where the note was found: its number at the start of a
    // line, followed by a day.
    QVERIFY(page->contains(
        QRegularExpression(QStringLiteral("^\\s*%1\\s+\\d\\d\\.").arg(n), QRegularExpression::MultilineOption)));
  }
}

// Two independent things are combined: whether the training was broken off, and whether its
// percent lets it count. With 99 it is in the statistics, with 0 it is not, broken off or not.
void TestReport::rangeSaysWhetherEachTrainingCounted_data() {
  QTest::addColumn<bool>("broken");
  QTest::addColumn<double>("percent");  // the module's 99 or more: at least three tasks
  QTest::addColumn<QString>("state");
  QTest::newRow("finished") << false << 99.0 << "w statystyce";
  QTest::newRow("finished early, not counted") << false << 0.0 << "poza statystyką";
  QTest::newRow("broken off after three tasks") << true << 99.0 << "przerwany, w statystyce";
  QTest::newRow("broken off before three tasks") << true << 0.0 << "przerwany, poza statystyką";
}

void TestReport::rangeSaysWhetherEachTrainingCounted() {
  QFETCH(bool, broken);
  QFETCH(double, percent);
  QFETCH(QString, state);
  QList<CTrainingRecord> trainings = Trainings(1);
  trainings[0].usrBreak = broken;
  trainings[0].percent = percent;
  // The second round adds a training of another module, which brings in an exercise column and
  // shifts the others. The state must still stand in its own column.
  for (const bool severalExercises : {false, true}) {
    if (severalExercises) trainings.append(SampleRecord(kPatient.id, 2)), trainings[1].module = "Marelia";
    const CTrainingReport report = RangeReport(trainings);
    const CTrainingReport::CTable& table = report.Tables().at(0);
    QCOMPARE(table.headers.size(), table.widths.size());
    // The widths are fractions of the table's width and must add up to 1 with or without the extra
    // column. The tolerance allows for rounding in the sum.
    QVERIFY(std::abs(std::accumulate(table.widths.begin(), table.widths.end(), 0.0) - 1.0) < 1e-9);
    // The column is looked up by its heading because its position changes with the number of
    // exercises.
    const qsizetype column = table.headers.indexOf("Trening");
    QVERIFY(column >= 0);
    QCOMPARE(table.rows[0].cells.value(column), state);
    const QString text = CPdf(report).Text();
    QVERIFY2(text.contains(state), qPrintable(text));
  }
}

void TestReport::severalExercisesGetAColumn() {
  QList<CTrainingRecord> trainings = Trainings(2);
  trainings[1].module = "Marelia";
  const CTrainingReport report = RangeReport(trainings);
  QCOMPARE(report.Tables().size(), 1);
  QVERIFY(report.Tables()[0].headers.contains("Ćwiczenie"));
  const CPdf pdf(report);
  const QString text = pdf.Text();
  // The exercises are named in the order of the trainings, not of the alphabet: Orlanta comes
  // before Marelia.
  QVERIFY2(text.contains("Ćwiczenie: Orlanta - Czytanie, Marelia - Czytanie"), qPrintable(text));
  // With a single exercise the line above the table says enough, so the table has no column for
  // it.
  QVERIFY(RangeReport(Trainings(2)).Tables()[0].headers.indexOf("Ćwiczenie") < 0);
}

void TestReport::materialsAreNamed_data() {
  QTest::addColumn<QStringList>("materials");  // per training; empty: a record that names none
  QTest::addColumn<QString>("line");           // above the table; empty: none
  QTest::addColumn<QStringList>("column");     // the material column's cells; empty: no column
  // If no training names a material, neither the line nor the column appears.
  QTest::newRow("records of older releases") << QStringList{"", ""} << QString() << QStringList{};
  // One material shared by all trainings is named once above the table; a column would repeat it
  // in each row.
  QTest::newRow("one material") << QStringList{"Rodzina pani Żanety", "Rodzina pani Żanety"}
                                << "Materiał: Rodzina pani Żanety" << QStringList{};
  QTest::newRow("two materials") << QStringList{"Materiał programu", "Rodzina pani Żanety", "Rodzina pani Żanety"}
                                 << "Materiał: Materiał programu, Rodzina pani Żanety"
                                 << QStringList{"Materiał programu", "Rodzina pani Żanety", "Rodzina pani Żanety"};
  // A training without a material counts as different from one that names it. It is shown as a
  // dash, so the column appears although just one name is known.
  QTest::newRow("an older record among them") << QStringList{"", "Ogród"} << "Materiał: —, Ogród"
                                               << QStringList{"—", "Ogród"};
}

void TestReport::materialsAreNamed() {
  QFETCH(QStringList, materials);
  QFETCH(QString, line);
  QFETCH(QStringList, column);
  QList<CTrainingRecord> trainings = Trainings(int(materials.size()));
  for (int i = 0; i < trainings.size(); ++i) trainings[i].material = materials[i];
  const CTrainingReport report = RangeReport(trainings);
  const CTrainingReport::CTable& table = report.Tables().at(0);
  const int at = int(table.headers.indexOf("Materiał"));
  // Both sides say whether there is a material column: an empty list in the row means that none is
  // expected.
  QCOMPARE(at >= 0, !column.isEmpty());
  QCOMPARE(table.headers.size(), table.widths.size());
  QVERIFY(std::abs(std::accumulate(table.widths.begin(), table.widths.end(), 0.0) - 1.0) < 1e-9);
  if (at >= 0) {
    // The column goes in third place. The columns behind it move by one, so the indexes of the
    // right-aligned ones have to move too.
    QCOMPARE(at, 2);
    for (int row = 0; row < column.size(); ++row) QCOMPARE(table.rows[row].cells[at], column[row]);
    // The figures stay right-aligned past the new column.
    QVERIFY(table.rightAligned.contains(int(table.headers.indexOf("Wynik"))));
  }
  const QString text = CPdf(report).Text().simplified();
  if (line.isEmpty())
    QVERIFY2(!text.contains("Materiał:"), qPrintable(text));
  else
    QVERIFY2(text.contains(line), qPrintable(text));
}

// No trainings still make a complete page with its head and foot; a sentence takes the place of
// the figures.
void TestReport::emptyRangeSaysSo() {
  const CPdf pdf(RangeReport({}));
  QVERIFY(pdf.Written());
  const QString text = pdf.Text();
  QVERIFY2(text.contains("W tym okresie pacjent nie miał żadnego treningu."), qPrintable(text));
  QVERIFY(text.contains("treningów: 0"));
  QVERIFY(text.contains("Strona 1 z 1"));
}

void TestReport::oneTrainingWithItsSettingsAndNote_data() {
  QTest::addColumn<QString>("note");
  QTest::addColumn<QString>("shown");
  QTest::newRow("with a note") << "Zmęczona po szkole; następnym razem krótszy trening."
                               << "Zmęczona po szkole; następnym razem krótszy trening.";
  QTest::newRow("without") << QString() << "Brak notatki.";
}

void TestReport::oneTrainingWithItsSettingsAndNote() {
  QFETCH(QString, note);
  QFETCH(QString, shown);
  // Training 2 begins on 24 December, a day after the first. Its 754 seconds of work must read 12
  // min 34 s, as 12 × 60 + 34 = 754.
  CTrainingRecord training = SampleRecord(kPatient.id, 2);
  training.note = note;
  CTrainingReport report = CTrainingReport::ForTraining(kPatient, training, Module);
  report.SetPrintedOn(QDate(2026, 1, 2));
  const CPdf pdf(report);
  QVERIFY(pdf.Written());
  const QString text = pdf.Text();
  for (const QString& expected :
       {QStringLiteral("Wyniki treningu"), QStringLiteral("Pacjent: Żaneta Łężyńska (nr 3) — trening nr 2"),
        QStringLiteral("Rozpoczęty: 24.12.2025 12:00"), QStringLiteral("8 / 2 / 10"), QStringLiteral("12 min 34 s"),
        QStringLiteral("Ustawienia po treningu"), shown, QStringLiteral("Strona 1 z 1")})
    QVERIFY2(text.contains(expected), qPrintable(expected + "\nnot in:\n" + text));
  // The settings as the panel names them, not the controls' names.
  QVERIFY2(!text.contains("OrlantaEPoziom"), qPrintable(text));
  // The start once, above the figures.
  QCOMPARE(text.count("24.12.2025"), 1);
}

void TestReport::oneTrainingKeepsItsSettingsOnOnePage_data() {
  // The note takes up room on the page. With 25 lines, the settings no longer fit below it and
  // move to the second page as a whole, without leaving their heading behind.
  QTest::addColumn<int>("noteLines");
  QTest::addColumn<int>("pages");
  QTest::newRow("no note") << 0 << 1;
  QTest::newRow("a short note") << 2 << 1;
  QTest::newRow("a note that leaves no room for the settings") << 25 << 2;
}

void TestReport::oneTrainingKeepsItsSettingsOnOnePage() {
  QFETCH(int, noteLines);
  QFETCH(int, pages);
  CTrainingRecord training = SampleRecord(kPatient.id, 2);
  training.props = kPanelSnapshot;
  training.material = "Rodzina pani Żanety";
  QStringList note;
  // Each line is numbered and ends in a line break of its own, so the height of the note grows
  // with noteLines.
  for (int n = 1; n <= noteLines; ++n) note.append(QStringLiteral("Obserwacja %1: czyta wolniej po przerwie.").arg(n));
  training.note = note.join(u'\n');
  const CPdf pdf(CTrainingReport::ForTraining(kPatient, training, Module));
  QVERIFY(pdf.Written());
  const QStringList texts = pdf.Pages();
  QCOMPARE(texts.size(), pages);
  // The settings' heading, their first and their last row on one page, the last, and on no other.
  for (const QString& piece : QStringList{"Ustawienia po treningu", "Poziom trudności", "ekran dotykowy"})
    for (int page = 0; page < texts.size(); ++page)
      QVERIFY2(texts[page].contains(piece) == (page + 1 == pages),
               qPrintable(piece + " on page " + QString::number(page + 1)));
}

void TestReport::printsOnA4() {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("printed.pdf"));
  printer.setPageSize(QPageSize(QPageSize::A4));
  QCOMPARE(CPrinting::PrintOn(printer, RangeReport(Trainings(4)).PrintJob()), 1);
  const QString info = Run("pdfinfo", {dir.filePath("printed.pdf")});
  // pdfinfo adds the name of the paper in brackets behind the measures when it recognises them, so
  // this checks the real page size of the file.
  QVERIFY2(info.contains("(A4)"), qPrintable(info));
  const QString text = Simplified(PagesOf(dir.filePath("printed.pdf")).join(' '));
  // The last of the four trainings starts on 26 December; finding it shows that the table was
  // printed to its end.
  QVERIFY2(text.contains("Pacjent: Żaneta Łężyńska (nr 3)") && text.contains("26.12.2025 12:00"), qPrintable(text));
}

void TestReport::printLibraryLiesBesideTheProgram() {
  QString error;
  QVERIFY2(CReportCommands::PrintLibrary(CDataPaths::ExecutableFolder(), &error), qPrintable(error));
  QVERIFY(error.isEmpty());
}

void TestReport::aMissingPrintLibrarySaysWhichFile() {
  // An empty folder stands for an installation without the library. The message must give the full
  // path that was tried and end with what the user can do.
  QTemporaryDir empty;
  QString error;
  QVERIFY(!CReportCommands::PrintLibrary(empty.path(), &error));
  QVERIFY2(error.contains(QDir(empty.path()).filePath("talvero-print.so")) &&
               error.endsWith("Zainstaluj program ponownie."),
           qPrintable(error));
}

// The print dialog from the library, answered as printing to the file it offers (no printer here: a PDF).
void TestReport::printingGoesThroughTheLibrary() {
  QTemporaryDir home;
  // The offered folder lies below HOME, so HOME points to a temporary folder while the dialog
  // runs. This keeps the printed file out of the real home.
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", home.path().toUtf8());
  QVERIFY(QDir(home.path()).mkpath("Documents"));
  const CTrainingReport report = RangeReport(Trainings(2));
  const QString offered = CReportCommands::PrintJobFor(report).outputFile;
  QCOMPARE(offered, home.filePath("Documents/" + report.FileName()));
  QString title;
  // Print blocks while its dialog is open, so the test can't act after calling it. The timer fires
  // in the dialog's own event loop and looks every 10 ms whether a print dialog is up.
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Stopped before accepting, so that a further tick can't answer the dialog a second time. The
    // title is read now because the dialog is gone once Print returns.
    answer.stop();
    title = dialog->windowTitle();
    QMetaObject::invokeMethod(dialog, "accept");
  });
  answer.start();
  const bool printed = CReportCommands::Print(nullptr, report);
  // Put back before the checks below: a failing check leaves the function at once, and the later
  // tests would go on with a deleted home folder.
  qputenv("HOME", oldHome);
  QVERIFY(printed);
  QCOMPARE(title, "Drukuj – " + report.Title());
  // The dialog was accepted unchanged, so the pages must lie in the very file that the job
  // offered.
  const QStringList pages = PagesOf(offered);
  QCOMPARE(pages.size(), 1);
  QVERIFY2(Simplified(pages.first()).contains("Pacjent: Żaneta Łężyńska (nr 3)"), qPrintable(pages.first()));
}

void TestReport::savingIntoAMissingFolderTellsWhy() {
  QTemporaryDir dir;
  // The folder "nie ma" does not exist. Writing must fail with the path in the message and must
  // not create the folder to make it work.
  const QString path = dir.filePath("nie ma/raport.pdf");
  QString error;
  QVERIFY(!RangeReport(Trainings(1)).WritePdf(path, &error));
  QVERIFY2(error.startsWith("Nie można utworzyć pliku " + path), qPrintable(error));
  QVERIFY(!QFile::exists(path));
}

void TestReport::offersAFileNameWithThePatient_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("range");     // the report of 20.12.2025 to 30.06.2026
  QTest::addColumn<QString>("training");  // the report of training nr 5
  QTest::newRow("Polish letters") << "Żaneta Łężyńska"
                                  << "Żaneta Łężyńska nr 3 - treningi 2025-12-20 do 2026-06-30.pdf"
                                  << "Żaneta Łężyńska nr 3 - trening nr 5, 2025-12-27.pdf";
  // A slash would lead into another folder and a dot could pass for the start of an extension, so
  // both become underscores. Dashes and Polish letters stay.
  QTest::newRow("a slash and a dot") << "a/b.c"
                                     << "a_b_c nr 3 - treningi 2025-12-20 do 2026-06-30.pdf"
                                     << "a_b_c nr 3 - trening nr 5, 2025-12-27.pdf";
  QTest::newRow("a dash in the name") << "Anna Kowalska - Nowak"
                                      << "Anna Kowalska - Nowak nr 3 - treningi 2025-12-20 do 2026-06-30.pdf"
                                      << "Anna Kowalska - Nowak nr 3 - trening nr 5, 2025-12-27.pdf";
}

void TestReport::offersAFileNameWithThePatient() {
  QFETCH(QString, name);
  QFETCH(QString, range);
  QFETCH(QString, training);
  const CPatient patient{kPatient.id, name, QString(), false};
  // The chart painter is left empty, as the file name is made without drawing anything. The name
  // carries both days of the chosen period, not the days of the trainings.
  QCOMPARE(
      CTrainingReport::ForRange(patient, Trainings(1), QDate(2025, 12, 20), QDate(2026, 6, 30), Module, {}).FileName(),
      range);
  QCOMPARE(CTrainingReport::ForTraining(patient, SampleRecord(kPatient.id, 5), Module).FileName(), training);
}

void TestReport::offersTheDocumentsFolderOrHome_data() {
  QTest::addColumn<bool>("documentsExists");
  QTest::addColumn<QString>("offered");  // below the home folder
  QTest::newRow("Documents there") << true << "/Documents";
  QTest::newRow("no Documents folder") << false << "";
}

void TestReport::offersTheDocumentsFolderOrHome() {
  QFETCH(bool, documentsExists);
  QFETCH(QString, offered);
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.path().toUtf8());
  // On Linux, Qt looks in this folder for user-dirs.dirs, which may name another documents folder.
  // An empty one leaves the default below HOME.
  qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
  if (documentsExists) QVERIFY(QDir(home.path()).mkdir("Documents"));
  const QString folder = CReportCommands::OfferedFolder();
  QPrinter printer;
  const CTrainingReport report = RangeReport(Trainings(1));
  CPrinting::PreparePrinter(printer, CReportCommands::PrintJobFor(report));
  // The folder and the printer are ready by now, so the environment is restored before the first
  // comparison that could end the test.
  qputenv("HOME", oldHome);
  qputenv("XDG_CONFIG_HOME", oldConfig);
  // Without a Documents folder, the offered part is empty and the home folder itself is expected.
  QCOMPARE(folder, home.path() + offered);
  // Printing to a file takes the report's whole name, the end date's year included.
  QCOMPARE(printer.outputFileName(), home.path() + offered + "/" + report.FileName());
  QVERIFY(printer.outputFileName().endsWith(" do 2026-06-30.pdf"));
  QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
}

void TestReport::piecesFallOntoPages_data() {
  // Each page is 100 high in these rows. A result lists the first piece, the piece after the last,
  // and the table whose header is repeated on top, or -1 for none.
  QTest::addColumn<QList<CPagePiece>>("pieces");
  QTest::addColumn<QList<double>>("headers");
  QTest::addColumn<CSlices>("pages");  // first, end, repeated header
  // Even without pieces there is one page, empty, so a report never comes out with no page at all.
  QTest::newRow("nothing") << QList<CPagePiece>{} << QList<double>{} << CSlices{{0, 0, -1}};
  QTest::newRow("all on one page") << QList<CPagePiece>{Piece(40), Piece(60)} << QList<double>{} << CSlices{{0, 2, -1}};
  // 50 + 50 = 100 still fits; a page is over only beyond its height. The next piece, though just 1
  // high, opens a new page.
  QTest::newRow("exactly full") << QList<CPagePiece>{Piece(50), Piece(50), Piece(1)} << QList<double>{}
                                << CSlices{{0, 2, -1}, {2, 3, -1}};
  // 60 + 30 = 90 fits, but another 30 makes 120, so the break comes before the third piece.
  QTest::newRow("break before what does not fit")
      << QList<CPagePiece>{Piece(60), Piece(30), Piece(30)} << QList<double>{} << CSlices{{0, 2, -1}, {2, 3, -1}};
  // 50 + 30 = 80, and the third piece would make 110. It must stay with the second, so the break
  // moves up before the second piece.
  QTest::newRow("a kept piece takes its row along")
      << QList<CPagePiece>{Piece(50), Piece(30), Piece(30, true)} << QList<double>{} << CSlices{{0, 1, -1}, {1, 3, -1}};
  // The three belong together but need 120, more than any page has. Keeping them is given up where
  // the page is full, after 80.
  QTest::newRow("a chain longer than a page breaks where it must")
      << QList<CPagePiece>{Piece(40), Piece(40, true), Piece(40, true)} << QList<double>{}
      << CSlices{{0, 2, -1}, {2, 3, -1}};
  // The piece of 150 fits nowhere. It gets a page to itself, and the paging goes on behind it
  // instead of looking for a better place for ever.
  QTest::newRow("a piece taller than a page gets one of its own")
      << QList<CPagePiece>{Piece(10), Piece(150), Piece(10)} << QList<double>{}
      << CSlices{{0, 1, -1}, {1, 2, -1}, {2, 3, -1}};
  // The header and two rows take 20 + 30 + 30 = 80, and a third row would make 110. The second
  // page starts with the repeated header, so it holds 20 + 30 + 30 = 80 as well.
  QTest::newRow("the header repeats and takes its room")
      << QList<CPagePiece>{Piece(20, false, 0, true), Piece(30, true, 0), Piece(30, false, 0), Piece(30, false, 0),
                           Piece(30, false, 0)}
      << QList<double>{20} << CSlices{{0, 3, -1}, {3, 5, 0}};
  // The header would fit, at 80 + 15 = 95, but its first row would not, at 125. Both move on, and
  // as the header itself opens the page, it isn't repeated: -1.
  QTest::newRow("a header never stays alone at the foot")
      << QList<CPagePiece>{Piece(80), Piece(15, false, 0, true), Piece(30, true, 0)} << QList<double>{15}
      << CSlices{{0, 1, -1}, {1, 3, -1}};
  // 20 + 30 + 40 = 90, and the first line of the note makes 105. It is kept with its row, so the
  // break comes before that row, and page two holds 20 + 40 + 15 + 15 = 90.
  QTest::newRow("a note's first line stays with its row")
      << QList<CPagePiece>{Piece(20, false, 0, true), Piece(30, true, 0), Piece(40, false, 0), Piece(15, true, 0),
                           Piece(15, false, 0)}
      << QList<double>{20} << CSlices{{0, 2, -1}, {2, 5, 0}};
}

void TestReport::piecesFallOntoPages() {
  QFETCH(QList<CPagePiece>, pieces);
  QFETCH(QList<double>, headers);
  QFETCH(CSlices, pages);
  CSlices actual;
  // The slices are copied into plain arrays of three numbers, the form in which the rows above
  // state them.
  for (const CPageSlice& slice : PaginatePieces(pieces, 100, headers))
    actual.append({slice.first, slice.end, slice.repeatedHeader});
  QCOMPARE(actual, pages);
}

void TestReport::rangeDialogCountsTheTrainings() {
  const QList<CTrainingRecord> trainings = Trainings(10);  // 23.12.2025 to 01.01.2026
  // The dialog knows no trainings; it asks this function whenever it needs a number. Both the
  // first and the last day belong to the period.
  const auto count = [&](QDate from, QDate to) {
    return int(std::count_if(trainings.begin(), trainings.end(), [&](const CTrainingRecord& t) {
      return t.StartDateTime().date() >= from && t.StartDateTime().date() <= to;
    }));
  };
  TReportRangeDialog dialog("Raport", "Pacjent: Żaneta Łężyńska (nr 3)", QDate(2025, 12, 23), QDate(2026, 1, 1), count);
  QCOMPARE(dialog.CountText(), QStringLiteral("Treningów w tym okresie: 10"));
  // Changing a day must update the count at once. 31 December and 1 January are left, with one
  // training each.
  dialog.FromEdit()->setDate(QDate(2025, 12, 31));
  QCOMPARE(dialog.CountText(), QStringLiteral("Treningów w tym okresie: 2"));
  QCOMPARE(dialog.From(), QDate(2025, 12, 31));
  auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  QVERIFY(ok->isEnabled());
  // The last day now lies before the first. The dialog keeps the days as entered, explains the
  // problem in place of the count, and blocks OK.
  dialog.ToEdit()->setDate(QDate(2025, 12, 30));
  QVERIFY(!ok->isEnabled());
  QCOMPARE(dialog.CountText(), QStringLiteral("Pierwszy dzień musi poprzedzać ostatni."));
  // Days without a training: nothing to print or save.
  dialog.FromEdit()->setDate(QDate(2026, 1, 5));
  dialog.ToEdit()->setDate(QDate(2026, 1, 20));
  QVERIFY(!ok->isEnabled());
  QCOMPARE(dialog.CountText(), QStringLiteral("Brak treningów w tych dniach."));
  // The period now runs from 1 to 20 January and holds one training, which is enough to allow OK
  // again.
  dialog.FromEdit()->setDate(QDate(2026, 1, 1));
  QVERIFY(ok->isEnabled());
  QCOMPARE(dialog.CountText(), QStringLiteral("Treningów w tym okresie: 1"));
  // The buttons are found by their full text, including the & that marks the shortcut key. The
  // result is null if a text has changed.
  const auto button = [&](const QString& text) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text() == text) return b;
    return static_cast<QPushButton*>(nullptr);
  };
  // The 30 days are counted back from the last training, not from today or from the last day
  // entered, 20 January: 29 days from 3 to 31 December and 1 January.
  QTest::mouseClick(button("Ostatnie &30 dni"), Qt::LeftButton);
  QCOMPARE(dialog.From(), QDate(2025, 12, 3));
  QCOMPARE(dialog.To(), QDate(2026, 1, 1));
  dialog.FromEdit()->setDate(QDate(2025, 12, 30));
  // Goes back to the days the dialog was opened with, the first and the last training.
  QTest::mouseClick(button("&Wszystkie treningi"), Qt::LeftButton);
  QCOMPARE(dialog.From(), QDate(2025, 12, 23));
  QVERIFY(ok->isEnabled());
  QCOMPARE(dialog.CountText(), QStringLiteral("Treningów w tym okresie: 10"));
}

void TestReport::progressViewReportsTheChosenDays() {
  TProgressView view(Module);
  view.ShowTrainings(kPatient, Trainings(10));  // 23.12.2025 to 01.01.2026
  QVERIFY(view.PrintButton()->isEnabled() && view.PdfButton()->isEnabled());
  // The view itself picks the trainings of these days, both ends included: numbers 3, 4 and 5. Of
  // these, number 4 has a note.
  CTrainingReport report = view.Report(QDate(2025, 12, 25), QDate(2025, 12, 27));
  report.SetPrintedOn(QDate(2026, 1, 2));
  const CPdf pdf(report);
  QVERIFY(pdf.Written());
  const QString text = pdf.Text();
  for (const QString& expected :
       {QStringLiteral("Pacjent: Żaneta Łężyńska (nr 3)"),
        QStringLiteral("Okres: 25.12.2025 – 27.12.2025, treningów: 3"), QStringLiteral("25.12.2025 12:00"),
        QStringLiteral("27.12.2025 12:00"), QStringLiteral("Notatka: Trening 4:")})
    QVERIFY2(text.contains(expected), qPrintable(expected + "\nnot in:\n" + text));
  // The days next to the period, on either side, must stay out of the report.
  QVERIFY(!text.contains("24.12.2025 12:00"));
  QVERIFY(!text.contains("28.12.2025 12:00"));
}

void TestReport::resultsViewReportsTheTrainingShown() {
  TResultsView view;
  CTrainingRecord training = SampleRecord(kPatient.id, 4);
  training.note = "Lepiej po przerwie.";
  // The view gets the names ready for display, but takes the patient's number from the record:
  // "(nr 3)" in the text below comes from there.
  view.ShowRecord(training, "Orlanta - Czytanie", kPatient.name);
  const CPdf pdf(view.Report());
  QVERIFY(pdf.Written());
  const QString text = pdf.Text();
  for (const QString& expected :
       {QStringLiteral("Pacjent: Żaneta Łężyńska (nr 3) — trening nr 4"),
        QStringLiteral("Ćwiczenie: Orlanta - Czytanie"), QStringLiteral("Rozpoczęty: 26.12.2025 12:00"),
        QStringLiteral("Lepiej po przerwie.")})
    QVERIFY2(text.contains(expected), qPrintable(expected + "\nnot in:\n" + text));
}

void TestReport::oneTrainingListsItsTasks() {
  CTrainingRecord training = SampleRecord(kPatient.id, 2);
  training.tasks = SampleTasks();
  const CPdf pdf(CTrainingReport::ForTraining(kPatient, training, Module));
  QVERIFY(pdf.Written());
  const QString text = pdf.Text();
  for (const QString& expected :
       {QStringLiteral("Zadania"), QStringLiteral("w nawiasie prawidłowa"), QStringLiteral("źle, po czasie"), QStringLiteral("jabłko, gruszka, śliwka"),
        QStringLiteral("warzywa, [owoce], meble, pojazdy"), QStringLiteral("warzywa → owoce"),
        QStringLiteral("poprawce"), QStringLiteral("pominięte"), QStringLiteral("nie liczone:"),
        QStringLiteral("4,5 s")})
    QVERIFY2(text.contains(expected), qPrintable(expected + "\nnot in:\n" + text));
  // The same three words stand in several tasks, so counting them shows that no task line is lost
  // or printed twice.
  QCOMPARE(text.count("jabłko, gruszka, śliwka"), 6);
  QVERIFY(!text.contains("brak szczegółów zadań"));

  // A training without task details keeps the heading and says below it that there are none. An
  // empty section could be taken for a training without tasks.
  const CPdf older(CTrainingReport::ForTraining(kPatient, SampleRecord(kPatient.id, 3), Module));
  QVERIFY(older.Written());
  QVERIFY2(older.Text().contains("Zadania brak szczegółów zadań"), qPrintable(older.Text()));
}

void TestReport::rangeAnalysesTheTasks() {
  QList<CTrainingRecord> trainings = Trainings(3);
  // The first and third trainings get the same tasks, so the totals below are twice those of one
  // set. The second has none and is reported apart, as 1 of 3.
  trainings[0].tasks = SampleTasks();
  trainings[2].tasks = SampleTasks();
  const CPdf pdf(RangeReport(trainings));
  QVERIFY(pdf.Written());
  const QString text = pdf.Text();
  for (const QString& expected :
       {QStringLiteral("Analiza zadań"), QStringLiteral("Najczęściej mylone:"),
        QStringLiteral("owoce: nie od razu 6 z 8; owoce → warzywa 6 razy"), QStringLiteral("Wybierana zamiast niej"),
        QStringLiteral("warzywa 6 razy, meble 2 razy"), QStringLiteral("poziom 2: 1,5 s (2 odpowiedzi)"),
        QStringLiteral("Bez szczegółów zadań (starsze): 1 z 3 treningów.")})
    QVERIFY2(text.contains(expected), qPrintable(expected + "\nnot in:\n" + text));
  // When no training in the period has details, one sentence replaces the whole analysis.
  const CPdf older(RangeReport(Trainings(2)));
  QVERIFY(older.Written());
  QVERIFY2(older.Text().contains("Analiza zadań Treningi z tych dni nie mają szczegółów zadań."),
           qPrintable(older.Text()));
}

QTEST_MAIN(TestReport)
#include "host_report_test.moc"

void TestReport::practiceAndTherapistStandOnTheReports_data() {
  // The first column picks the view that makes the report, the second the way it becomes a PDF:
  // written directly or sent through the printer. The head must be the same both ways.
  QTest::addColumn<QString>("report");
  QTest::addColumn<bool>("printed");
  QTest::newRow("one training, PDF") << "training" << false;
  QTest::newRow("one training, printed") << "training" << true;
  QTest::newRow("range, PDF") << "range" << false;
  QTest::newRow("range, printed") << "range" << true;
}

void TestReport::practiceAndTherapistStandOnTheReports() {
  QFETCH(QString, report);
  QFETCH(bool, printed);
  // Set once, as "Ustawienia programu…" saves them; a pasted line break stays out of the head line.
  QVERIFY((CProgramSettings{"Gabinet Logopedyczny „Słowo”,\nul. Polna 3, Lublin", "mgr Anna Kowalska"}.Save(
      CDataPaths::SettingsPath())));
  TResultsView results;
  results.ShowRecord(SampleRecord(kPatient.id, 4), "Orlanta - Czytanie", kPatient.name);
  TProgressView progress(Module);
  progress.ShowTrainings(kPatient, Trainings(3));
  // Made after the settings were saved, since the names are taken into the report when a view
  // builds it.
  const CTrainingReport made =
      report == "training" ? results.Report() : progress.Report(QDate(2025, 12, 23), QDate(2025, 12, 25));
  QTemporaryDir dir;
  const QString path = dir.filePath("report.pdf");
  if (printed) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QVERIFY(CPrinting::PrintOn(printer, made.PrintJob()) > 0);
  } else {
    QVERIFY(made.WritePdf(path));
  }
  const QStringList pages = PagesOf(path);
  QVERIFY(!pages.isEmpty());
  // Empty lines are dropped, so the first entry is the topmost text on the page, whatever margin
  // lies above it.
  const QStringList lines = pages.first().split(u'\n', Qt::SkipEmptyParts);
  // The practice heads the first page; the therapist stands with the patient.
  QCOMPARE(lines.value(0).trimmed(), QStringLiteral("Gabinet Logopedyczny „Słowo”, ul. Polna 3, Lublin"));
  QVERIFY2(Simplified(pages.first()).contains("Terapeuta: mgr Anna Kowalska"), qPrintable(pages.first()));

  // Emptied again, neither name nor its caption is left on the report.
  QVERIFY(CProgramSettings{}.Save(CDataPaths::SettingsPath()));
  // The same views, not shown anything new, now give reports without the names. The settings must
  // therefore be read again for each report and not be remembered by the view.
  const CPdf plain(report == "training" ? results.Report() : progress.Report(QDate(2025, 12, 23), QDate(2025, 12, 25)));
  QVERIFY(plain.Written());
  QVERIFY(!plain.Text().contains("Terapeuta"));
  QVERIFY(!plain.Text().contains("Słowo"));
}

namespace {

// Answers the next file dialog with a file in a folder, or cancels it (empty name); the folder it opened in.
class CFileDialogAnswer : public QObject {
 public:
  // Create it just before the call that opens the dialog. That call blocks, so the timer does its
  // work inside the dialog's event loop, and it answers one dialog only.
  explicit CFileDialogAnswer(QString answer) : answer_(std::move(answer)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      timer_.stop();
      // Read before a file is selected, because selecting one with a full path takes the dialog to
      // that file's folder.
      opened_ = dialog->directory().absolutePath();
      if (answer_.isEmpty()) {
        dialog->reject();
        return;
      }
      dialog->selectFile(answer_);
      // QFileDialog's accept() is protected in C++ but is a slot, so it can be called by name.
      QMetaObject::invokeMethod(dialog, "accept");
    });
    timer_.start();
  }
  // Stays empty if no file dialog appeared, so a comparison with a folder also shows that the
  // dialog was opened.
  QString Opened() const { return opened_; }

 private:
  QString answer_;
  QString opened_;
  QTimer timer_;
};

}  // namespace

void TestReport::fileDialogsOpenInTheFolderLastUsedForTheirKind() {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", home.path().toUtf8());
  QVERIFY(QDir(home.path()).mkpath("Documents"));
  QVERIFY(QDir(home.path()).mkpath("raporty"));
  QVERIFY(QDir(home.path()).mkpath("arkusze"));
  const QString documents = home.filePath("Documents");
  // Nothing has been saved yet, so each kind of file starts from the Documents folder.
  for (const char* kind : {CLastFolder::kReports, CLastFolder::kCsv, CLastFolder::kMaterial})
    QCOMPARE(CLastFolder::For(kind), documents);

  TResultsView results;
  results.ShowRecord(SampleRecord(kPatient.id, 4), "Orlanta - Czytanie", kPatient.name);
  TProgressView progress(Module);
  progress.ShowTrainings(kPatient, Trainings(3));
  {
    CFileDialogAnswer answer(home.filePath("raporty/trening.pdf"));
    QVERIFY(CReportCommands::SavePdf(&results, results.Report()));
    QCOMPARE(answer.Opened(), documents);
  }
  {
    CFileDialogAnswer answer(home.filePath("arkusze/treningi.csv"));
    // The click returns only after the dialog has been answered, so the folder and the exported
    // file can be checked right away.
    progress.ExportButton()->click();
    QCOMPARE(answer.Opened(), documents);  // a report went elsewhere: the spreadsheets keep their own folder
    QCOMPARE(QDir(home.filePath("arkusze")).entryList({"*.csv"}).size(), 1);
  }
  {
    // An empty name makes the helper cancel. SavePdf must then report false, while the dialog
    // still opened in the folder of the last saved report.
    CFileDialogAnswer cancelled{QString()};
    QVERIFY(!CReportCommands::SavePdf(&results, results.Report()));
    QCOMPARE(cancelled.Opened(), home.filePath("raporty"));
  }
  {
    CFileDialogAnswer cancelled{QString()};
    progress.ExportButton()->click();
    QCOMPARE(cancelled.Opened(), home.filePath("arkusze"));
  }
  // No material file was saved, so its folder is untouched by what happened to the reports and the
  // spreadsheets.
  QCOMPARE(CLastFolder::For(CLastFolder::kMaterial), documents);
  // A folder that went away is not offered; the Documents folder stands in.
  QVERIFY(QDir(home.filePath("raporty")).removeRecursively());
  QCOMPARE(CLastFolder::For(CLastFolder::kReports), documents);
  qputenv("HOME", oldHome);
}
