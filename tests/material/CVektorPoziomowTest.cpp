// Tests of the level sequence's queries and of the class library's string-to-integer rule.
#include <gtest/gtest.h>

#include <optional>

#include "CVektorPoziomow.h"
#include "StrToInt.h"

namespace {

// Gives a set whose other fields keep their defaults, so the tests tell stored sets apart by
// number alone.
CZestaw Numbered(int number) {
  CZestaw set;
  set.number = number;
  return set;
}

TEST(CVektorPoziomowTest, AddingSetsOnlyToExistingLevels) {
  CVektorPoziomow levels;
  EXPECT_FALSE(levels.AddSet(0, Numbered(1)));
  levels.AddLevel();
  EXPECT_TRUE(levels.AddSet(0, Numbered(1)));
  // With one level the valid indexes end at 0, so 1 is the first index past the end and -1 the
  // first before the start. A refused add creates no level, which the counts below confirm.
  EXPECT_FALSE(levels.AddSet(1, Numbered(2)));
  EXPECT_FALSE(levels.AddSet(-1, Numbered(2)));
  EXPECT_EQ(levels.SetsInLevel(0), 1);
  EXPECT_EQ(levels.SetsInLevel(1), 0);
  EXPECT_EQ(levels.SetsInLevel(-1), 0);
}

TEST(CVektorPoziomowTest, SetAtOutsideTheRanges) {
  CVektorPoziomow levels;
  levels.AddLevel();
  levels.AddLevel();
  levels.AddSet(0, Numbered(101));
  levels.AddSet(0, Numbered(102));
  // Two sets make 1 the last valid index. Beyond it the answer falls back to the level's first set
  // rather than failing, so a caller can't tell a bad set index from index 0.
  EXPECT_EQ(levels.SetAt(0, 1).number, 102);
  EXPECT_EQ(levels.SetAt(0, 2).number, 101);   // outside the level: set 0
  EXPECT_EQ(levels.SetAt(0, -1).number, 101);
  EXPECT_EQ(levels.SetAt(1, 0).number, 0);     // empty level: a new set
  EXPECT_EQ(levels.SetAt(5, 0).number, 0);
}

TEST(CVektorPoziomowTest, DrawnListKeepsOrderAndAnswersMembership) {
  CVektorPoziomow levels;
  levels.AddLevel();
  for (int i = 0; i < 4; ++i) levels.AddSet(0, Numbered(i));
  levels.MarkDrawn(0, 2);
  levels.MarkDrawn(0, 0);
  levels.MarkDrawn(0, 2);  // already drawn
  levels.MarkDrawn(0, 4);  // outside the level
  // The list follows the order of marking, not the set indexes: marking 2, 0, 2, 4 leaves 2, 0,
  // because the repeat and the index past the fourth set are dropped.
  EXPECT_EQ(levels.Level(0)->drawn, (std::vector<int>{2, 0}));
  EXPECT_TRUE(levels.IsDrawn(0, 2));
  EXPECT_FALSE(levels.IsDrawn(0, 1));
  EXPECT_FALSE(levels.IsDrawn(0, 4));
  // Four sets less two drawn leave two; had the repeated or the outside mark been stored, this
  // count would come out too low.
  EXPECT_EQ(levels.RemainingSets(0), 2);
  levels.ClearDrawn(0);
  EXPECT_FALSE(levels.IsDrawn(0, 2));
  EXPECT_EQ(levels.RemainingSets(0), 4);
  EXPECT_EQ(levels.RemainingSets(3), 0);
}

struct Conversion {
  const char* text;
  std::optional<std::int32_t> value;
};

class TryStrToIntTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(TryStrToIntTest, FollowsTheClassLibrary) { EXPECT_EQ(TryStrToInt(GetParam().text), GetParam().value); }

// Hexadecimal text may fill the whole 32-bit pattern, so $FFFFFFFF wraps to -1, while decimal text
// must fit the signed range and 2147483648 gives no value. The smallest number is written as
// -2147483647 - 1 because the literal 2147483648 doesn't fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Table, TryStrToIntTest,
    ::testing::Values(Conversion{"0", 0}, Conversion{"42", 42}, Conversion{"007", 7}, Conversion{"+7", 7},
                      Conversion{"-13", -13}, Conversion{"$1A", 26}, Conversion{"$ff", 255}, Conversion{"-$10", -16},
                      Conversion{"2147483647", 2147483647}, Conversion{"-2147483648", -2147483647 - 1},
                      Conversion{"$FFFFFFFF", -1}, Conversion{"$7FFFFFFF", 2147483647},
                      Conversion{"2147483648", std::nullopt}, Conversion{"-2147483649", std::nullopt},
                      Conversion{"$100000000", std::nullopt}, Conversion{"", std::nullopt},
                      Conversion{"+", std::nullopt}, Conversion{"-", std::nullopt}, Conversion{"$", std::nullopt},
                      Conversion{" 1", std::nullopt}, Conversion{"1 ", std::nullopt}, Conversion{"1.5", std::nullopt},
                      Conversion{"abc", std::nullopt}, Conversion{"0x10", std::nullopt},
                      Conversion{"12a", std::nullopt}, Conversion{"--1", std::nullopt},
                      Conversion{"+-1", std::nullopt}, Conversion{"$-1", std::nullopt},
                      Conversion{"$G", std::nullopt}));

}  // namespace
