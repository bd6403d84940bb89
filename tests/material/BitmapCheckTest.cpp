// Tests of the bitmap header check that guards the decoder against files whose bytes do not hold what they announce.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "BitmapCheck.h"
#include "TestBitmaps.h"

using namespace testbytes;

namespace {

// Builds bitmap files in memory, sound ones and ones damaged in a single respect, and checks two
// functions on them: the one that tells whether a file holds all it announces, and the one that
// rewrites run-length pictures as plain 8-bit rows. Both work from tables whose rows become
// separate named tests through their index. Most damage is done by overwriting a header field of a
// good file at its byte offset, in little-endian order. The expansion tests send their input and
// their result through the completeness check before reading any pixel.
void Put32(std::string& file, std::size_t at, std::int32_t value) { file.replace(at, 4, Le32(value)); }

// A case's description as a test name: letters and digits, everything else "_".
std::string CaseName(std::string name) {
  // Test names allow no other characters: "24-bit top-down" becomes "24_bit_top_down".
  // Descriptions in one table must therefore differ in more than punctuation, or two tests would
  // share a name. The cast is needed because isalnum is undefined for negative values.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

struct BitmapCase {
  const char* what;
  // A function instead of finished bytes, so a file is built when its own test runs.
  std::function<std::string()> make;
  bool complete;
};

// Built on first use, so it does not depend on the order in which static objects are set up.
// Limits are tried from both sides where possible: a run-length picture of 4096 x 4096 =
// 16,777,216 pixels passes, and one column more fails. Further end codes after the last row are
// accepted, but a stream that stops before the picture is finished is not.
const std::vector<BitmapCase>& Cases() {
  static const std::vector<BitmapCase> cases = {
      {"24-bit bottom-up", [] { return BitmapFile({.width = 3, .height = 2}); }, true},
      {"24-bit top-down", [] { return BitmapFile({.width = 5, .height = -3}); }, true},
      {"8-bit with a full colour table", [] { return BitmapFile({.width = 7, .height = 2, .bitCount = 8}); }, true},
      {"4-bit with 3 colours", [] { return BitmapFile({.width = 9, .height = 1, .bitCount = 4, .coloursUsed = 3}); },
       true},
      {"1-bit", [] { return BitmapFile({.width = 33, .height = 2, .bitCount = 1}); }, true},
      {"16-bit bit fields", [] { return BitmapFile({.width = 3, .height = 3, .bitCount = 16, .compression = 3}); },
       true},
      {"32-bit", [] { return BitmapFile({.width = 2, .height = 2, .bitCount = 32}); }, true},
      {"trailing bytes after the rows", [] { return BitmapFile({}) + "tail"; }, true},
      {"core header",
       [] {
         // The old 12-byte header has 16-bit sizes. Two pixels of 24 bits take 6 bytes, padded to
         // a row of 8, so the file is 14 + 12 + 8 = 34 bytes long and its pixels begin at 26.
         std::string file = "BM" + Le32(14 + 12 + 8) + Le32(0) + Le32(14 + 12);
         return file + Le32(12) + Le16(2) + Le16(1) + Le16(1) + Le16(24) + std::string(8, '\x33');
       },
       true},
      {"empty", [] { return std::string(); }, false},
      {"wrong signature", [] { return "MB" + BitmapFile({}).substr(2); }, false},
      {"file header only", [] { return BitmapFile({}).substr(0, 14); }, false},
      {"info header cut short", [] { return BitmapFile({}).substr(0, 30); }, false},
      {"info header size beyond the bytes",
       [] {
         std::string f = BitmapFile({});
         Put32(f, 14, 4000);
         return f;
       },
       false},
      {"unknown info header size",
       [] {
         std::string f = BitmapFile({});
         // 20 bytes would fit in the file, so it is the unknown size that has to be refused here,
         // not a lack of bytes.
         Put32(f, 14, 20);
         return f;
       },
       false},
      {"last row cut short by one byte",
       [] {
         std::string f = BitmapFile({.width = 4, .height = 4});
         // A row of 4 pixels at 24 bits takes 12 bytes, 48 for the picture; 47 remain.
         f.pop_back();
         return f;
       },
       false},
      {"top-down rows cut short",
       [] {
         std::string f = BitmapFile({.width = 4, .height = -4});
         // Removes exactly one row of 12 bytes. A negative height announces as many rows as its
         // absolute value, so four are still expected.
         return f.substr(0, f.size() - 12);
       },
       false},
      {"pixel offset past the end",
       [] {
         std::string f = BitmapFile({});
         // One past the size is the smallest offset that lies clearly outside the file.
         Put32(f, 10, static_cast<std::int32_t>(f.size() + 1));
         return f;
       },
       false},
      {"pixel offset inside the header",
       [] {
         std::string f = BitmapFile({});
         // The headers take 14 + 40 = 54 bytes, so an offset of 20 would read header fields as
         // pixels.
         Put32(f, 10, 20);
         return f;
       },
       false},
      {"pixel offset inside the colour table",
       [] {
         std::string f = BitmapFile({.width = 8, .height = 8, .bitCount = 8});
         // 256 colours of 4 bytes follow the headers up to 1078; offset 70 would take colours for
         // pixels although enough bytes follow.
         Put32(f, 10, 54 + 16);
         return f;
       },
       false},
      {"pixel offset moved so rows run out",
       [] {
         std::string f = BitmapFile({});
         // The offset itself is inside the file, but the rows now begin 2 bytes later and the last
         // one ends 2 bytes past the end.
         Put32(f, 10, 54 + 2);
         return f;
       },
       false},
      {"width zero",
       [] {
         std::string f = BitmapFile({});
         Put32(f, 18, 0);
         return f;
       },
       false},
      {"width negative",
       [] {
         std::string f = BitmapFile({});
         // Unlike the height, where the sign gives the row order, a negative width has no meaning.
         Put32(f, 18, -3);
         return f;
       },
       false},
      {"height zero",
       [] {
         std::string f = BitmapFile({});
         Put32(f, 22, 0);
         return f;
       },
       false},
      {"height most negative",
       [] {
         std::string f = BitmapFile({});
         // This value has no positive counterpart in 32 bits, so plain negation of a top-down
         // height would overflow.
         Put32(f, 22, INT_MIN);
         return f;
       },
       false},
      {"huge width and height",
       [] {
         std::string f = BitmapFile({});
         // A row would take about 6.4 thousand million bytes, and times the height that passes
         // even the signed 64-bit range. The size has to be refused without relying on a wrapped
         // product.
         Put32(f, 18, INT_MAX);
         Put32(f, 22, INT_MAX);
         return f;
       },
       false},
      {"bit count 7",
       [] {
         std::string f = BitmapFile({});
         // The bit count is two bytes wide; Put32 would also overwrite the start of the
         // compression field at 30.
         f.replace(28, 2, Le16(7));
         return f;
       },
       false},
      {"run-length 8-bit, runs and escapes",
       [] {
         // Fills the width without passing it: five pixels in the bottom row, three in the next,
         // then a delta from x = 3 to x = 4 one row up, where one pixel ends the row at 5.
         return RunLengthBitmapFile(
             5, 3, 8,
             RleRun(5, 1) + kEndOfLine + RleAbsolute("\x02\x03\x04", 3) + RleDelta(1, 1) + RleRun(1, 9) + kEndOfBitmap);
       },
       true},
      {"run-length 8-bit, every row ended by its end of line",
       [] { return RunLengthBitmapFile(2, 2, 8, RleRun(2, 1) + kEndOfLine + RleRun(1, 2) + kEndOfLine); }, true},
      {"run-length 8-bit, delta to the end of a row",
       [] { return RunLengthBitmapFile(4, 2, 8, RleDelta(4, 1) + kEndOfBitmap); }, true},
      {"run-length 4-bit, odd runs",
       [] {
         // In 4-bit coding three absolute pixels take two bytes, the last half byte being unused.
         return RunLengthBitmapFile(5, 2, 4, RleRun(5, 0x12) + kEndOfLine + RleAbsolute("\x34\x50", 3) + kEndOfBitmap);
       },
       true},
      {"run-length 4-bit with 3 colours",
       [] { return RunLengthBitmapFile(3, 1, 4, RleRun(3, 0x12) + kEndOfBitmap, 3); }, true},
      {"run-length with nothing but the end", [] { return RunLengthBitmapFile(4, 4, 8, kEndOfBitmap); }, true},
      {"run-length run past its row", [] { return RunLengthBitmapFile(4, 2, 8, RleRun(5, 1) + kEndOfBitmap); }, false},
      {"run-length runs adding up past the row",
       [] { return RunLengthBitmapFile(4, 2, 8, RleRun(3, 1) + RleRun(2, 1) + kEndOfBitmap); }, false},
      {"run-length absolute run past its row",
       [] { return RunLengthBitmapFile(4, 2, 8, RleRun(2, 1) + RleAbsolute("\x01\x02\x03", 3) + kEndOfBitmap); },
       false},
      {"run-length 4-bit absolute run past its row",
       [] { return RunLengthBitmapFile(3, 1, 4, RleAbsolute("\x12\x34", 4) + kEndOfBitmap); }, false},
      {"run-length delta past the row", [] { return RunLengthBitmapFile(4, 2, 8, RleDelta(5, 0) + kEndOfBitmap); },
       false},
      {"run-length delta above the picture", [] { return RunLengthBitmapFile(4, 2, 8, RleDelta(0, 2) + kEndOfBitmap); },
       false},
      {"run-length end of line past the last row",
       [] { return RunLengthBitmapFile(1, 1, 8, RleRun(1, 1) + kEndOfLine + RleRun(1, 1) + kEndOfBitmap); }, true},
      {"run-length stream without its end", [] { return RunLengthBitmapFile(4, 2, 8, RleRun(4, 1) + kEndOfLine); },
       false},
      {"run-length stream ending inside a run",
       [] { return RunLengthBitmapFile(4, 2, 8, RleRun(4, 1) + std::string(1, '\x04')); }, false},
      {"run-length absolute pixels cut short",
       [] { return RunLengthBitmapFile(4, 2, 8, std::string("\0\x04\x01\x02", 4)); }, false},
      {"run-length absolute padding missing",
       [] { return RunLengthBitmapFile(4, 2, 8, std::string("\0\x03\x01\x02\x03", 5)); }, false},
      {"run-length delta cut short", [] { return RunLengthBitmapFile(4, 2, 8, std::string("\0\x02\x01", 3)); }, false},
      {"run-length stream empty", [] { return RunLengthBitmapFile(4, 2, 8, ""); }, false},
      {"run-length top-down", [] { return RunLengthBitmapFile(4, -2, 8, kEndOfBitmap); }, false},
      {"run-length 8 on 4 bits",
       [] {
         std::string f = RunLengthBitmapFile(4, 2, 4, kEndOfBitmap);
         // Compression 1 is the 8-bit coding, set here on a 4-bit picture; the next case is the
         // reverse.
         Put32(f, 30, 1);
         return f;
       },
       false},
      {"run-length 4 on 8 bits",
       [] {
         std::string f = RunLengthBitmapFile(4, 2, 8, kEndOfBitmap);
         Put32(f, 30, 2);
         return f;
       },
       false},
      {"run-length 16 Mi pixels", [] { return RunLengthBitmapFile(4096, 4096, 8, kEndOfBitmap); }, true},
      {"run-length over 16 Mi pixels", [] { return RunLengthBitmapFile(4097, 4096, 8, kEndOfBitmap); }, false},
      {"run-length huge width and height", [] { return RunLengthBitmapFile(INT_MAX, INT_MAX, 8, kEndOfBitmap); },
       false},
      {"run-length width zero", [] { return RunLengthBitmapFile(0, 2, 8, kEndOfBitmap); }, false},
      {"run-length pixel offset past the end",
       [] {
         std::string f = RunLengthBitmapFile(4, 2, 8, kEndOfBitmap);
         Put32(f, 10, static_cast<std::int32_t>(f.size() + 1));
         return f;
       },
       false},
      {"bit fields on 24 bits",
       [] {
         std::string f = BitmapFile({});
         // Bit fields belong to 16 and 32 bits; the 16-bit case near the top of the table is the
         // accepted counterpart.
         Put32(f, 30, 3);
         return f;
       },
       false},
      {"embedded PNG",
       [] {
         std::string f = BitmapFile({});
         Put32(f, 30, 5);
         return f;
       },
       false},
      {"more colours than the bit count allows",
       [] { return BitmapFile({.width = 2, .height = 2, .bitCount = 4, .coloursUsed = 17}); }, false},
  };
  return cases;
}

class BitmapCheckTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BitmapCheckTest, AcceptsOnlyWhatTheBytesHold) {
  // The parameter is an index into the table, used here for the case and below for its name.
  const BitmapCase& c = Cases()[GetParam()];
  const std::string file = c.make();
  EXPECT_EQ(IsCompleteBitmapFile(reinterpret_cast<const unsigned char*>(file.data()), file.size()), c.complete)
      << c.what;
}

// The range ends before size(), so a row added to the table gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(Table, BitmapCheckTest, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const auto& info) { return CaseName(Cases()[info.param].what); });

// Run-length coded pictures become plain 8-bit rows: the runs' colours where they set pixels, 0 where the
// escapes skip them. Rows are written from the top.
struct ExpansionCase {
  const char* what;
  std::int32_t width;
  std::uint16_t bitCount;
  std::string runs;
  // The number of strings is also the picture's height. With one digit per pixel, colours in these
  // cases must stay below 16.
  std::vector<std::string> rows;  // one hexadecimal digit per pixel, top row first
};

// Runs are stored from the bottom row up while the expected rows are listed from the top, so the
// first run ends up in the last string. In the 4-bit case a run of 5 with 0x1A alternates its two
// halves into "1A1A1", and the absolute bytes 34 50 with a count of 3 give "345", the rest of the
// row staying 0.
const std::vector<ExpansionCase>& Expansions() {
  static const std::vector<ExpansionCase> cases = {
      {"8-bit runs and escapes",
       5,
       8,
       RleRun(5, 1) + kEndOfLine + RleAbsolute("\x02\x03\x04", 3) + RleDelta(1, 1) + RleRun(1, 9) + kEndOfBitmap,
       {"00009", "23400", "11111"}},
      {"8-bit end of bitmap at once", 3, 8, kEndOfBitmap, {"000", "000", "000"}},
      {"8-bit rows ended early",
       4,
       8,
       RleRun(1, 5) + kEndOfLine + RleRun(2, 6) + kEndOfLine + RleRun(4, 7) + kEndOfLine,
       {"7777", "6600", "5000"}},
      {"4-bit alternating nibbles",
       5,
       4,
       RleRun(5, 0x1A) + kEndOfLine + RleAbsolute("\x34\x50", 3) + kEndOfLine + RleRun(2, 0xF0) + kEndOfBitmap,
       {"F0000", "34500", "1A1A1"}},
      {"4-bit absolute even", 4, 4, RleAbsolute("\x12\x34", 4) + kEndOfBitmap, {"0000", "0000", "1234"}},
  };
  return cases;
}

// Reads a little-endian field from its last byte to its first: 36 04 00 00 in hexadecimal gives
// 0x436, which is 1078. The caller must know that the bytes are there, and more than four would
// not fit the result.
std::uint32_t FieldAt(const std::vector<unsigned char>& file, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | file[at + static_cast<std::size_t>(i)];
  return value;
}

class ExpansionTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ExpansionTest, GivesPlainRowsWithTheSkippedPixelsInColourZero) {
  const ExpansionCase& c = Expansions()[GetParam()];
  const auto height = static_cast<std::int32_t>(c.rows.size());
  const std::string file = RunLengthBitmapFile(c.width, height, c.bitCount, c.runs);
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  // Stops here if the case itself is broken, so a bad table row is not mistaken for a failed
  // expansion.
  ASSERT_TRUE(IsCompleteBitmapFile(bytes, file.size()));
  const std::vector<unsigned char> plain = ExpandRunLengthBitmap(bytes, file.size());
  // An empty or short result ends the test before the fields below are read from it.
  ASSERT_TRUE(IsCompleteBitmapFile(plain.data(), plain.size()));

