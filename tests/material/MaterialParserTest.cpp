// Tests of the material reader: line kinds, set numbers, group and options, category, grammar marks, limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cp1250.h"
#include "MaterialParser.h"
#include "MessageBox.h"

namespace {

// The literals in this source are UTF-8 while the reader takes Windows-1250 bytes. A text that
// can't be converted is recorded as a failure and becomes an empty string, so the test carries on
// to its own checks.
std::string W(std::string_view utf8) {
  auto converted = Utf8ToCp1250(utf8);
  EXPECT_TRUE(converted.has_value()) << utf8;
  return converted.value_or(std::string{});
}

class MaterialParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stands in for the message box: it answers OK at once and keeps the texts in order of
    // arrival, so a test can compare the whole list. A message of another kind than a warning
    // fails the running test.
    SetMessageHandler([this](MsgKind kind, const std::string& text, const std::string&, int) {
      EXPECT_EQ(kind, MsgKind::Warning);
      messages.push_back(text);
      return static_cast<int>(mbOK);
    });
  }
  // The handler holds a pointer to this fixture, so it has to be removed before the fixture is
  // destroyed; a later message would otherwise write into a dead object.
  void TearDown() override { SetMessageHandler({}); }

  bool Parse(std::string_view utf8Text) { return parser.ParseText(W(utf8Text)); }
  bool ParseBytes(const std::string& bytes) { return parser.ParseText(bytes); }
  CZestaw Set(int level, int set) const { return levels.SetAt(level, set); }
  // The level in the text counts from 1, unlike the zero-based index that Set takes. Level 0
  // stands for a line read before the first level line.
  std::string Incomplete(int level, int number) const {
    return W("Niekompletny przykład - poziom: ") + std::to_string(level) + ", numer: " + std::to_string(number);
  }

  CVektorPoziomow levels;
  std::vector<int> levelCounts;
  // The reader is declared after the levels it refers to and the list its callback fills, so both
  // exist before it and outlive it. The callback gets the number of levels read so far.
  MaterialParser parser{levels, [this](int count) { levelCounts.push_back(count); }};
  std::vector<std::string> messages;
};

TEST_F(MaterialParserTest, ExampleLineInTheSecondLevel) {
  ASSERT_TRUE(Parse("POZIOM\n1. a, b, c – d, e, <b>f</b>, g\nPOZIOM\n"
                    "7. wróbel, kos, sikorka – ssaki, ryby, <b>ptaki</b>, owady $M\n"));
  const CZestaw set = Set(1, 0);
  // A stored number is 100 times the one-based level plus the number in the line: 100 x 2 + 7 =
  // 207.
  EXPECT_EQ(set.number, 207);
  EXPECT_EQ(set.groupWords, (std::array<std::string, 3>{W("wróbel"), "kos", "sikorka"}));
  EXPECT_EQ(set.options, (std::array<std::string, 4>{"ssaki", "ryby", "ptaki", "owady"}));
  EXPECT_EQ(set.category, "ptaki");
  // The index counts from 0, so the third option, the bold one, gives 2; its text without the tags
  // is also the category.
  EXPECT_EQ(set.correctIndex, 2);
  EXPECT_EQ(set.grammaticalNumber, 2);
  EXPECT_EQ(set.groupWordCount, 3);
  EXPECT_EQ(set.optionCount, 4);
  EXPECT_EQ(Set(0, 0).number, 101);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(parser.LevelCount(), 2);
}

