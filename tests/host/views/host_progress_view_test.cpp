// The progress table at the width the main window gives it: every column wide enough for its cells and header.
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include "HostTestSupport.h"
#include "TProgressChart.h"
#include "TProgressView.h"

class TestProgressView : public QObject {
  Q_OBJECT
 private slots:
  void columnsShowTheirTextWhole();
  void chartGetsTheLargerShare();
  void chartDatesTellSameDayTrainingsApart();
};

void TestProgressView::columnsShowTheirTextWhole() {
  CTrainingRecord brokenOff = SampleRecord(1, 2);
  brokenOff.usrBreak = true;
  CTrainingRecord tooShort = SampleRecord(1, 3);
  tooShort.percent = 0;
  TProgressView view([](const QString& code) { return code + " - Czytanie"; });
  view.resize(760, 600);  // the tab beside the left column of a 1180-pixel main window
  view.ShowTrainings("Anna Wiśniewska", {SampleRecord(1, 1), brokenOff, tooShort});
  view.show();
  QApplication::processEvents();

  QTableWidget* table = view.Table();
  QHeaderView* header = table->horizontalHeader();
  // An item's text is elided when it is wider than its cell less the delegate's margin on both sides.
  const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
  for (int column = 0; column < table->columnCount(); ++column) {
    QVERIFY(header->sectionSize(column) >= header->sectionSizeHint(column));
    for (int row = 0; row < table->rowCount(); ++row) {
      const QString text = table->item(row, column)->text();
      QVERIFY2(table->fontMetrics().horizontalAdvance(text) + margins <= header->sectionSize(column), qPrintable(text));
    }
  }
  QVERIFY(header->length() <= table->viewport()->width());
  QVERIFY(!table->horizontalScrollBar()->isVisible());
}

// The chart is what shows progress at a glance; a few rows of table need little room.
void TestProgressView::chartGetsTheLargerShare() {
  TProgressView view([](const QString& code) { return code; });
  view.resize(760, 600);
  view.ShowTrainings("Anna Wiśniewska", {SampleRecord(1, 1), SampleRecord(1, 2)});
  view.show();
  QApplication::processEvents();
  QVERIFY2(view.Chart()->height() > view.Table()->height(),
           qPrintable(QStringLiteral("chart %1, table %2").arg(view.Chart()->height()).arg(view.Table()->height())));
}

void TestProgressView::chartDatesTellSameDayTrainingsApart() {
  const CTrainingRecord monday = SampleRecord(1, 1);  // 23.12. 12:00
  CTrainingRecord mondayEvening = SampleRecord(1, 1);
  mondayEvening.startTime += 0.25;                     // 23.12. 18:00
  const CTrainingRecord tuesday = SampleRecord(1, 2);  // 24.12. 12:00
  QCOMPARE(TProgressChart::DateLabels({}), QStringList{});
  QCOMPARE(TProgressChart::DateLabels({monday, tuesday}), (QStringList{"23.12.", "24.12."}));
  QCOMPARE(TProgressChart::DateLabels({monday, mondayEvening, tuesday}),
           (QStringList{"23.12. 12:00", "23.12. 18:00", "24.12."}));
}

QTEST_MAIN(TestProgressView)
#include "host_progress_view_test.moc"
