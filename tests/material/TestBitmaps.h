// Small bitmap files made in tests: uncompressed, any bit count, with a colour table when it needs one.
#pragma once

#include <cstdint>
#include <string>

#include "ContainerBytes.h"

namespace testbytes {

struct BitmapSpec {
  std::int32_t width = 3;
  std::int32_t height = 2;  // negative for top-down rows
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;
};

inline std::int64_t BitmapStride(const BitmapSpec& spec) {
  return (std::int64_t{spec.width} * spec.bitCount + 31) / 32 * 4;
}

inline std::int64_t PaletteBytes(const BitmapSpec& spec) {
  if (spec.bitCount > 8) return spec.compression == 3 ? 12 : 0;  // bit-field masks
  return 4 * (spec.coloursUsed != 0 ? std::int64_t{spec.coloursUsed} : std::int64_t{1} << spec.bitCount);
}

// A whole bitmap file with a 40-byte info header; the pixel bytes count up so every row differs.
inline std::string BitmapFile(const BitmapSpec& spec) {
  const std::int64_t rows = spec.height < 0 ? -std::int64_t{spec.height} : spec.height;
  const std::int64_t pixelOffset = 14 + 40 + PaletteBytes(spec);
  const std::int64_t pixelBytes = BitmapStride(spec) * rows;
  std::string file = "BM" + Le32(static_cast<std::int32_t>(pixelOffset + pixelBytes)) + Le32(0) +
                     Le32(static_cast<std::int32_t>(pixelOffset));
  file += Le32(40) + Le32(spec.width) + Le32(spec.height) + Le16(1) + Le16(spec.bitCount) + Le32(spec.compression) +
          Le32(static_cast<std::int32_t>(pixelBytes)) + Le32(2835) + Le32(2835) +
          Le32(static_cast<std::int32_t>(spec.coloursUsed)) + Le32(0);
  for (std::int64_t i = 0; i < PaletteBytes(spec); ++i) file += static_cast<char>(i * 7);
  for (std::int64_t i = 0; i < pixelBytes; ++i) file += static_cast<char>(i);
  return file;
}

}  // namespace testbytes
