// Bitmap header check: signature, headers, colour table and pixel rows within the file's bytes.
#include "BitmapCheck.h"

#include <cstdint>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // the oldest info header: 16-bit width and height
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kLargestInfoHeaderSize = 124;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;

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
    case 1:
    case 4:
    case 8:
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

}  // namespace

bool IsCompleteBitmapFile(const unsigned char* bytes, std::size_t size) {
  if (size < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::uint32_t headerSize = U32(bytes + kFileHeaderSize);
  if (headerSize > size - kFileHeaderSize) return false;
  BitmapLayout layout;
  if (!ReadLayout(bytes + kFileHeaderSize, headerSize, layout) || !BitCountFits(layout)) return false;
  if (layout.bitCount <= 8 && layout.coloursUsed > (std::uint32_t{1} << layout.bitCount)) return false;

  const std::int64_t pixelOffset = U32(bytes + 10);
  const std::int64_t tableEnd = std::int64_t{kFileHeaderSize} + headerSize + TableBytes(layout);
  const auto total = static_cast<std::int64_t>(size);
  if (pixelOffset < tableEnd || pixelOffset > total) return false;
  return RowsFit(layout, total - pixelOffset);
}
