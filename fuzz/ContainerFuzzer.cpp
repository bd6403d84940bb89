// Fuzzes the container reader: directory parsing, lookups, streams and the bitmap check on arbitrary files.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "BitmapCheck.h"
#include "RESDATFILE.h"
#include "memistream.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Reads the first and the last byte of the pixel rows the headers announce, as a decoder would; the bytes
// sit in a buffer of exactly their size, so the address sanitizer catches a check that let too much through.
class TouchingPictureTarget : public IPictureTarget {
 public:
  void SetEmptyPicture() override { empty_ = true; }
  bool LoadBitmapFile(const unsigned char* bytes, std::size_t size) override {
    Require(empty_ && IsCompleteBitmapFile(bytes, size));
    std::vector<unsigned char> exact(bytes, bytes + size);
    const std::uint32_t headerSize = U32(&exact[14]);
    std::int64_t width, height, bitCount;
    if (headerSize == 12) {
      width = exact[18] | exact[19] << 8;
      height = exact[20] | exact[21] << 8;
      bitCount = exact[24] | exact[25] << 8;
    } else {
      width = static_cast<std::int32_t>(U32(&exact[18]));
      height = static_cast<std::int32_t>(U32(&exact[22]));
      bitCount = exact[28] | exact[29] << 8;
    }
    const std::int64_t rows = height < 0 ? -height : height;
    const std::int64_t stride = (width * bitCount + 31) / 32 * 4;
    const std::uint32_t pixels = U32(&exact[10]);
    volatile unsigned char sink = exact[pixels] ^ exact[static_cast<std::size_t>(pixels + stride * rows - 1)];
    (void)sink;
    return true;
  }

 private:
  bool empty_ = false;
};

void ExerciseEntry(RESDATFILE& container, int index) {
  const FILEENTRY entry = container.Directory()[static_cast<std::size_t>(index)];
  const int found = container.FindEntry(entry.name);
  Require(found >= 0 && container.Directory()[static_cast<std::size_t>(found)].name == entry.name);

  std::vector<char> bytes;
  const bool readable = container.ReadEntry(index, bytes);
  Require(readable ? bytes.size() == static_cast<std::size_t>(entry.size) : bytes.empty());

  memistream stream(container, entry.name);
  const std::string streamed((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  Require(stream.Size() == static_cast<int>(streamed.size()));

  TouchingPictureTarget image;
  container.LoadPictureEntry(index, image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int fd = memfd_create("container", 0);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0) return 0;
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;

  RESDATFILE container(path);
  Require(container.Status() == 0);
  const RESDATFILEHDR& directory = container.Directory();
  Require(std::is_sorted(directory.begin(), directory.end(), [](const FILEENTRY& a, const FILEENTRY& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  }));
  const int shown = std::min<int>(static_cast<int>(directory.size()), 64);
  for (int i = 0; i < shown; ++i) ExerciseEntry(container, i);

  memistream missing(container, std::string(300, '\x01'));
  Require(container.FindEntry(std::string(300, '\x01')) >= 0 || (missing.get() == 0 && missing.get() == EOF));
  return 0;
}