  EXPECT_EQ(FieldAt(plain, 18, 4), static_cast<std::uint32_t>(c.width));
  EXPECT_EQ(FieldAt(plain, 22, 4), static_cast<std::uint32_t>(height));
  // The result has 8 bits per pixel even when the source had 4; its colour table keeps the
  // source's size.
  EXPECT_EQ(FieldAt(plain, 28, 2), 8u);
  EXPECT_EQ(FieldAt(plain, 30, 4), 0u);
  const std::size_t colours = std::size_t{1} << c.bitCount;
  EXPECT_EQ(FieldAt(plain, 46, 4), colours);
  const std::size_t rowsAt = FieldAt(plain, 10, 4);
  // 4-bit sources give 54 + 4 * 16 = 118 and 8-bit ones 54 + 4 * 256 = 1078.
  ASSERT_EQ(rowsAt, 54 + 4 * colours);
  EXPECT_EQ(std::string(plain.begin() + 54, plain.begin() + 54 + 4 * colours), file.substr(54, 4 * colours));

  // Rows are padded to a multiple of four: 5 pixels take (5 + 3) / 4 * 4 = 8 bytes, 4 pixels take
  // 4.
  const std::size_t stride = (static_cast<std::size_t>(c.width) + 3) / 4 * 4;
  // The exact size keeps the pixel reads below inside the vector and rules out bytes after the
  // last row.
  ASSERT_EQ(plain.size(), rowsAt + stride * c.rows.size());
  for (std::size_t fromTop = 0; fromTop < c.rows.size(); ++fromTop) {
    // The file stores the bottom row first: with three rows of 8 bytes, the top one starts at
    // rowsAt + 16.
    const std::size_t row = rowsAt + (c.rows.size() - 1 - fromTop) * stride;
    std::string shown;
    // Stops at the width, so the content of the padding bytes is not tested.
    for (std::int32_t x = 0; x < c.width; ++x)
      shown += "0123456789ABCDEF"[plain[row + static_cast<std::size_t>(x)] & 0x0F];
    EXPECT_EQ(shown, c.rows[fromTop]) << "row " << fromTop << " from the top";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ExpansionTest, ::testing::Range<std::size_t>(0, Expansions().size()),
                         [](const auto& info) { return CaseName(Expansions()[info.param].what); });

// An empty result has more than one cause: the bitmap is already plain, its runs break the rules
// (five pixels in a row of four), or the bytes are too few for a header. A caller that has to tell
// these apart needs the completeness check as well.
TEST(ExpansionTest, LeavesEverythingElseAlone) {
  for (const std::string& file : {BitmapFile({.width = 4, .height = 2, .bitCount = 8}),
                                  RunLengthBitmapFile(4, 2, 8, RleRun(5, 1) + kEndOfBitmap), std::string("BM")}) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    EXPECT_TRUE(ExpandRunLengthBitmap(bytes, file.size()).empty());
  }
}

}  // namespace
