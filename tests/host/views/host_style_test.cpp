// The program's style: the pictures it gives without reading files by their names alone.
#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionFrame>
#include <QTest>

#include "CHostStyle.h"

namespace {

const QString kGroupBoxFrame = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");

}  // namespace

class TestHostStyle : public QObject {
  Q_OBJECT
 private slots:
  void theCacheKeyIsTheOneQPixmapUses();
  void aGroupBoxFrameLeavesItsPictureInTheCache();
  void theMenuBarsOverflowIconIsDrawn();
};

void TestHostStyle::theCacheKeyIsTheOneQPixmapUses() {
  QPixmapCache::clear();
  const QPixmap read(kGroupBoxFrame);
  QVERIFY(!read.isNull());
  QPixmap found;
  QVERIFY(QPixmapCache::find(CHostStyle::PixmapCacheKey(kGroupBoxFrame), &found));
  QCOMPARE(found.cacheKey(), read.cacheKey());
}

void TestHostStyle::aGroupBoxFrameLeavesItsPictureInTheCache() {
  QPixmapCache::clear();
  CHostStyle style;
  QGroupBox box("1. Ćwiczenie");
  box.resize(200, 100);
  QStyleOptionFrame option;
  option.initFrom(&box);
  QImage canvas(200, 100, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  style.drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, &box);
  painter.end();
  QPixmap found;
  QVERIFY(QPixmapCache::find(CHostStyle::PixmapCacheKey(kGroupBoxFrame), &found));
  QCOMPARE(found.size(), QPixmap(kGroupBoxFrame).size());
  QCOMPARE(found.toImage(), QImage(kGroupBoxFrame).convertToFormat(found.toImage().format()));
}

void TestHostStyle::theMenuBarsOverflowIconIsDrawn() {
  CHostStyle style;
  const QImage icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16).toImage();
  QCOMPARE(icon.size(), QSize(16, 16));
  int painted = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) painted += qAlpha(icon.pixel(x, y)) > 0 ? 1 : 0;
  QVERIFY(painted > 8);
}

QTEST_MAIN(TestHostStyle)
#include "host_style_test.moc"
