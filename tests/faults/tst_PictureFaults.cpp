// A control bar whose clock frames and speaker icon are not bitmaps: the bar is built, the clock runs through every
// state and its run-down, everything paints, and the pictures stay blank.
#include <QTest>
#include <algorithm>
#include <cstdint>

#include "CClock.h"
#include "ControlPanel.h"
#include "TImage.h"
#include "TestBitmaps.h"
#include "TestContainer.h"

namespace {

using testbytes::BitmapFile;
using testbytes::BitmapSpec;
using testbytes::Le32;

// Takes the bytes by value, so the caller's good bitmap stays intact, and overwrites one field in
// place without changing the length. Patched(good, 18, -4) replaces the width field at offset 18.
std::string Patched(std::string bytes, std::size_t at, std::int32_t value) {
  const std::string field = Le32(value);
  bytes.replace(at, field.size(), field);
  return bytes;
}

QByteArray Bytes(const std::string& bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }

const std::string kSpeaker = "std\\_g\xb3o\x9cnik.bmp";

// Every frame the clock can ask for and the speaker icon, all holding the same bytes.
std::string WriteDamagedContainer(const QString& path, const QByteArray& bytes) {
  std::vector<std::pair<std::string, QByteArray>> entries;
  for (int layer = 0; layer < CClock::kLayers; ++layer)
    for (int state = 0; state <= CClock::kFullState; ++state) {
      const std::string name = CClock::FrameName(layer, state);
      // Different layer and state pairs may share a frame name, so a name already listed is
      // skipped and each goes into the container once.
      if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; }))
        entries.emplace_back(name, bytes);
    }
  entries.emplace_back(kSpeaker, bytes);
  return testcontainer::WriteContainer(path, entries);
}

}  // namespace

class PictureFaults : public QObject {
  Q_OBJECT

 private slots:
  void damagedPicturesLeaveTheBarWorkingAndBlank_data() {
    QTest::addColumn<QByteArray>("bytes");
    const std::string good = BitmapFile({4, 4, 24});
    // The explicit length of 22 keeps the embedded zero bytes; without it the array would end at
    // the first one, after four bytes.
    QTest::newRow("JPEG") << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0\xff\xd9", 22);
    QTest::newRow("text") << QByteArray("nie jest to obrazek");
    QTest::newRow("no bytes") << QByteArray();
    QTest::newRow("signature only") << QByteArray("BM");
    // 54 bytes are the 14-byte file header plus the 40-byte info header, so no pixel follows.
    QTest::newRow("headers only") << Bytes(good.substr(0, 54));
    // A row of four 24-bit pixels takes 12 bytes, so losing ten leaves the last stored row
    // incomplete.
    QTest::newRow("rows cut short") << Bytes(good.substr(0, good.size() - 10));
    QTest::newRow("pixels past the end") << Bytes(Patched(good, 10, 0x7fffffff));
    QTest::newRow("huge width") << Bytes(Patched(good, 18, 0x7fffffff));
    QTest::newRow("negative width") << Bytes(Patched(good, 18, -4));
    // A negative height is legal and means rows stored top-down, but INT32_MIN has no positive
    // counterpart in 32 bits, so negating it overflows.
    QTest::newRow("most negative height") << Bytes(Patched(good, 22, INT32_MIN));
    QTest::newRow("bit count 13") << Bytes(Patched(good, 28, 13 | 1 << 16));
    // Offset 46 holds the number of palette colours. At four bytes each, 0x40000000 of them make
    // 2^32 bytes, which wraps to 0 in 32-bit arithmetic.
    QTest::newRow("palette beyond the file") << Bytes(Patched(BitmapFile({4, 4, 8}), 46, 0x40000000));
    QTest::newRow("info header size 2^31") << Bytes(Patched(good, 14, INT32_MIN));
  }

  void damagedPicturesLeaveTheBarWorkingAndBlank() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const std::string path = WriteDamagedContainer(dir.filePath("vmx_Orlanta.dat"), bytes);
    // Declared before the bar, so the bar is destroyed first and its parent never tries to delete
    // an object on the stack.
    QWidget screen;
    screen.resize(1024, 768);
    ControlPanel bar(&screen, path);
    bar.SetBounds(0, 0, 1024, 96);
    bar.BuildLayout(10, true, true, 40, true, true);
    bar.ShowClock();
    CClock* clock = bar.Clock();
    QVERIFY(clock && bar.SpeakerIcon());

    // Each position must map back to exactly its own state, for example 45 / 60 = 0.75 to state
    // 45. Grabbing renders the widget, so the paint code runs although no window is shown.
    for (int state = CClock::kFullState; state >= 0; --state) {
      clock->SetPosition(state / 60.0f);
      QCOMPARE(clock->State(), state);
      QVERIFY(!clock->grab().isNull());
    }
    // Steps of 0.02 also reach positions between whole states: 0.98 is 58.8 sixtieths.
    for (int step = 0; step <= 50; ++step) {  // the run-down after an answer
      bar.SetClockPosition(1.0f - step / 50.0f);
      QVERIFY(!bar.grab().isNull());
    }
    for (int layer = 0; layer < CClock::kLayers; ++layer) QVERIFY(clock->Layer(layer)->Picture().isNull());
    QVERIFY(bar.SpeakerIcon()->Picture().isNull());
    for (int message = 0; message <= 5; ++message) bar.ShowBarMessage(message);
    QVERIFY(!screen.grab().isNull());
  }
};

QTEST_MAIN(PictureFaults)
#include "tst_PictureFaults.moc"
