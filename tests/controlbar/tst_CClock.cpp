// Tests of CClock: layer rectangles, state rounding and clamping, the frame table and loading changed layers only.
#include <QTest>
#include <cmath>
#include <limits>

#include "CClock.h"
#include "RESDATFILE.h"
#include "TImage.h"
#include "TestContainer.h"

using testcontainer::FrameColor;

namespace {

// The colour of the frame a layer shows, or an invalid colour when its picture is empty.
QColor ShownColor(const CClock& clock, int layer) {
  // Sampling one pixel is enough because the frames written by WriteClockContainer are of one
  // solid colour. The null check comes first since an empty image has no pixel (0, 0) to read.
  const QImage& picture = clock.Layer(layer)->Picture();
  return picture.isNull() ? QColor() : QColor(picture.pixel(0, 0));
}

// QImage gives a new cache key whenever its data is replaced or altered, so an unchanged key shows
// that a layer was not loaded again, even where the same frame would have given the same colour.
std::array<qint64, CClock::kLayers> PictureKeys(const CClock& clock) {
  std::array<qint64, CClock::kLayers> keys{};
  for (int i = 0; i < CClock::kLayers; ++i) keys[i] = clock.Layer(i)->Picture().cacheKey();
  return keys;
}

}  // namespace

// QTest runs initTestCase before the other slots, so the container of clock frames is written once
// and then read by the tests through fullPath_. Each test builds its own RESDATFILE and clock, so
// no state passes between tests. The owner widget is declared before the clock: locals are
// destroyed in reverse order, and the clock must be gone before its parent would delete it.
class TestCClock : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::string fullPath_;

 private slots:
  void initTestCase() { fullPath_ = testcontainer::WriteClockContainer(dir_.filePath("clock.dat")); }

  // The eight rectangles tile the 88 x 88 face without gaps: full-width strips at top and bottom,
  // strips at left and right between them, then four quadrants. Across the middle, 14 + 30 + 29 +
  // 15 = 88.
  void layerRectangles_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("layer");
    QTest::addColumn<QRect>("rect");
    const QRect at88[8] = {{0, 0, 88, 14},   {0, 73, 88, 15},  {0, 14, 14, 59},  {73, 14, 15, 59},
                           {14, 14, 30, 30}, {44, 14, 29, 30}, {14, 44, 30, 29}, {44, 44, 29, 29}};
    for (int i = 0; i < 8; ++i) QTest::addRow("88 layer %d", i) << 88 << i << at88[i];
    // 31/192 in single precision lies just below 31/192, so the left strip is 30 pixels wide.
    QTest::newRow("192 left strip") << 192 << 2 << QRect(0, 32, 30, 129);
  }
  void layerRectangles() {
    QFETCH(int, side);
    QFETCH(int, layer);
    QFETCH(QRect, rect);
    RESDATFILE container(fullPath_);
    QWidget owner;
    CClock clock(&owner, container);
    clock.SetFaceSize(side);
    QCOMPARE(clock.size(), QSize(side, side));
    QCOMPARE(clock.Layer(layer)->geometry(), rect);
  }

  // The state is the position scaled to 60 steps: 0.99 x 60 = 59.4 gives 59. The switch from 0 to
  // 1 lies slightly above one half, as 0.0084 x 60 = 0.504 still gives 0 while 0.0085 x 60 = 0.51
  // gives 1.
  void positionToState_data() {
    QTest::addColumn<float>("position");
    QTest::addColumn<float>("stored");
    QTest::addColumn<int>("state");
    QTest::newRow("full") << 1.0f << 1.0f << 60;
    QTest::newRow("0.99") << 0.99f << 0.99f << 59;
    QTest::newRow("half rounds down") << 0.5f << 0.5f << 30;
    QTest::newRow("0.0084") << 0.0084f << 0.0084f << 0;
    QTest::newRow("0.0085") << 0.0085f << 0.0085f << 1;
    QTest::newRow("below 0") << -0.3f << 0.0f << 0;
    QTest::newRow("above 1") << 7.0f << 1.0f << 60;
    // NaN compares false with both bounds, so clamping by comparison alone could let it through;
    // it has to end as position 0.
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0.0f << 0;
    QTest::newRow("-inf") << -std::numeric_limits<float>::infinity() << 0.0f << 0;
  }
  void positionToState() {
    QFETCH(float, position);
    QFETCH(float, stored);
    QFETCH(int, state);
    RESDATFILE container(fullPath_);
    QWidget owner;
    CClock clock(&owner, container);
    clock.SetPosition(position);
    QCOMPARE(clock.Position(), stored);
    QCOMPARE(clock.State(), state);
  }

  // A frame's hexadecimal number is the state at which that layer's picture last changed, and the
  // layer holds it until the next change. Layer 7 at state 50 still shows 31, which is 49, and
  // from 51 to 55 it shows 33, which is 51.
  void frameNames_data() {
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("name");
    const struct {
      int layer, state;
      const char* name;
    } rows[] = {
        {0, 0, "std\\clock_0_00.bmp"},  {0, 59, "std\\clock_0_00.bmp"}, {0, 60, "std\\clock_0_3C.bmp"},
        {1, 60, "std\\clock_1_00.bmp"}, {3, 33, "std\\clock_3_00.bmp"}, {4, 15, "std\\clock_4_0F.bmp"},
        {4, 16, "std\\clock_4_10.bmp"}, {4, 60, "std\\clock_4_3C.bmp"}, {5, 45, "std\\clock_5_00.bmp"},
        {5, 46, "std\\clock_5_2E.bmp"}, {5, 60, "std\\clock_5_3C.bmp"}, {6, 15, "std\\clock_6_00.bmp"},
        {6, 31, "std\\clock_6_1F.bmp"}, {6, 59, "std\\clock_6_1F.bmp"}, {6, 60, "std\\clock_6_3C.bmp"},
        {7, 30, "std\\clock_7_00.bmp"}, {7, 31, "std\\clock_7_1F.bmp"}, {7, 49, "std\\clock_7_31.bmp"},
        {7, 50, "std\\clock_7_31.bmp"}, {7, 51, "std\\clock_7_33.bmp"}, {7, 55, "std\\clock_7_33.bmp"},
        {7, 56, "std\\clock_7_38.bmp"}, {7, 59, "std\\clock_7_38.bmp"}, {7, 60, "std\\clock_7_3C.bmp"},
    };
    for (const auto& r : rows) QTest::addRow("layer %d state %d", r.layer, r.state) << r.layer << r.state << r.name;
  }
  void frameNames() {
    QFETCH(int, layer);
    QFETCH(int, state);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(CClock::FrameName(layer, state)), name);
  }

  // At state 60 layer 0 and the quadrants 4 to 7 use frame 3C, while strips 1 to 3 use frame 00.
  // Setting the position that is already shown must leave all eight cache keys as they were.
  void newClockShowsStateSixtyAndRepeatsNothing() {
    RESDATFILE container(fullPath_);
    QWidget owner;
    CClock clock(&owner, container);
    QCOMPARE(clock.State(), 60);
    for (int layer = 0; layer < 8; ++layer) {
      QCOMPARE(clock.ShownName(layer), CClock::FrameName(layer, 60));
      const int number = layer == 0 || layer >= 4 ? 0x3C : 0;
      QCOMPARE(ShownColor(clock, layer), FrameColor(layer, number));
    }
    const auto before = PictureKeys(clock);
    clock.SetPosition(1.0f);
    QCOMPARE(PictureKeys(clock), before);
  }

  // Only layers 5 and 7 change names between these states, from 2F to 2E; the other layers hold an
  // earlier frame. FrameColor makes the result checkable: layer 5 with number 46 is (100, 184,
  // 117), and layer 7 differs only in red, 140.
  void stepFromFortySevenToFortySixReloadsLayersFiveAndSeven() {
    RESDATFILE container(fullPath_);
    QWidget owner;
    CClock clock(&owner, container);
    clock.SetPosition(47.0f / 60.0f);
    QCOMPARE(clock.State(), 47);
    const auto before = PictureKeys(clock);
    clock.SetPosition(46.0f / 60.0f);
    QCOMPARE(clock.State(), 46);
    const auto after = PictureKeys(clock);
    for (int layer = 0; layer < 8; ++layer) {
      const bool reloaded = layer == 5 || layer == 7;
      QVERIFY2((before[layer] != after[layer]) == reloaded, qPrintable(QString("layer %1").arg(layer)));
    }
    QCOMPARE(ShownColor(clock, 5), FrameColor(5, 0x2E));
    QCOMPARE(ShownColor(clock, 7), FrameColor(7, 0x2E));
  }

  void missingFrameKeepsThePreviousPicture() {
    QTemporaryDir dir;
    RESDATFILE container(testcontainer::WriteClockContainer(dir.filePath("c.dat"), {"std\\clock_7_38.bmp"}));
    QWidget owner;
    CClock clock(&owner, container);
    clock.SetPosition(55.0f / 60.0f);
    QCOMPARE(ShownColor(clock, 7), FrameColor(7, 0x33));
    // These states all ask layer 7 for the absent frame 38. The state moves on, but the recorded
    // name stays with the picture really shown, so ShownName does not report a frame that failed
    // to load.
    for (int state : {56, 57, 59}) {
      clock.SetPosition(state / 60.0f);
      QCOMPARE(clock.State(), state);
      QCOMPARE(clock.ShownName(7), std::string("std\\clock_7_33.bmp"));
      QCOMPARE(ShownColor(clock, 7), FrameColor(7, 0x33));
    }
    clock.SetPosition(1.0f);
    QCOMPARE(ShownColor(clock, 7), FrameColor(7, 0x3C));
  }

  // A frame that is no bitmap leaves the layer empty, and is not read again while the state keeps asking for it.
  void unreadableFrameIsRecordedOnce() {
    QTemporaryDir dir;
    const std::string junk = "std\\clock_5_3B.bmp";
    RESDATFILE container(testcontainer::WriteClockContainer(dir.filePath("c.dat"), {}, {{junk, "not a bitmap"}}));
    QWidget owner;
    CClock clock(&owner, container);
    // State 59 is 3B in hexadecimal, so this is the step that asks layer 5 for the junk entry. The
    // entry exists, so unlike a missing one its name is recorded.
    clock.SetPosition(59.0f / 60.0f);
    QCOMPARE(clock.ShownName(5), junk);
    QVERIFY(clock.Layer(5)->Picture().isNull());
    // Mark the layer with a picture of its own: reading the entry again would empty it.
    const QByteArray marker = testcontainer::SolidBitmap(Qt::magenta);
    QVERIFY(clock.Layer(5)->LoadBitmapFile(reinterpret_cast<const unsigned char*>(marker.data()), marker.size()));
    // 59.2 is a different position that still rounds to state 59, so the call goes through with
    // the same frame name wanted.
    clock.SetPosition(59.2f / 60.0f);
    QCOMPARE(clock.State(), 59);
    QCOMPARE(ShownColor(clock, 5), QColor(Qt::magenta));
  }

  // With no entry to read, no frame name is recorded either, and the clock must still accept a new
  // position.
  void containerNotOpenLeavesLayersBlank() {
    RESDATFILE container(dir_.filePath("absent.dat").toStdString());
    QWidget owner;
    CClock clock(&owner, container);
    clock.SetPosition(0.3f);
    for (int layer = 0; layer < 8; ++layer) {
      QVERIFY(clock.Layer(layer)->Picture().isNull());
      QVERIFY(clock.ShownName(layer).empty());
    }
  }
};

QTEST_MAIN(TestCClock)
#include "tst_CClock.moc"
