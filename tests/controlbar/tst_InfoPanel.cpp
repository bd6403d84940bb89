// Tests of InfoPanel on a 1024 x 768 display: its place, its 34 controls and the summary texts.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "InfoPanel.h"
#include "TGroupBox.h"
#include "TLabel.h"

namespace {

// Compares a real InfoPanel with fixed tables: its geometry, a sample of its controls by number,
// and the texts that ShowSummary writes. Each test function builds its own panel, so nothing
// carries over from one data row to the next. A function ending in _data fills the rows that its
// namesake fetches, one run per row. Snapshot keeps the times and levels constant and lets only
// the answer counts vary. The place check depends on main having set up the display before the
// application object exists.
CSummaryFigures Snapshot(int correct, int incorrect, int late) {
  CSummaryFigures r;
  r.startTime = EncodeDateTime({2026, 12, 22, 14, 5, 9, 0});
  // 125 seconds is 2 minutes 5 seconds, shown as "00:02:05" in control 7.
  r.workTime = HMSToTime(125);
  // The two levels differ, so a panel that swapped controls 12 and 13 would fail.
  r.levelStart = 3;
  r.levelStop = 4;
  r.correct = correct;
  r.incorrect = incorrect;
  r.timeExp = late;
  r.total = correct + incorrect;  // a late answer is also a wrong one
  r.corrections = 1;
  return r;
}

}  // namespace

class TestInfoPanel : public QObject {
  Q_OBJECT

 private slots:
  void placedAboveTheBarOnTheDisplay() {
    InfoPanel panel(nullptr);
    // Centred across: (1024 - 457) / 2 is 283 in whole pixels. The bottom edge is at 438 + 230 =
    // 668, which leaves 100 pixels below the panel.
    QCOMPARE(panel.geometry(), QRect(283, 438, 457, 230));
  }

