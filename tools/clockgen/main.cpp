// clockgen: writes the reaction clock's frames and the speaker icon as 24-bit bitmaps into OUT/std/.
#include <cstdio>

#include <QDir>
#include <QImage>
#include <QString>

#include "ClockFace.h"

namespace {

constexpr int kSpeakerSide = 96;

bool Save(const QImage& image, const QString& path) {
  if (image.save(path, "BMP")) return true;
  std::fprintf(stderr, "clockgen: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: clockgen OUTPUT_FOLDER\n");
    return 2;
  }
  // A frame that does not match the state it stands for would tear the clock apart on screen.
  if (const std::string fault = clockface::FindSeamFault(); !fault.empty()) {
    std::fprintf(stderr, "clockgen: %s\n", fault.c_str());
    return 1;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]) + "/std");
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "clockgen: cannot create %s\n", qPrintable(out.path()));
    return 1;
  }
  for (int layer = 0; layer < clockface::kLayers; ++layer)
    for (int number : clockface::FrameNumbers(layer))
      if (!Save(clockface::FramePicture(layer, number),
                out.filePath(QString::fromStdString(clockface::FrameFileName(layer, number)))))
        return 1;
  return Save(clockface::DrawSpeaker(kSpeakerSide), out.filePath(QStringLiteral(u"_głośnik.bmp"))) ? 0 : 1;
}
