// Windows-1250 lower-casing and the conversions to and from UTF-8.
#include <gtest/gtest.h>

#include <map>

#include "Cp1250.h"

namespace {

// Every capital of the code page and its small letter.
std::map<unsigned char, unsigned char> CapitalsOfTheCodePage() {
  std::map<unsigned char, unsigned char> pairs;
  for (int c = 'A'; c <= 'Z'; ++c) pairs[c] = c + 0x20;
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) pairs[c] = c + 0x20;
  const unsigned char scattered[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F},
                                        {0xA3, 0xB3}, {0xA5, 0xB9}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xBC, 0xBE}};
  for (const auto& pair : scattered) pairs[pair[0]] = pair[1];
  return pairs;
}

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(Cp1250, LowerCasesThePolishCapitals) {
  // Ą Ć Ę Ł Ń Ó Ś Ź Ż
  EXPECT_EQ(LowerCaseCp1250("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"), "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF");
  EXPECT_EQ(LowerCaseCp1250("ZA\xAF\xD3\xA3\xC6 G\xCA\x8CL\xA5 JA\x8F\xD1"), "za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1");
}

TEST(Cp1250, LowerCasesEveryCapitalAndNothingElse) {
  const auto capitals = CapitalsOfTheCodePage();
  for (int b = 0; b < 256; ++b) {
    const auto it = capitals.find(static_cast<unsigned char>(b));
    const int expected = it == capitals.end() ? b : it->second;
    EXPECT_EQ(LowerCaseCp1250(Byte(b)), Byte(expected)) << std::hex << b;
  }
}

TEST(Cp1250, LowerCasingKeepsTheLengthAndZeroBytes) {
  const std::string text("A\0\xD7\xDF", 4);  // the multiplication sign and sharp s have no case
  EXPECT_EQ(LowerCaseCp1250(text), std::string("a\0\xD7\xDF", 4));
  EXPECT_EQ(LowerCaseCp1250(""), "");
}

TEST(Cp1250, ConvertsPolishTextBothWays) {
  const std::string cp1250 = "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1 \xa5\xc6\xca\xa3\xd1\xd3\x8c\x8f\xaf \x80\x84\x94";
  const std::string utf8 = "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ €„”";
  EXPECT_EQ(Cp1250ToUtf8(cp1250), utf8);
  EXPECT_EQ(Utf8ToCp1250(utf8), cp1250);
}

TEST(Cp1250, EveryDefinedByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    if (b != 0x81 && b != 0x83 && b != 0x88 && b != 0x90 && b != 0x98) all += static_cast<char>(b);
  const std::string utf8 = Cp1250ToUtf8(all);
  EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos);
  EXPECT_EQ(Utf8ToCp1250(utf8), all);
}

TEST(Cp1250, TheFiveUndefinedBytesDecodeToTheReplacementCharacter) {
  for (const int b : {0x81, 0x83, 0x88, 0x90, 0x98}) EXPECT_EQ(Cp1250ToUtf8(Byte(b)), "\xEF\xBF\xBD") << b;
  EXPECT_EQ(Utf8ToCp1250("\xEF\xBF\xBD"), std::nullopt);
}

TEST(Cp1250, RejectsCharactersWithoutAFormAndInvalidUtf8) {
  const char* rejected[] = {
      "abc 中",            // no Windows-1250 form
      "\xF0\x9F\x98\x80",  // an emoji, four bytes
      "ü ñ",               // ñ is Latin-1 but not Windows-1250
      "\xC3",              // cut short
      "\xC0\xAF",          // overlong
      "\xE0\x80\xAF",      // overlong
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\x80",              // lone continuation byte
      "\xC4\x41",          // lead byte without continuation
      "\xFF",
  };
  for (const char* text : rejected) EXPECT_EQ(Utf8ToCp1250(text), std::nullopt) << text;
  EXPECT_EQ(Utf8ToCp1250(""), "");
  EXPECT_EQ(Utf8ToCp1250(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