  // Positions are relative to the parent: control 10 at (8, 16) in group box 9 at (24, 88) is at
  // (32, 104) on the panel. "Data" is what the value labels hold until ShowSummary runs.
  void controlsAsTabled_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("parent");  // 0 the panel, else the group box's number
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::newRow("1") << 1 << 0 << QPoint(32, 40) << "Zatrzymanie" << false;
    QTest::newRow("4") << 4 << 0 << QPoint(30, 208) << "Liczba prezentacji d\u017Awi\u0119kowych" << false;
    QTest::newRow("5 title") << 5 << 0 << QPoint(8, 8) << "Trening - podsumowanie" << true;
    QTest::newRow("6") << 6 << 0 << QPoint(128, 40) << "Data" << true;
    QTest::newRow("9 group") << 9 << 0 << QPoint(24, 88) << "Poziom" << false;
    QTest::newRow("10") << 10 << 9 << QPoint(8, 16) << "pocz\u0105tkowy" << false;
    QTest::newRow("13") << 13 << 9 << QPoint(104, 36) << "Data" << true;
    QTest::newRow("14 group") << 14 << 0 << QPoint(232, 88) << "Odpowiedzi" << false;
    QTest::newRow("17") << 17 << 14 << QPoint(8, 48) << "op\u00F3\u017Anione" << false;
    QTest::newRow("21") << 21 << 14 << QPoint(170, 48) << "%)" << false;
    QTest::newRow("31") << 31 << 14 << QPoint(96, 80) << "Data" << true;
    QTest::newRow("32") << 32 << 0 << QPoint(232, 64) << "Czas do ko\u0144ca" << false;
    QTest::newRow("34") << 34 << 0 << QPoint(328, 64) << "Data" << true;
  }
  void controlsAsTabled() {
    QFETCH(int, number);
    QFETCH(int, parent);
    QFETCH(QPoint, pos);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    InfoPanel panel(nullptr);
    QWidget* control = panel.Control(number);
    QCOMPARE(control->parentWidget(), parent == 0 ? static_cast<QWidget*>(&panel) : panel.Control(parent));
    QCOMPARE(control->pos(), pos);
    // Text gives Windows-1250 bytes, so they are converted before the comparison with the Unicode
    // table.
    QCOMPARE(FromCp1250(panel.Text(number)), text);
    QCOMPARE(control->font().family(), QString("MS Sans Serif"));
    QCOMPARE(control->font().pixelSize(), 11);
    QCOMPARE(control->font().bold(), bold);
    if (qobject_cast<TLabel*>(control)) QCOMPARE(control->height(), 13);
  }

  void groupBoxSizes() {
    InfoPanel panel(nullptr);
    QCOMPARE(panel.Control(9)->size(), QSize(185, 57));
    QCOMPARE(panel.Control(14)->size(), QSize(205, 105));
    // findChildren also searches inside the group boxes, so one extra helper widget anywhere in
    // the panel would break this count.
    QCOMPARE(panel.findChildren<QWidget*>().size(), InfoPanel::kControls);
  }

  // Percentages lose their fraction instead of being rounded: 2 of 3 is 66.67 and shows "66,00", 1
  // of 6 shows "16,00". Right and wrong may therefore add up to 99. With no answers the total is
  // zero and all three must still read "0,00".
  void summary_data() {
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("incorrect");
    QTest::addColumn<int>("late");
    QTest::addColumn<QStringList>("percentages");
    QTest::newRow("2 of 3") << 2 << 1 << 0 << QStringList{"66,00", "33,00", "0,00"};
    QTest::newRow("no answers") << 0 << 0 << 0 << QStringList{"0,00", "0,00", "0,00"};
    QTest::newRow("all late") << 0 << 7 << 7 << QStringList{"0,00", "100,00", "100,00"};
    QTest::newRow("4 right, 2 wrong, one of them late") << 4 << 2 << 1 << QStringList{"66,00", "33,00", "16,00"};
  }
  void summary() {
    QFETCH(int, correct);
    QFETCH(int, incorrect);
    QFETCH(int, late);
    QFETCH(QStringList, percentages);
    InfoPanel panel(nullptr);
    // Hidden first, so the check below passes only if ShowSummary itself shows the panel.
    panel.hide();
    // 15 minutes less the 125 seconds worked is 775 seconds, the "00:12:55" in control 34.
    panel.ShowSummary(Snapshot(correct, incorrect, late), HMSToTime(15 * 60));
    QVERIFY(!panel.isHidden());
    QCOMPARE(panel.Text(6), std::string("2026-12-22 14:05:09"));
    QCOMPARE(panel.Text(7), std::string("00:02:05"));
    QCOMPARE(panel.Text(34), std::string("00:12:55"));
    QCOMPARE(panel.Text(12), std::string("3"));
    QCOMPARE(panel.Text(13), std::string("4"));
    QCOMPARE(panel.Text(8), std::string("0"));
    QCOMPARE(panel.Text(31), std::string("1"));
    QCOMPARE(panel.Text(25), std::to_string(correct));
    QCOMPARE(panel.Text(26), std::to_string(incorrect));
    QCOMPARE(panel.Text(27), std::to_string(late));
    QCOMPARE(QString::fromStdString(panel.Text(28)), percentages[0]);
    QCOMPARE(QString::fromStdString(panel.Text(29)), percentages[1]);
    QCOMPARE(QString::fromStdString(panel.Text(30)), percentages[2]);
  }

  // 999 and 1000 lie on either side of the first group separator. The minus sign stays attached to
  // the first group.
  void groupedNumbers_data() {
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0LL << "0,00";
    QTest::newRow("999") << 999LL << "999,00";
    QTest::newRow("1000") << 1000LL << "1 000,00";
    QTest::newRow("1234567") << 1234567LL << "1 234 567,00";
    QTest::newRow("-1234") << -1234LL << "-1 234,00";
  }
  void groupedNumbers() {
    QFETCH(qlonglong, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatGroupedTwoDecimals(value)), text);
  }
};

// The panel places itself from the display's size, so the display is made 1024 x 768.
int main(int argc, char** argv) {
  QTemporaryDir dir;
  QFile config(dir.filePath("screen.json"));
  config.open(QIODevice::WriteOnly);
  config.write(R"({"screens":[{"name":"s","x":0,"y":0,"width":1024,"height":768,)"
               R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
  // Closing flushes the text to disk before the platform plugin reads it.
  config.close();
  // Qt picks its platform while QApplication is constructed, so the variable must be set before
  // that line.
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit());
  QApplication app(argc, argv);
  TestInfoPanel test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_InfoPanel.moc"
