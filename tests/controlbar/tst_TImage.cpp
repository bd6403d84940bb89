// Tests of the picture kinds the bar is made of: TImage decoding and drawing, TSpeedButton's pressed state.
#include <QTest>

#include "TImage.h"
#include "TSpeedButton.h"
#include "TestContainer.h"

namespace {

bool Load(TImage& image, const QByteArray& bytes) {
  return image.LoadBitmapFile(reinterpret_cast<const unsigned char*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size()));
}

// What the image draws over a grey background.
QImage Drawn(TImage& image) {
  QWidget back;
  back.resize(image.size());
  back.setAutoFillBackground(true);
  QPalette palette = back.palette();
  palette.setColor(QPalette::Window, Qt::gray);
  back.setPalette(palette);
  // As a child of the grey widget the image is drawn over it by grab(), so pixels the image leaves
  // alone stay grey.
  image.setParent(&back);
  image.move(0, 0);
  const QImage drawn = back.grab().toImage();
  // Detached before the grey widget goes out of scope: a parent deletes its children, and this
  // image belongs to the caller.
  image.setParent(nullptr);
  return drawn;
}

}  // namespace

class TestPictureKinds : public QObject {
  Q_OBJECT

 private slots:
  void decodesBitmapsOnly() {
    TImage image;
    QVERIFY(Load(image, testcontainer::SolidBitmap(Qt::red, 3, 2)));
    QCOMPARE(image.Picture().size(), QSize(3, 2));
    // A failed load must also drop the picture of the earlier good one, as the next check shows.
    QVERIFY(!Load(image, QByteArray("BM not really a bitmap")));
    QVERIFY(image.Picture().isNull());
    QVERIFY(Load(image, testcontainer::SolidBitmap(Qt::red)));
    image.SetEmptyPicture();
    QVERIFY(image.Picture().isNull());
  }

  void drawing_data() {
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QPoint>("outside");
    // A negative outside point means there is none to check. Centring is on as well, so this row
    // also shows that stretching wins over it.
    QTest::newRow("stretched fills") << true << true << QPoint(39, 29) << QPoint(-1, -1);
    // A centred picture of 10 by 10 in a control of 40 by 30 covers x 15 to 24 and y 10 to 19.
    QTest::newRow("centred") << false << true << QPoint(20, 15) << QPoint(2, 2);
    QTest::newRow("top left") << false << false << QPoint(2, 2) << QPoint(20, 15);
  }
  void drawing() {
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);
    TImage image;
    image.SetStretch(stretch);
    image.SetCenter(center);
    image.resize(40, 30);
    QVERIFY(Load(image, testcontainer::SolidBitmap(Qt::red, 10, 10)));
    // Without auto-size, loading a picture leaves the control's own size alone.
    QCOMPARE(image.size(), QSize(40, 30));
    const QImage drawn = Drawn(image);
    QCOMPARE(QColor(drawn.pixel(inside)), QColor(Qt::red));
    if (outside.x() >= 0) QCOMPARE(QColor(drawn.pixel(outside)), QColor(Qt::gray));
  }

  void autoSizeTakesThePictureSize() {
    TImage image;
    image.SetAutoSize(true);
    QVERIFY(Load(image, testcontainer::SolidBitmap(Qt::blue, 7, 5)));
    QCOMPARE(image.size(), QSize(7, 5));
  }

  void speedButtonIsDownWhileHeld() {
    TSpeedButton button;
    button.resize(30, 20);
    int clicks = 0, ups = 0;
    button.OnClick = [&](QObject*) { ++clicks; };
    // Counts a release only if the button is already up when the handler runs, so the pressed
    // state must be cleared before OnMouseUp is called.
    button.OnMouseUp = [&](QObject*, TMouseButton, Qt::KeyboardModifiers, int, int) { ups += button.IsDown() ? 0 : 1; };
    QTest::mousePress(&button, Qt::LeftButton);
    QVERIFY(button.IsDown());
    QCOMPARE(clicks, 0);
    QTest::mouseRelease(&button, Qt::LeftButton);
    QVERIFY(!button.IsDown());
    QCOMPARE(ups, 1);
    QCOMPARE(clicks, 1);
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(100, 100));  // released outside: no click
    QCOMPARE(clicks, 1);
  }
};

QTEST_MAIN(TestPictureKinds)
#include "tst_TImage.moc"
