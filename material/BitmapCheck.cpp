// Bitmap checks: signature, headers, colour table, and pixel rows or run streams within the file's bytes; the
// expansion of run-length coded bitmaps into plain 8-bit rows.
#include "BitmapCheck.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // the oldest info header: 16-bit width and height
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kLargestInfoHeaderSize = 124;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
// A few bytes of runs can announce a huge picture; its plain rows would take this many bytes at most.
constexpr std::int64_t kMostRunLengthPixels = std::int64_t{1} << 24;

struct BitmapLayout {
  std::uint32_t headerSize = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative for top-down rows
  std::uint32_t bitCount = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t coloursUsed = 0;
};

std::uint32_t U16(const unsigned char* p) { return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8; }

std::uint32_t U32(const unsigned char* p) { return U16(p) | U16(p + 2) << 16; }

std::int64_t I32(const unsigned char* p) { return static_cast<std::int32_t>(U32(p)); }

bool ReadLayout(const unsigned char* info, std::uint32_t headerSize, BitmapLayout& layout) {
  layout.headerSize = headerSize;
  if (headerSize == kCoreHeaderSize) {
    layout.width = U16(info + 4);
    layout.height = U16(info + 6);
    layout.bitCount = U16(info + 10);
    return true;
  }
  if (headerSize < kInfoHeaderSize || headerSize > kLargestInfoHeaderSize) return false;
  layout.width = I32(info + 4);
  layout.height = I32(info + 8);
  layout.bitCount = U16(info + 14);
  layout.compression = U32(info + 16);
  layout.coloursUsed = U32(info + 32);
  return true;
}

bool BitCountFits(const BitmapLayout& layout) {
  switch (layout.bitCount) {
    case 4:
      return layout.compression == kRgb || layout.compression == kRle4;
    case 8:
      return layout.compression == kRgb || layout.compression == kRle8;
    case 1:
    case 24:
      return layout.compression == kRgb;
    case 16:
    case 32:
      return layout.compression == kRgb || layout.compression == kBitFields;
    default:
      return false;
  }
}

// Bytes between the headers and the pixel rows: the bit-field masks and the colour table.
std::int64_t TableBytes(const BitmapLayout& layout) {
  const bool core = layout.headerSize == kCoreHeaderSize;
  std::int64_t bytes = 0;
  if (layout.compression == kBitFields && layout.headerSize == kInfoHeaderSize) bytes += 12;
  if (layout.bitCount <= 8) {
    const std::int64_t colours = layout.coloursUsed != 0 ? layout.coloursUsed : std::int64_t{1} << layout.bitCount;
    bytes += colours * (core ? 3 : 4);
  }
  return bytes;
}

bool RowsFit(const BitmapLayout& layout, std::int64_t pixelBytes) {
  if (layout.width <= 0 || layout.height == 0) return false;
  const std::int64_t rows = layout.height < 0 ? -layout.height : layout.height;
  const std::int64_t stride = (layout.width * layout.bitCount + 31) / 32 * 4;
  return rows <= pixelBytes / stride;
}

bool IsRunLength(const BitmapLayout& layout) { return layout.compression == kRle8 || layout.compression == kRle4; }

// Run-length coded rows run bottom-up only; the picture must stay small enough to expand.
bool RunLengthSizeFits(const BitmapLayout& layout) {
  return layout.width > 0 && layout.height > 0 && layout.width <= kMostRunLengthPixels / layout.height;
}

// Walks the run stream from its first byte, calling put(x, y, colour) for every pixel a run sets, y counted from the
// bottom row. False when a run would reach past its row, a delta would leave the picture, or the stream ends
// before the end-of-bitmap escape or the end of the last row. Reads nothing at or after `end`.
template <class Put>
bool WalkRuns(const BitmapLayout& layout, const unsigned char* p, const unsigned char* end, Put put) {
  const bool nibbles = layout.compression == kRle4;
  const auto colourAt = [nibbles](const unsigned char* pixels, std::int64_t i) {
    return nibbles ? (i % 2 == 0 ? pixels[i / 2] >> 4 : pixels[i / 2] & 0x0F) : pixels[i];
  };
  std::int64_t x = 0;
  std::int64_t y = 0;
  while (y < layout.height) {
    if (end - p < 2) return false;
    const std::int64_t count = p[0];
    const unsigned char code = p[1];
    p += 2;
    if (count > 0) {  // encoded: one byte (two alternating nibbles) repeated
      if (count > layout.width - x) return false;
      const unsigned char pair[1] = {code};
      for (std::int64_t i = 0; i < count; ++i) put(x++, y, nibbles ? colourAt(pair, i % 2) : code);
      continue;
    }
    if (code == 0) {  // end of line
      x = 0;
      ++y;
    } else if (code == 1) {  // end of bitmap
      return true;
    } else if (code == 2) {  // delta: right and up
      if (end - p < 2) return false;
      x += p[0];
      y += p[1];
      p += 2;
      if (x > layout.width || y >= layout.height) return false;
    } else {  // absolute: `code` pixels follow, padded to an even number of bytes
      const std::int64_t bytes = nibbles ? (code + 1) / 2 : code;
      if (code > layout.width - x || end - p < bytes + bytes % 2) return false;
      for (std::int64_t i = 0; i < code; ++i) put(x++, y, colourAt(p, i));
      p += bytes + bytes % 2;
    }
  }
  return true;  // every row ended with its end of line
}

