// Tests of the bitmap header check that guards the decoder against files whose bytes do not hold what they announce.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "BitmapCheck.h"
#include "TestBitmaps.h"

using namespace testbytes;

namespace {

void Put32(std::string& file, std::size_t at, std::int32_t value) { file.replace(at, 4, Le32(value)); }

struct BitmapCase {
  const char* what;
  std::function<std::string()> make;
  bool complete;
};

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
         Put32(f, 14, 20);
         return f;
       },
       false},
      {"last row cut short by one byte",
       [] {
         std::string f = BitmapFile({.width = 4, .height = 4});
         f.pop_back();
         return f;
       },
       false},
      {"top-down rows cut short",
       [] {
         std::string f = BitmapFile({.width = 4, .height = -4});
         return f.substr(0, f.size() - 12);
       },
       false},
      {"pixel offset past the end",
       [] {
         std::string f = BitmapFile({});
         Put32(f, 10, static_cast<std::int32_t>(f.size() + 1));
         return f;
       },
       false},
      {"pixel offset inside the header",
       [] {
         std::string f = BitmapFile({});
         Put32(f, 10, 20);
         return f;
       },
       false},
      {"pixel offset inside the colour table",
       [] {
         std::string f = BitmapFile({.width = 8, .height = 8, .bitCount = 8});
         Put32(f, 10, 54 + 16);
         return f;
       },
       false},
      {"pixel offset moved so rows run out",
       [] {
         std::string f = BitmapFile({});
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
         Put32(f, 22, INT_MIN);
         return f;
       },
       false},
      {"huge width and height",
       [] {
         std::string f = BitmapFile({});
         Put32(f, 18, INT_MAX);
         Put32(f, 22, INT_MAX);
         return f;
       },
       false},
      {"bit count 7",
       [] {
         std::string f = BitmapFile({});
         f.replace(28, 2, Le16(7));
         return f;
       },
       false},
      {"run-length coded", [] { return BitmapFile({.width = 4, .height = 2, .bitCount = 8, .compression = 1}); },
       false},
      {"bit fields on 24 bits",
       [] {
         std::string f = BitmapFile({});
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
  const BitmapCase& c = Cases()[GetParam()];
  const std::string file = c.make();
  EXPECT_EQ(IsCompleteBitmapFile(reinterpret_cast<const unsigned char*>(file.data()), file.size()), c.complete)
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, BitmapCheckTest, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const auto& info) {
                           std::string name = Cases()[info.param].what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