TEST_F(MaterialParserTest, OnlyLevelLinesGiveEmptyLevels) {
  // An empty line and one holding just blanks are skipped, not taken for incomplete sets;
  // otherwise the first level would hold sets and warnings would appear.
  ASSERT_TRUE(Parse("POZIOM\n\n   \t\nPOZIOM\r\nPOZIOM rest is ignored\n"));
  EXPECT_EQ(levels.LevelCount(), 3);
  for (int level = 0; level < 3; ++level) EXPECT_EQ(levels.SetsInLevel(level), 0);
  EXPECT_EQ(levelCounts, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(MaterialParserTest, LowerCaseKeywordIsASetLine) {
  // The lower-case word is read as a set with no complete group. It carries no number and none
  // came before it, so the stored number is still 0, without the level's hundred.
  ASSERT_TRUE(Parse("POZIOM\npoziom\n"));
  EXPECT_EQ(levels.LevelCount(), 1);
  EXPECT_EQ(levels.SetsInLevel(0), 1);
  EXPECT_EQ(messages, (std::vector<std::string>{Incomplete(1, 0)}));
}

TEST_F(MaterialParserTest, BoldLastOptionWithoutComma) {
  ASSERT_TRUE(Parse("POZIOM\n1. wróbel, kos, sikorka – ssaki, ryby, ptaki, <b>owady</b>\n"));
  EXPECT_EQ(Set(0, 0).category, "owady");
  EXPECT_EQ(Set(0, 0).correctIndex, 3);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MaterialParserTest, CategoryOfTwoWords) {
  ASSERT_TRUE(Parse("POZIOM\n2. orzeł, sokół, jastrząb – ssaki, ryby, <b>ptaki drapieżne</b>, owady\n"));
  EXPECT_EQ(Set(0, 0).category, W("ptaki drapieżne"));
  EXPECT_EQ(Set(0, 0).options[2], W("ptaki drapieżne"));
  EXPECT_EQ(Set(0, 0).correctIndex, 2);
}

TEST_F(MaterialParserTest, IncompleteSetIsReportedAndKept) {
  ASSERT_TRUE(Parse("POZIOM\n5. wróbel, kos – ssaki, ryby, <b>ptaki</b>, owady\n"));
  EXPECT_EQ(messages, (std::vector<std::string>{Incomplete(1, 105)}));
  EXPECT_EQ(levels.SetsInLevel(0), 1);
  EXPECT_EQ(Set(0, 0).groupWordCount, 2);
}

TEST_F(MaterialParserTest, GrammarMarks) {
  struct Case {
    const char* mark;
    int expected;
  };
  for (const Case& c : {Case{"$M", 2}, Case{"$m", 2}, Case{"$P", 1}, Case{"$p", 1}, Case{"$x", 0}, Case{"$", 0},
                        Case{"a$Mb", 2}}) {
    // A fresh reader for each mark keeps the cases apart, since a reader carries the set number
    // and the correct index over from one line to the next.
    CVektorPoziomow local;
    MaterialParser reader(local);
    ASSERT_TRUE(reader.ParseText(W(std::string("POZIOM\n1. a, b, c – d, e, <b>f</b>, g ") + c.mark)));
    EXPECT_EQ(local.SetAt(0, 0).grammaticalNumber, c.expected) << c.mark;
    EXPECT_EQ(local.SetAt(0, 0).options[3], "g") << c.mark;  // the mark is not part of an option
  }
}

TEST_F(MaterialParserTest, LineWithoutNumberKeepsThePreviousNumber) {
  ASSERT_TRUE(Parse("POZIOM\n3. a, b, c – d, e, <b>f</b>, g\nczarny kos, b, c – d, e, <b>f</b>, g\n"));
  EXPECT_EQ(Set(0, 0).number, 103);
  // The second line starts with a plain word, so it takes over the stored 103 as it stands; the
  // level's hundred isn't added a second time, which would give 203.
  EXPECT_EQ(Set(0, 1).number, 103);
  EXPECT_EQ(Set(0, 1).groupWords[0], "czarny kos");
}

TEST_F(MaterialParserTest, NumberWithCommaAndSpacesInside) {
  ASSERT_TRUE(Parse("POZIOM\nPOZIOM\nPOZIOM\n12, a, b, c – d, e, <b>f</b>, g\n"));
  // A comma closes a number as well as a full stop does: 100 x 3 + 12 = 312.
  EXPECT_EQ(Set(2, 0).number, 312);
}

TEST_F(MaterialParserTest, WordWithFullStopEndsTheLoad) {
  // The token "kot." ends in a full stop, so it is taken for a set number and fails as one.
  // Reading stops there, and the last level line isn't reached.
  EXPECT_FALSE(Parse("POZIOM\n1. a, b, c – d, e, <b>f</b>, g\nkot. b, c – d, e, <b>f</b>, g\nPOZIOM\n"));
  EXPECT_EQ(levels.LevelCount(), 1);  // what was read before stays
  EXPECT_EQ(levels.SetsInLevel(0), 1);
}

struct NumberCase {
  const char* name;
  std::string token;
  // The expected value already includes the 100 of the first level, so "0." is stored as 100 and
  // -1 stays free as the sign of a failed load.
  int stored;  // in the first level; -1: the load ends
};

class SetNumberTest : public MaterialParserTest, public ::testing::WithParamInterface<NumberCase> {};

// A set number is decimal digits only; anything else in a token ending in "." or "," ends the load.
TEST_P(SetNumberTest, DecimalDigitsOnly) {
  const NumberCase& c = GetParam();
  // The text is built as raw bytes, with \x96 as the Windows-1250 dash between group and options.
  // The closing level line shows whether reading went on past the number: two levels if it did,
  // one if it stopped.
  const bool loads = ParseBytes("POZIOM\n" + c.token + " a, b, c \x96 d, e, <b>f</b>, g\nPOZIOM\n");
  EXPECT_EQ(loads, c.stored >= 0);
  EXPECT_EQ(levels.LevelCount(), loads ? 2 : 1);
  if (loads) {
    EXPECT_EQ(Set(0, 0).number, c.stored);
  }
}

// The limit applies to the sum with the level's hundred: 2147483547 + 100 is exactly 2147483647,
// the largest 32-bit value, and one more ends the load. Leading zeros don't count towards any
// length limit here, since thirteen characters of them and a 7 still give 107.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SetNumberTest,
    ::testing::Values(NumberCase{"Digits", "7.", 107}, NumberCase{"DigitsWithComma", "12,", 112},
                      NumberCase{"LeadingZeros", "0000000000007.", 107}, NumberCase{"Zero", "0.", 100},
                      NumberCase{"Hexadecimal", "$A.", -1}, NumberCase{"HexadecimalWithComma", "$1F,", -1},
                      NumberCase{"PlusSign", "+7.", -1}, NumberCase{"MinusSign", "-7.", -1},
                      NumberCase{"LoneMark", ".", -1}, NumberCase{"DigitsAndLetter", "7a.", -1},
                      NumberCase{"Largest", "2147483547.", 2147483647}, NumberCase{"TooLarge", "2147483548.", -1},
                      NumberCase{"BeyondThirtyTwoBits", "99999999999.", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialParserTest, NumberOutsideThirtyTwoBitsEndsTheLoad) {
  EXPECT_TRUE(Parse("2147483647. a, b, c – d, e, <b>f</b>, g\n"));  // before any level: 100 x 0 is added
  // The same number that passed before any level now has 100 added and no longer fits, so the load
  // fails.
  EXPECT_FALSE(Parse("POZIOM\n2147483647. a, b, c – d, e, <b>f</b>, g\n"));
}

TEST_F(MaterialParserTest, SetLineBeforeTheFirstLevelIsValidatedButNotStored) {
  ASSERT_TRUE(Parse("4. a, b – d, e, <b>f</b>, g\nPOZIOM\n"));
  // No level has been read, so nothing is added to the 4 and the message names level 0. The level
  // opened afterwards stays empty: the earlier set isn't held back for it.
  EXPECT_EQ(messages, (std::vector<std::string>{Incomplete(0, 4)}));
  EXPECT_EQ(levels.SetsInLevel(0), 0);
}

TEST_F(MaterialParserTest, SurplusElementsAreDroppedAndReported) {
  ASSERT_TRUE(Parse("POZIOM\n1. a, b, c, x – d, e, <b>f</b>, g\n2. a, b, c – d, e, <b>f</b>, g,\n"));
  const CZestaw group = Set(0, 0);
  // The fourth word is dropped and the count stays at 3, so the count alone looks complete. The
  // warning has to come from the surplus itself, which is why the messages are checked too.
  EXPECT_EQ(group.groupWordCount, 3);
  EXPECT_EQ(group.groupWords, (std::array<std::string, 3>{"a", "b", "c"}));
  const CZestaw options = Set(0, 1);
  EXPECT_EQ(options.optionCount, 4);  // a comma after the fourth option gives a fifth, empty one
  EXPECT_EQ(options.options[3], "g");
  EXPECT_EQ(messages, (std::vector<std::string>{Incomplete(1, 101), Incomplete(1, 102)}));
}

TEST_F(MaterialParserTest, CorrectIndexCarriesOverWhenNoCategoryIsMarked) {
  ASSERT_TRUE(Parse("POZIOM\n1. a, b, c – d, e, <b>f</b>, g\n2. a, b, c – d, e, f, g\n"));
  EXPECT_EQ(Set(0, 1).category, "");
  // The 2 comes from the line before, as no bold option sets a new index. The empty category and
  // the warning are what show that the index doesn't belong to this set.
  EXPECT_EQ(Set(0, 1).correctIndex, 2);
  EXPECT_EQ(messages, (std::vector<std::string>{Incomplete(1, 102)}));
}

TEST_F(MaterialParserTest, NoDashLeavesNoOptions) {
  ASSERT_TRUE(Parse("POZIOM\n1. a, b, c d e\n"));
  // The commas close "a" and "b". The remaining "c d e" is followed by neither a comma nor a dash,
  // so it doesn't count as a third word.
  EXPECT_EQ(Set(0, 0).groupWordCount, 2);
  EXPECT_EQ(Set(0, 0).optionCount, 0);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(MaterialParserTest, CarriageReturnAndLastLineWithoutLineFeed) {
  ASSERT_TRUE(Parse("POZIOM\r\n1. a, b, c – d, e, <b>f</b>, g\r\n2. a, b, c – d, e, <b>f</b>, g"));
  EXPECT_EQ(levels.SetsInLevel(0), 2);
  // A carriage return left on the line would end up in the last option as "g\r".
  EXPECT_EQ(Set(0, 0).options[3], "g");
  EXPECT_TRUE(messages.empty());
}

struct LimitCase {
  const char* name;
  std::string line;
  bool loads;
  // True for a case whose line is itself a level line, which adds one level to the count when the
  // load succeeds.
  bool levelLine = false;
};

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

class MaterialLimitTest : public MaterialParserTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MaterialLimitTest, LinesOutsideTheBuffersEndTheLoad) {
  EXPECT_EQ(ParseBytes("POZIOM\n" + GetParam().line + "\nPOZIOM\n"), GetParam().loads);
  // A failed load leaves just the opening level, because the closing level line isn't read. A
  // successful one gives two levels, or three if the tested line opens one as well.
  EXPECT_EQ(levels.LevelCount(), GetParam().loads ? (GetParam().levelLine ? 3 : 2) : 1);
}

const std::string kSet = "a, b, c \x96 d, e, <b>f</b>, g";  // 8 tokens after the number

// The cases come in pairs around each limit. The prefix "1. " takes 3 bytes, so the padding is the
// wanted length less 3 and less the set text. The 8 tokens of the set and 11 more give 19 after
// the number; with no number, "czarny" is the first of the 19. For the level line, 7 + 2 x 4995 +
// 1 = 9998 bytes.
INSTANTIATE_TEST_SUITE_P(
    Limits, MaterialLimitTest,
    ::testing::Values(
        LimitCase{"LineOf9998", "1. " + kSet + std::string(9998 - 3 - kSet.size(), ' '), true},
        LimitCase{"LineOf9999", "1. " + kSet + std::string(9999 - 3 - kSet.size(), ' '), false},
        LimitCase{"TokenOf25", "1. " + kSet + " " + std::string(25, 'x'), true},
        LimitCase{"TokenOf26", "1. " + kSet + " " + std::string(26, 'x'), false},
        // A level line ignores everything after "POZIOM", within the line limit.
        LimitCase{"LongTokenOnLevelLine", "POZIOM " + std::string(26, 'x'), true, true},
        LimitCase{"LevelLineOf30Tokens", "POZIOM" + Repeat(" poziom", 29), true, true},
        LimitCase{"LevelLineOf9998", "POZIOM " + Repeat("x ", 4995) + "x", true, true},
        LimitCase{"LevelLineOf9999", "POZIOM " + Repeat("x ", 4996), false, true},
        LimitCase{"LevelKeywordAfterBlanks", "\t  POZIOM" + Repeat(" 2", 25), true, true},
        LimitCase{"NumberAnd19Tokens", "1. " + kSet + Repeat(" h", 11), true},
        LimitCase{"NumberAnd20Tokens", "1. " + kSet + Repeat(" h", 12), false},
        LimitCase{"NoNumber19Tokens", "czarny " + kSet + Repeat(" h", 10), true},
        LimitCase{"NoNumber20Tokens", "czarny " + kSet + Repeat(" h", 11), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialParserTest, ZeroByteEndsTheLineText) {
  // The zero byte needs a counted string, because appending the literal "\0" would add nothing.
  // The text after it holds a comma, so reading on would give a surplus option and a warning.
  ASSERT_TRUE(ParseBytes("POZIOM\n1. " + kSet + std::string(1, '\0') + " junk, more\n"));
  EXPECT_EQ(Set(0, 0).options[3], "g");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
