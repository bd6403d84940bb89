// Small bitmap files made in tests: uncompressed with any bit count or run-length coded, with a colour table when
// they need one.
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

// A run-length coded bitmap holding the given run stream: compression 1 with 8 bits per pixel, 2 with 4; the colour
// table counts up as BitmapFile's does.
inline std::string RunLengthBitmapFile(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                                       const std::string& runs, std::uint32_t coloursUsed = 0) {
  const BitmapSpec spec{.width = width,
                        .height = height,
                        .bitCount = bitCount,
                        .compression = bitCount == 8 ? 1u : 2u,
                        .coloursUsed = coloursUsed};
  const std::int64_t pixelOffset = 14 + 40 + PaletteBytes(spec);
  std::string file = "BM" + Le32(static_cast<std::int32_t>(pixelOffset + runs.size())) + Le32(0) +
                     Le32(static_cast<std::int32_t>(pixelOffset));
  file += Le32(40) + Le32(width) + Le32(height) + Le16(1) + Le16(bitCount) +
          Le32(static_cast<std::int32_t>(spec.compression)) + Le32(static_cast<std::int32_t>(runs.size())) +
          Le32(2835) + Le32(2835) + Le32(static_cast<std::int32_t>(coloursUsed)) + Le32(0);
  for (std::int64_t i = 0; i < PaletteBytes(spec); ++i) file += static_cast<char>(i * 7);
  return file + runs;
}

// Run stream pieces: an encoded run, an absolute run (padded to an even byte count), and the escapes.
inline std::string RleRun(int count, int colour) { return {static_cast<char>(count), static_cast<char>(colour)}; }
inline std::string RleAbsolute(const std::string& pixelBytes, int count) {
  std::string run = {'\0', static_cast<char>(count)};
  run += pixelBytes;
  return pixelBytes.size() % 2 == 1 ? run + std::string(1, '\0') : run;
}
inline const std::string kEndOfLine("\0\0", 2);
inline const std::string kEndOfBitmap("\0\1", 2);
inline std::string RleDelta(int right, int up) { return {'\0', '\2', static_cast<char>(right), static_cast<char>(up)}; }

}  // namespace testbytes
