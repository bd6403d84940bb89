// Run-length coded pictures through the container into the image control: Qt shows exactly the pixels the runs set,
// colour 0 wherever they skip, and nothing of a damaged stream.
#include <QTest>

#include "ContainerBytes.h"
#include "RESDATFILE.h"
#include "TImage.h"
#include "TestBitmaps.h"

using namespace testbytes;

namespace {

// The colour of index i in the test bitmaps' table, which counts up by 7 from the first byte (blue, green, red).
QRgb TableColour(int index) {
  // The cast keeps only the low byte, so the values wrap as they do in the written table: index 9
  // starts at byte 36, giving blue 252, green 259 - 256 = 3 and red 266 - 256 = 10.
  const auto byte = [index](int k) { return static_cast<unsigned char>((index * 4 + k) * 7); };
  return qRgb(byte(2), byte(1), byte(0));
}

struct Picture {
  std::string runs;
  QStringList rows;  // one hexadecimal digit per pixel, top row first
};

}  // namespace

class TestRunLengthPictures : public QObject {
  Q_OBJECT

 private slots:
  void showsThePixelsTheRunsSet_data() {
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<QByteArray>("runs");
    QTest::addColumn<QStringList>("rows");
    // The length is passed because run streams hold zero bytes, and a QByteArray made from the
    // bare pointer would end at the first one.
    const auto bytes = [](const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); };
    // Runs fill the bottom row first, while the expected rows start at the top. The absolute run
    // ends at column 3 of the middle row; the delta of 1,1 then leads to column 4 of the top row,
    // where the 9 lands.
    QTest::newRow("8-bit runs, absolute, delta") << 8
                                                 << bytes(RleRun(5, 1) + kEndOfLine + RleAbsolute("\x02\x03\x04", 3) +
                                                          RleDelta(1, 1) + RleRun(1, 9) + kEndOfBitmap)
                                                 << QStringList{"00009", "23400", "11111"};
    // This stream stops after an end of line, without an end of bitmap, and must still be
    // accepted.
    QTest::newRow("8-bit rows ended early")
        << 8 << bytes(RleRun(1, 5) + kEndOfLine + RleRun(2, 6) + kEndOfLine + RleRun(5, 7) + kEndOfLine)
        << QStringList{"77777", "66000", "50000"};
    // Colour 0 is qRgb(14, 7, 0) in this table, so a picture merely left black fails.
    QTest::newRow("8-bit end of bitmap at once") << 8 << bytes(kEndOfBitmap) << QStringList{"00000", "00000"};
    // Each byte holds two pixels, high nibble first: 0x1A over five pixels gives 1A1A1. An
    // absolute count is in pixels, so 3 leaves the last nibble of 0x50 unused.
    QTest::newRow("4-bit nibbles") << 4
                                   << bytes(RleRun(5, 0x1A) + kEndOfLine + RleAbsolute("\x34\x50", 3) + kEndOfLine +
                                            RleRun(2, 0xF0) + kEndOfBitmap)
                                   << QStringList{"F0000", "34500", "1A1A1"};
  }

  void showsThePixelsTheRunsSet() {
    QFETCH(int, bitCount);
    QFETCH(QByteArray, runs);
    QFETCH(QStringList, rows);
    const int width = static_cast<int>(rows[0].size());
    const auto height = static_cast<std::int32_t>(rows.size());
    TempDir dir;
    const std::string file =
        RunLengthBitmapFile(width, height, static_cast<std::uint16_t>(bitCount), runs.toStdString());
    RESDATFILE container(WriteContainerFile((dir.Path() / "c.dat").string(), {{"coded.bmp", file}}));
    TImage image;
    QCOMPARE(container.LoadPicture("coded.bmp", image), 1);
    const QImage& shown = image.Picture();
    QCOMPARE(shown.size(), QSize(width, height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int index = QString(rows[y][x]).toInt(nullptr, 16);
        QVERIFY2(shown.pixel(x, y) == TableColour(index),
                 qPrintable(QString("pixel %1,%2 should show colour %3").arg(x).arg(y).arg(index)));
      }
    }
  }

  // The rows are 4 pixels wide, but the run of 2 and the absolute run of 3 need 5. That overrun
  // must refuse the whole picture, including the pixels before it.
  void showsNothingOfADamagedStream() {
    TempDir dir;
    const std::string file = RunLengthBitmapFile(4, 2, 8, RleRun(2, 1) + RleAbsolute("\x01\x02\x03", 3) + kEndOfBitmap);
    RESDATFILE container(WriteContainerFile((dir.Path() / "c.dat").string(), {{"damaged.bmp", file}}));
    TImage image;
    QCOMPARE(container.LoadPicture("damaged.bmp", image), 0);
    QVERIFY(image.Picture().isNull());
  }
};

QTEST_MAIN(TestRunLengthPictures)
#include "tst_RunLengthPictures.moc"
