// Fuzzes the container reader: directory parsing, lookups, streams, the bitmap check and the expansion of
// run-length coded bitmaps on arbitrary files.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "BitmapCheck.h"
#include "RESDATFILE.h"
#include "memistream.h"

namespace {

// Aborts on a broken expectation, which is how the fuzzer reports a finding. Each input is written
// to an in-memory file and opened as a container; its directory must be sorted, and up to 64
// entries are then looked up, read, streamed and loaded as pictures. Entries that look like
// run-length bitmaps are also decoded by a second reader here, and both readings must agree on
// acceptance and on the pixels.
void Require(bool condition) {
  if (!condition) std::abort();
}

// Reads four bytes, lowest first. Each is widened before its shift, so a top byte of 0x80 or more
// does not reach a sign bit.
std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Reads the first and the last byte of the pixel rows the headers announce, as a decoder would; the bytes
// sit in a buffer of exactly their size, so the address sanitizer catches a check that let too much through.
class TouchingPictureTarget : public IPictureTarget {
 public:
  void SetEmptyPicture() override { empty_ = true; }
  bool LoadBitmapFile(const unsigned char* bytes, std::size_t size) override {
    // The loader has to set the empty picture before it offers a bitmap, and may offer only bytes
    // that pass the check.
    Require(empty_ && IsCompleteBitmapFile(bytes, size));
    std::vector<unsigned char> exact(bytes, bytes + size);
    const std::uint32_t headerSize = U32(&exact[14]);
    std::int64_t width, height, bitCount;
    // The 12-byte header holds 16-bit unsigned sizes; the longer ones hold signed 32-bit sizes, so
    // the bit count sits further on.
    if (headerSize == 12) {
      width = exact[18] | exact[19] << 8;
      height = exact[20] | exact[21] << 8;
      bitCount = exact[24] | exact[25] << 8;
    } else {
      width = static_cast<std::int32_t>(U32(&exact[18]));
      height = static_cast<std::int32_t>(U32(&exact[22]));
      bitCount = exact[28] | exact[29] << 8;
    }
    // A negative height marks rows stored top down; only the number of rows matters here.
    const std::int64_t rows = height < 0 ? -height : height;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, which gives 12 bytes.
    const std::int64_t stride = (width * bitCount + 31) / 32 * 4;
    const std::uint32_t pixels = U32(&exact[10]);
    // The volatile target keeps the compiler from dropping the two reads.
    volatile unsigned char sink = exact[pixels] ^ exact[static_cast<std::size_t>(pixels + stride * rows - 1)];
    (void)sink;
    return true;
  }

 private:
  bool empty_ = false;
};

// A second, independent reading of a run-length coded bitmap: pixels bottom row first, or nothing when a run
// leaves its row, a delta the picture, or the stream ends before the end of the bitmap. Every read is bounds-checked.
struct RunLengthReading {
  bool coded = false;  // the headers announce a run-length bitmap the check takes up at all
  bool whole = false;
  std::int64_t width = 0, height = 0;
  std::vector<std::vector<unsigned char>> rows;
};

RunLengthReading ReadRunLength(const std::vector<unsigned char>& f) {
  RunLengthReading r;
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return r;
  const std::uint32_t headerSize = U32(&f[14]);
  const std::uint32_t compression = U32(&f[30]);
  const unsigned bitCount = f[28] | f[29] << 8;
  if (headerSize < 40 || headerSize > 124 ||
      !((compression == 1 && bitCount == 8) || (compression == 2 && bitCount == 4)))
    return r;
  // Set before the limits are tested, so a bitmap that breaks one returns as coded but not whole,
  // and the check is then required to refuse it.
  r.coded = true;
  r.width = static_cast<std::int32_t>(U32(&f[18]));
  r.height = static_cast<std::int32_t>(U32(&f[22]));
  const std::uint32_t used = U32(&f[46]);
  // A colour count of 0 means the full palette, 256 entries for 8 bits or 16 for 4.
  const std::uint64_t colours = used != 0 ? used : 1u << bitCount;
  const std::uint64_t pixels = U32(&f[10]);
  if (used > (1u << bitCount) || r.width <= 0 || r.height <= 0 || r.width * r.height > (1 << 24) ||
      14 + std::uint64_t{headerSize} + 4 * colours > pixels || pixels > f.size())
    return r;
  // Pixels that the stream skips keep colour index 0.
  r.rows.assign(static_cast<std::size_t>(r.height), std::vector<unsigned char>(static_cast<std::size_t>(r.width), 0));
  std::size_t at = pixels;
  std::int64_t x = 0, y = 0;
  const auto set = [&](unsigned colour) {
    if (y >= r.height || x >= r.width) return false;
    r.rows.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x++)) = static_cast<unsigned char>(colour);
    return true;
  };
  // Filling the last row and ending it is enough; an end-of-bitmap code is not required after
  // that.
  while (y < r.height) {
    if (at + 2 > f.size()) return r;
    const unsigned first = f.at(at), second = f.at(at + 1);
    at += 2;
    // A repeated run. With 4 bits the two halves of the byte alternate: count 5 and byte 0x3A give
    // 3, 10, 3, 10, 3.
    if (first > 0) {
      for (unsigned i = 0; i < first; ++i)
        if (!set(bitCount == 8 ? second : (i % 2 == 0 ? second >> 4 : second & 15))) return r;
    } else if (second == 0) {
      x = 0;
      ++y;
    } else if (second == 1) {
      break;
    } else if (second == 2) {
      if (at + 2 > f.size()) return r;
      x += f.at(at);
      y += f.at(at + 1);
      at += 2;
      // A delta may stop just past the end of a row, where x equals the width, but not above the
      // top row.
      if (x > r.width || y >= r.height) return r;
    } else {
      // Literal pixels are padded to an even length: 5 pixels of 4 bits take 3 bytes and one of
      // padding. The padding must be present too.
      const std::size_t bytes = bitCount == 8 ? second : (second + 1) / 2;
      if (at + bytes + bytes % 2 > f.size()) return r;
      for (unsigned i = 0; i < second; ++i)
        if (!set(bitCount == 8 ? f.at(at + i) : (i % 2 == 0 ? f.at(at + i / 2) >> 4 : f.at(at + i / 2) & 15))) return r;
      at += bytes + bytes % 2;
    }
  }
  r.whole = true;
  return r;
}