// The layout and where the pixel data starts, when the headers and the colour table fit the bytes.
bool ReadHeaders(const unsigned char* bytes, std::size_t size, BitmapLayout& layout, std::int64_t& pixelOffset) {
  if (size < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::uint32_t headerSize = U32(bytes + kFileHeaderSize);
  if (headerSize > size - kFileHeaderSize) return false;
  if (!ReadLayout(bytes + kFileHeaderSize, headerSize, layout) || !BitCountFits(layout)) return false;
  if (layout.bitCount <= 8 && layout.coloursUsed > (std::uint32_t{1} << layout.bitCount)) return false;

  pixelOffset = U32(bytes + 10);
  const std::int64_t tableEnd = std::int64_t{kFileHeaderSize} + headerSize + TableBytes(layout);
  return pixelOffset >= tableEnd && pixelOffset <= static_cast<std::int64_t>(size);
}

void Put16(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<unsigned char>(value & 0xFF);
  out[at + 1] = static_cast<unsigned char>(value >> 8 & 0xFF);
}

void Put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value) {
  Put16(out, at, value & 0xFFFF);
  Put16(out, at + 2, value >> 16);
}

}  // namespace

bool IsCompleteBitmapFile(const unsigned char* bytes, std::size_t size) {
  BitmapLayout layout;
  std::int64_t pixelOffset = 0;
  if (!ReadHeaders(bytes, size, layout, pixelOffset)) return false;
  if (!IsRunLength(layout)) return RowsFit(layout, static_cast<std::int64_t>(size) - pixelOffset);
  return RunLengthSizeFits(layout) &&
         WalkRuns(layout, bytes + pixelOffset, bytes + size, [](std::int64_t, std::int64_t, unsigned) {});
}

std::vector<unsigned char> ExpandRunLengthBitmap(const unsigned char* bytes, std::size_t size) {
  BitmapLayout layout;
  std::int64_t pixelOffset = 0;
  if (!ReadHeaders(bytes, size, layout, pixelOffset) || !IsRunLength(layout) || !RunLengthSizeFits(layout)) return {};

  const std::int64_t colours = layout.coloursUsed != 0 ? layout.coloursUsed : std::int64_t{1} << layout.bitCount;
  const auto tableBytes = static_cast<std::size_t>(colours * 4);
  const auto stride = static_cast<std::size_t>((layout.width + 3) / 4 * 4);
  const std::size_t rowsAt = kFileHeaderSize + kInfoHeaderSize + tableBytes;
  const std::size_t fileSize = rowsAt + stride * static_cast<std::size_t>(layout.height);
  std::vector<unsigned char> out(fileSize, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(fileSize));
  Put32(out, 10, static_cast<std::uint32_t>(rowsAt));
  unsigned char* info = out.data() + kFileHeaderSize;
  std::memcpy(info, bytes + kFileHeaderSize, kInfoHeaderSize);  // size, resolution and colour counts as they were
  Put32(out, kFileHeaderSize, kInfoHeaderSize);
  Put16(out, kFileHeaderSize + 14, 8);
  Put32(out, kFileHeaderSize + 16, kRgb);
  Put32(out, kFileHeaderSize + 20, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(layout.height)));
  Put32(out, kFileHeaderSize + 32, static_cast<std::uint32_t>(colours));
  std::memcpy(out.data() + kFileHeaderSize + kInfoHeaderSize, bytes + kFileHeaderSize + layout.headerSize, tableBytes);

  unsigned char* rows = out.data() + rowsAt;
  const bool whole =
      WalkRuns(layout, bytes + pixelOffset, bytes + size, [&](std::int64_t x, std::int64_t y, unsigned c) {
        rows[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] = static_cast<unsigned char>(c);
      });
  return whole ? out : std::vector<unsigned char>{};
}
