// Figures another program wrote out of range: shown as none the same way in the window's rows, the tables and the CSV.
#include "CCsvExport.h"
#include "CRecordFormat.h"
#include "HostTestSupport.h"

namespace {

QString Row(const CTrainingRecord& record, const QString& label) {
  for (const CRecordFormat::CRow& row : CRecordFormat::ResultRows(record))
    if (row.label == label) return row.value;
  return "(brak wiersza)";
}

// The CSV line of the one record, cut into its cells.
QStringList Cells(const CTrainingRecord& record) {
  const QList<QByteArray> lines =
      TrainingsCsv({record}, [](const QString& code) { return code; }, [](qint64) { return QString("Anna"); })
          .split('\n');
  return QString::fromUtf8(lines.value(1)).trimmed().split(u';');
}

enum CCsvColumn { kWork = 4, kPause = 5, kScore = 14, kShortest = 15, kLongest = 17 };

}  // namespace

class TestOutOfRange : public QObject {
  Q_OBJECT
 private slots:
  void shownAsNoneEverywhere_data();
  void shownAsNoneEverywhere();
};

void TestOutOfRange::shownAsNoneEverywhere_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("label");  // the results view's row that shows it
  QTest::addColumn<int>("column");     // the CSV's column
  QTest::newRow("a pause of 1e300 s") << "pause" << 1e300 / 86400 << "Czas przerw" << int(kPause);
  QTest::newRow("a negative work time") << "work" << -754.0 / 86400 << "Czas treningu (z przerwami)" << int(kWork);
  QTest::newRow("an endless work time") << "work" << qInf() << "Czas treningu (z przerwami)" << int(kWork);
  QTest::newRow("more right answers than answers") << "correct" << 12.0 << "Odsetek poprawnych" << -1;
  QTest::newRow("a negative count of right answers") << "correct" << -3.0 << "Odsetek poprawnych" << -1;
  QTest::newRow("a score past 100") << "score" << 1e30 << "Wynik" << int(kScore);
  QTest::newRow("a score not a number") << "score" << qQNaN() << "Wynik" << int(kScore);
  QTest::newRow("a reaction not a number") << "minReaction" << qQNaN() << "Najkrótsza reakcja" << int(kShortest);
  QTest::newRow("a negative reaction") << "maxReaction" << -5.0 << "Najdłuższa reakcja" << int(kLongest);
}

void TestOutOfRange::shownAsNoneEverywhere() {
  QFETCH(QString, field);
  QFETCH(double, value);
  QFETCH(QString, label);
  QFETCH(int, column);
  CTrainingRecord record = SampleRecord(1, 1);
  // The sample record is in range: every figure shows.
  QVERIFY(Row(record, label) != "—");
  if (field == "pause") record.pauseTime = value;
  if (field == "work") record.workTime = value;
  if (field == "correct") record.correct = qint32(value);
  if (field == "score") record.score = float(value);
  if (field == "minReaction") record.minReaction = float(value);
  if (field == "maxReaction") record.maxReaction = float(value);
  QCOMPARE(Row(record, label), QString("—"));
  if (field == "correct") QCOMPARE(CRecordFormat::Share(record), QString("—"));
  if (field == "score") QCOMPARE(CRecordFormat::Score(record), QString("—"));
  const QStringList cells = Cells(record);
  QCOMPARE(cells.size(), 22);
  if (column >= 0) QCOMPARE(cells[column], QString());
  // The other figures of the line stay as they are.
  if (field != "work") QCOMPARE(cells[kWork], QString("754"));
}

QTEST_MAIN(TestOutOfRange)
#include "host_out_of_range_test.moc"