// The check takes up a run-length bitmap exactly when the second reading does, and its plain rows match it.
void CompareRunLength(const std::vector<char>& entry) {
  const std::vector<unsigned char> exact(entry.begin(), entry.end());
  const RunLengthReading reading = ReadRunLength(exact);
  if (!reading.coded) return;
  const bool accepted = IsCompleteBitmapFile(exact.data(), exact.size());
  Require(accepted == reading.whole);
  const std::vector<unsigned char> plain = ExpandRunLengthBitmap(exact.data(), exact.size());
  // The expansion must return bytes exactly when the check accepts the bitmap.
  Require(plain.empty() != accepted);
  if (!accepted) return;
  Require(IsCompleteBitmapFile(plain.data(), plain.size()) && plain[28] == 8 && U32(&plain[30]) == 0);
  // The expanded rows use one byte per pixel, padded to 4: a width of 5 gives 8.
  const std::size_t stride = static_cast<std::size_t>((reading.width + 3) / 4 * 4);
  const std::size_t rowsAt = U32(&plain[10]);
  Require(plain.size() == rowsAt + stride * reading.rows.size());
  for (std::size_t y = 0; y < reading.rows.size(); ++y)
    Require(std::equal(reading.rows[y].begin(), reading.rows[y].end(),
                       plain.begin() + static_cast<std::ptrdiff_t>(rowsAt + y * stride)));
}

void ExerciseEntry(RESDATFILE& container, int index) {
  const FILEENTRY entry = container.Directory()[static_cast<std::size_t>(index)];
  const int found = container.FindEntry(entry.name);
  // Names may repeat, so the lookup may return another index, but it must carry the same name.
  Require(found >= 0 && container.Directory()[static_cast<std::size_t>(found)].name == entry.name);

  std::vector<char> bytes;
  const bool readable = container.ReadEntry(index, bytes);
  // A failed read must leave the buffer empty, not partly filled.
  Require(readable ? bytes.size() == static_cast<std::size_t>(entry.size) : bytes.empty());
  CompareRunLength(bytes);

  memistream stream(container, entry.name);
  const std::string streamed((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  // Compared with the stream's own size rather than the entry's, since opening by name may reach a
  // different entry of that name.
  Require(stream.Size() == static_cast<int>(streamed.size()));

  TouchingPictureTarget image;
  container.LoadPictureEntry(index, image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int fd = memfd_create("container", 0);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  // The same file serves every run; cutting it to zero removes the tail of a longer earlier input.
  if (fd < 0 || ftruncate(fd, 0) != 0) return 0;
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;

  RESDATFILE container(path);
  Require(container.Status() == 0);
  const RESDATFILEHDR& directory = container.Directory();
  // Bytes are compared as unsigned, so 0x80 sorts after 0x7F even where char is signed.
  Require(std::is_sorted(directory.begin(), directory.end(), [](const FILEENTRY& a, const FILEENTRY& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  }));
  const int shown = std::min<int>(static_cast<int>(directory.size()), 64);
  for (int i = 0; i < shown; ++i) ExerciseEntry(container, i);

  memistream missing(container, std::string(300, '\x01'));
  // Unless the input happens to hold this name, the stream must deliver a single zero byte and
  // then end.
  Require(container.FindEntry(std::string(300, '\x01')) >= 0 || (missing.get() == 0 && missing.get() == EOF));
  return 0;
}
