// Random numbers, the message door and the host executable's folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "DateTime.h"
#include "MessageBox.h"
#include "Paths.h"
#include "Random.h"

namespace {

// Checks the random number generator, the message box door and the host folder. The generator, its
// clock and the message handler are state shared by the whole process, so the tests seed before
// they draw and take out the clock or handler they installed. Draw returns the next count numbers
// in order and moves the generator on.
std::vector<int> Draw(int count) {
  std::vector<int> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(RandomNumber());
  return numbers;
}

TEST(Random, FollowsTheLinearCongruentialSequence) {
  SeedRandom(1);
  EXPECT_EQ(Draw(5), (std::vector<int>{346, 130, 10982, 1090, 11656}));
}

TEST(Random, StaysInRangeAndCoversIt) {
  SeedRandom(12345);
  // Both start at the wrong end, so the first draw can replace them. 200000 draws over 32768
  // values give about six apiece, plenty to reach both ends.
  int low = 32767, high = 0;
  for (const int n : Draw(200000)) {
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 32767);
    low = std::min(low, n);
    high = std::max(high, n);
  }
  EXPECT_LT(low, 10);
  EXPECT_GT(high, 32757);
}

TEST(Random, RandomizeSeedsWithTheClockInSeconds) {
  const TDateTime now = EncodeDateTime({2026, 12, 22, 14, 0, 0, 0});
  // A fixed clock makes the seed known: the same second must repeat the ten numbers, one second
  // more must not.
  SetClock([now] { return now; });
  Randomize();
  const std::vector<int> fromClock = Draw(10);
  SetClock({});
  SeedRandom(static_cast<unsigned>(ToTimeT(now)));
  EXPECT_EQ(Draw(10), fromClock);
  SeedRandom(static_cast<unsigned>(ToTimeT(now)) + 1);
  EXPECT_NE(Draw(10), fromClock);
}

TEST(MessageBox, GoesThroughTheInstalledHandler) {
  struct Seen {
    MsgKind kind;
    std::string text, caption;
    int buttons;
  };
  std::vector<Seen> seen;
  SetMessageHandler([&](MsgKind kind, const std::string& text, const std::string& caption, int buttons) {
    seen.push_back({kind, text, caption, buttons});
    // Without a handler the answer here would be mbYes, so mbNo can only come from this lambda.
    return mbNo;
  });
  EXPECT_EQ(ShowMessageBox(MsgKind::Confirmation, "Przerwa\xe6?", "Orlanta", mbYes | mbNo), mbNo);
  // The handler refers to the local seen, so it goes before an ASSERT can leave the test.
  SetMessageHandler({});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, MsgKind::Confirmation);
  EXPECT_EQ(seen[0].text, "Przerwa\xe6?");
  EXPECT_EQ(seen[0].caption, "Orlanta");
  EXPECT_EQ(seen[0].buttons, mbYes | mbNo);
}

TEST(MessageBox, WithoutAHandlerAnswersTheFirstButton) {
  const std::pair<int, int> cases[] = {
      {mbOK, mbOK},        {mbOK | mbCancel, mbOK}, {mbYes | mbNo, mbYes}, {mbYes | mbNo | mbCancel, mbYes},
      {mbCancel, mbCancel}, {mbNo | mbCancel, mbNo}, {0, mbOK},
  };
  for (const auto& [buttons, answer] : cases)
    EXPECT_EQ(ShowMessageBox(MsgKind::Warning, "B\xb3\xb9" "d", "Test", buttons), answer) << buttons;
}

TEST(Paths, HostExecutableFolderHoldsTheRunningProgram) {
  const std::string folder = HostExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "/" + program_invocation_short_name));
}

}  // namespace
