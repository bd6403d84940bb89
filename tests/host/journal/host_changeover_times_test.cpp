// A training's start read as the wall-clock time it was, on the days Poland changes its clocks.
#include <time.h>

#include <QLabel>
#include <QTableWidget>
#include <algorithm>

#include "CCsvExport.h"
#include "CRecordFormat.h"
#include "HostTestSupport.h"
#include "TProgressChart.h"
#include "TProgressView.h"
#include "TResultsView.h"

namespace {

// The module's value: days since 30 December 1899 plus the time of day as a fraction.
double Days(QDate date, QTime time) {
  return double(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

}  // namespace

class TestChangeoverTimes : public QObject {
  Q_OBJECT
 private slots:
  void theZoneIsWarsaw();
  void startsReadAsStored_data();
  void startsReadAsStored();
  void aFractionRoundingToMidnightIsTheNextDay();
};

// Without the zone the cases below could not fail.
void TestChangeoverTimes::theZoneIsWarsaw() {
  QCOMPARE(QDateTime(QDate(2026, 3, 28), QTime(10, 0)).offsetFromUtc(), 3600);
  QCOMPARE(QDateTime(QDate(2026, 3, 29), QTime(10, 0)).offsetFromUtc(), 7200);
  QCOMPARE(QDateTime(QDate(2026, 10, 25), QTime(10, 0)).offsetFromUtc(), 3600);
}

void TestChangeoverTimes::startsReadAsStored_data() {
  QTest::addColumn<QDate>("date");
  QTest::addColumn<QTime>("time");
  QTest::newRow("29 March, clocks forward, 10:00") << QDate(2026, 3, 29) << QTime(10, 0);
  QTest::newRow("29 March, 03:00 just after the gap") << QDate(2026, 3, 29) << QTime(3, 0);
  QTest::newRow("29 March, 23:59:30") << QDate(2026, 3, 29) << QTime(23, 59, 30);
  QTest::newRow("25 October, clocks back, 10:00") << QDate(2026, 10, 25) << QTime(10, 0);
  QTest::newRow("25 October, 02:30 of the hour told twice") << QDate(2026, 10, 25) << QTime(2, 30);
  QTest::newRow("25 October, 18:45") << QDate(2026, 10, 25) << QTime(18, 45);
  QTest::newRow("an ordinary day") << QDate(2026, 5, 4) << QTime(10, 0);
}

void TestChangeoverTimes::startsReadAsStored() {
  QFETCH(QDate, date);
  QFETCH(QTime, time);
  CTrainingRecord record = SampleRecord(3, 2);
  record.startTime = Days(date, time);

  const QDateTime start = record.StartDateTime();
  QCOMPARE(start.date(), date);
  QCOMPARE(start.time(), time);
  const QString shown = date.toString("dd.MM.yyyy") + " " + time.toString("HH:mm");
  QCOMPARE(CRecordFormat::DateTime(record), shown);

  // The same hour in every place it is shown: the CSV, the progress table, the results, the chart.
  const QByteArray csv = TrainingsCsv({record}, [](const QString& c) { return c; }, [](qint64) { return "Ż"; });
  QVERIFY2(csv.contains(";" + (date.toString("yyyy-MM-dd") + " " + time.toString("HH:mm:ss")).toUtf8() + ";"),
           csv.constData());

  TProgressView progress([](const QString& c) { return c; });
  progress.ShowTrainings(CPatient{3, "Żaneta Łężyńska", "", false}, {record});
  QCOMPARE(Cell(progress.Table(), 0, 1), shown);

  TResultsView results;
  results.ShowRecord(record, "Orlanta", "Żaneta Łężyńska");
  // The results give the start once, in the line under their title.
  const QList<QLabel*> labels = results.findChildren<QLabel*>();
  QVERIFY(std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) { return l->text() == "Orlanta, " + shown; }));

  CTrainingRecord sameDay = record;
  sameDay.startTime = Days(date, QTime(0, 30));
  QCOMPARE(TProgressChart::DateLabels({sameDay, record}).at(1), shown);
}

void TestChangeoverTimes::aFractionRoundingToMidnightIsTheNextDay() {
  const QDateTime start = DateTimeFromDays(Days(QDate(2026, 3, 28), QTime(0, 0)) + 1.0 - 1e-12);
  QCOMPARE(start, QDateTime(QDate(2026, 3, 29), QTime(0, 0)));
  // 0.4 ms before midnight rounds to the whole day, which is the next day's first moment, not an invalid time.
  const QDateTime late = DateTimeFromDays(Days(QDate(2026, 5, 4), QTime(0, 0)) + 1.0 - 0.4 / 86400000.0);
  QVERIFY(late.isValid());
  QCOMPARE(late, QDateTime(QDate(2026, 5, 5), QTime(0, 0)));
}

int main(int argc, char* argv[]) {
  // Before anything reads the time: the zone whose changeover days are tested.
  qputenv("TZ", "Europe/Warsaw");
  tzset();
  QApplication app(argc, argv);
  TestChangeoverTimes test;
  return QTest::qExec(&test, argc, argv);
}

#include "host_changeover_times_test.moc"
