// The program's style: the pictures it gives without reading files by their names alone, and the notices' looks.
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTest>
#include <QThread>

#include "CHostStyle.h"
#include "TNoticeLabel.h"

namespace {

int ThreadsOfThisProcess() { return static_cast<int>(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// A frame as tall as a window, drawn by a style onto the window's colour.
QImage TallFrame(const QStyle& style, QStyle::PrimitiveElement element) {
  QImage canvas(320, 700, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(QApplication::palette().window().color());
  QPainter painter(&canvas);
  if (element == QStyle::PE_FrameTabWidget) {
    QTabWidget tabs;
    QStyleOptionTabWidgetFrame option;
    option.initFrom(&tabs);
    option.rect = QRect(6, 30, 300, 660);
    option.shape = QTabBar::RoundedNorth;
    style.drawPrimitive(element, &option, &painter, &tabs);
  } else {
    QGroupBox box("1. Ćwiczenie");
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = QRect(6, 10, 300, 680);
    style.drawPrimitive(element, &option, &painter, &box);
  }
  return canvas;
}

}  // namespace

class TestHostStyle : public QObject {
  Q_OBJECT
 private slots:
  void theMenuBarsOverflowIconIsDrawn();
  void theOverflowIconIsDrawnWhenFirstAskedFor();
  void tallFramesAreDrawnWithoutThreads();
  void tallFramesLookAsTheStyleDrawsThem_data();
  void tallFramesLookAsTheStyleDrawsThem();
  void groupBoxFramesLookAsTheStyleDrawsThem_data();
  void groupBoxFramesLookAsTheStyleDrawsThem();
  void aNoticeLooksAsItsStyleSheetSaysOnceShown();
};

void TestHostStyle::theMenuBarsOverflowIconIsDrawn() {
  CHostStyle style;
  const QImage icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16).toImage();
  QCOMPARE(icon.size(), QSize(16, 16));
  int painted = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) painted += qAlpha(icon.pixel(x, y)) > 0 ? 1 : 0;
  QVERIFY(painted > 8);
}

void TestHostStyle::theOverflowIconIsDrawnWhenFirstAskedFor() {
  CHostStyle style;
  const QIcon icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  QCOMPARE(icon.actualSize(QSize(32, 32)), QSize(16, 16));
  QCOMPARE(icon.actualSize(QSize(8, 8)), QSize(8, 8));
  const QImage normal = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  QCOMPARE(icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), normal);  // drawn once, kept
  QCOMPARE(icon.pixmap(QSize(8, 8)).size(), QSize(8, 8));
  // The disabled look is the style's, as for a picture given as a pixmap.
  const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
  QStyleOption option;
  option.palette = QApplication::palette();
  QCOMPARE(disabled, QApplication::style()
                         ->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(normal), &option)
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32));
  QVERIFY(disabled != normal);
  // Painted into a larger rectangle, it keeps its size in the middle.
  QImage canvas(24, 24, QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  icon.paint(&painter, QRect(0, 0, 24, 24));
  painter.end();
  QCOMPARE(canvas.copy(4, 4, 16, 16), normal);
}

void TestHostStyle::tallFramesAreDrawnWithoutThreads() {
  CHostStyle style;
  const int before = ThreadsOfThisProcess();
  TallFrame(style, QStyle::PE_FrameTabWidget);
  TallFrame(style, QStyle::PE_FrameGroupBox);
  QCOMPARE(ThreadsOfThisProcess(), before);
  // The style beneath, drawing at once, would have started them (on a machine with more than one core).
  if (QThread::idealThreadCount() > 1) {
    TallFrame(*style.baseStyle(), QStyle::PE_FrameTabWidget);
    QVERIFY2(ThreadsOfThisProcess() > before, "the engine blends tall frames at once again: the strips can go");
  }
}

void TestHostStyle::tallFramesLookAsTheStyleDrawsThem_data() {
  QTest::addColumn<int>("element");
  QTest::newRow("tab widget") << static_cast<int>(QStyle::PE_FrameTabWidget);
  QTest::newRow("group box") << static_cast<int>(QStyle::PE_FrameGroupBox);
}

void TestHostStyle::tallFramesLookAsTheStyleDrawsThem() {
  QFETCH(int, element);
  CHostStyle style;
  const auto kind = static_cast<QStyle::PrimitiveElement>(element);
  const QImage drawn = TallFrame(style, kind);
  QCOMPARE(drawn, TallFrame(*style.baseStyle(), kind));
  QVERIFY(drawn != TallFrame(style, QStyle::PE_Frame));  // something was drawn
}

void TestHostStyle::groupBoxFramesLookAsTheStyleDrawsThem_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<bool>("checkable");
  QTest::addColumn<QSize>("size");
  QTest::newRow("titled") << "2. Pacjent" << false << QSize(300, 120);
  QTest::newRow("low") << "3. Trening" << false << QSize(300, 30);
  QTest::newRow("untitled") << QString() << false << QSize(200, 90);
  QTest::newRow("checkable") << "Pokaż" << true << QSize(200, 90);
  QTest::newRow("checkable, untitled") << QString() << true << QSize(200, 90);
}

// The frame is drawn from the picture read once, where it lies as the style beneath lays it.
void TestHostStyle::groupBoxFramesLookAsTheStyleDrawsThem() {
  QFETCH(QString, title);
  QFETCH(bool, checkable);
  QFETCH(QSize, size);
  QGroupBox box(title);
  box.setCheckable(checkable);
  QStyleOptionFrame option;
  option.initFrom(&box);
  option.rect = QRect(QPoint(5, 5), size);
  const auto draw = [&](const QStyle& style) {
    QImage canvas(size + QSize(10, 10), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QApplication::palette().window().color());
    QPainter painter(&canvas);
    style.drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, &box);
    return canvas;
  };
  CHostStyle style;
  const QImage drawn = draw(style);
  QCOMPARE(drawn, draw(*style.baseStyle()));
  QImage empty(drawn.size(), drawn.format());
  empty.fill(QApplication::palette().window().color());
  QVERIFY(drawn != empty);
}

// The notice waits with its style sheet until shown, yet a status bar is as high as with the sheet from the start,
// before and after the notice appears, and the shown notice is the same size as a label styled from the start.
void TestHostStyle::aNoticeLooksAsItsStyleSheetSaysOnceShown() {
  const QString sheet = "QLabel { background: #fff1c2; color: #5a4300; padding: 2px 6px; }";
  QMainWindow styled;
  auto* reference = new QLabel(&styled);
  reference->setStyleSheet(sheet);
  styled.statusBar()->addPermanentWidget(reference);
  reference->hide();
  QMainWindow waiting;
  auto* notice = new TNoticeLabel(sheet, QMargins(6, 2, 6, 2), &waiting);
  waiting.statusBar()->addPermanentWidget(notice);
  notice->hide();
  styled.show();
  waiting.show();
  QVERIFY(notice->styleSheet().isEmpty());
  const int height = styled.statusBar()->sizeHint().height();
  QCOMPARE(waiting.statusBar()->sizeHint().height(), height);

  reference->setText("1 wynik czeka na zapis do bazy");
  notice->setText(reference->text());
  reference->show();
  notice->show();
  QCOMPARE(notice->styleSheet(), sheet);
  QCOMPARE(notice->contentsMargins(), reference->contentsMargins());
  QCOMPARE(notice->sizeHint(), reference->sizeHint());
  QCOMPARE(waiting.statusBar()->sizeHint().height(), height);
}

QTEST_MAIN(TestHostStyle)
#include "host_style_test.moc"
