// Date-time values, the replaceable clock, SecondsOf, FormatHMS, HMSToTime and the fixed time and date texts.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "DateTime.h"

namespace {

// One millisecond as a fraction of a day, the unit in which a TDateTime counts. The tests use it
// to nudge a value by less than the resolution of DecodeDateTime.
constexpr double kOneMs = 1.0 / 86'400'000;

// Time parts left out are zero, so At(2026, 12, 23) is midnight at the start of that day.
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0) {
  return EncodeDateTime({year, month, day, hour, minute, second, msec});
}

struct EncodeCase {
  DateTimeParts parts;
  double value;
};

// Before the epoch the fraction still counts forward from midnight while the day number is
// negative, so the two are not simply added: 1899-12-29 06:00 is day -1 with a quarter day,
// written -1.25 and not -0.75.
TEST(DateTime, EncodesDaysSinceTheEpochWithTheTimeAsFraction) {
  const EncodeCase cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},       {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
      {{1900, 3, 1, 0, 0, 0, 0}, 61.0},        {{2000, 1, 1, 0, 0, 0, 0}, 36526.0},
      {{2024, 2, 29, 18, 0, 0, 0}, 45351.75},  {{2026, 12, 22, 12, 0, 0, 0}, 46378.5},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25},     {{1800, 1, 1, 0, 0, 0, 0}, -36522.0},
      {{2026, 12, 22, 0, 0, 1, 500}, 46378.0 + 1.5 / 86400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The tolerance grows with the value because doubles get coarser: near 46378 it is about
    // 4.6e-8 days, or 4 ms.
    EXPECT_NEAR(EncodeDateTime(c.parts), c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
    // Decoding starts from the literal in the table, not from the encoded result, so an error made
    // alike in both directions cannot cancel out.
    const DateTimeParts back = DecodeDateTime(c.value);
    EXPECT_EQ(back.year, c.parts.year);
    EXPECT_EQ(back.month, c.parts.month);
    EXPECT_EQ(back.day, c.parts.day);
    EXPECT_EQ(back.hour, c.parts.hour);
    EXPECT_EQ(back.minute, c.parts.minute);
    EXPECT_EQ(back.second, c.parts.second);
    EXPECT_EQ(back.msec, c.parts.msec);
  }
}

TEST(DateTime, DecodingRoundsToWholeMilliseconds) {
  EXPECT_EQ(DecodeDateTime(At(2026, 12, 22, 10) + 0.4 * kOneMs).msec, 0);
  EXPECT_EQ(DecodeDateTime(At(2026, 12, 22, 10) + 0.6 * kOneMs).msec, 1);
  // Rounding up has to carry through every part: 0.3 ms before midnight becomes 00:00:00.000 of
  // the 23rd, not a time on the 22nd.
  const DateTimeParts nextDay = DecodeDateTime(At(2026, 12, 23) - 0.3 * kOneMs);
  EXPECT_EQ(nextDay.day, 23);
  EXPECT_EQ(nextDay.hour + nextDay.minute + nextDay.second + nextDay.msec, 0);
}

TEST(DateTime, TextsAreFixedAndZeroPadded) {
  // The 999 ms show that TimeText drops milliseconds instead of rounding, as the text stays at 05.
  const TDateTime value = At(2026, 1, 2, 3, 4, 5, 999);
  EXPECT_EQ(TimeText(value), "03:04:05");
  EXPECT_EQ(DateText(value), "2026-01-02");
  EXPECT_EQ(TimeText(At(2026, 12, 22, 23, 59, 59)), "23:59:59");
  EXPECT_EQ(DateText(At(2026, 12, 22, 23, 59, 59)), "2026-12-22");
}

TEST(DateTime, TimeTIsLocalTimeBothWays) {
  // The last two samples fall in June and December 2026, so a zone with summer time is tried with
  // both of its offsets.
  const std::time_t samples[] = {0, 86400 * 365, 1'700'000'000, 1'782'000'000, 1'798'000'123};
  for (const std::time_t t : samples) {
    SCOPED_TRACE(t);
    std::tm local{};
    ASSERT_NE(localtime_r(&t, &local), nullptr);
    const DateTimeParts parts = DecodeDateTime(FromTimeT(t));
    EXPECT_EQ(parts.year, local.tm_year + 1900);
    EXPECT_EQ(parts.month, local.tm_mon + 1);
    EXPECT_EQ(parts.day, local.tm_mday);
    EXPECT_EQ(parts.hour * 3600 + parts.minute * 60 + parts.second,
              local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    EXPECT_EQ(ToTimeT(FromTimeT(t)), t);
  }
}

TEST(DateTime, NowComesFromTheReplaceableClock) {
  const TDateTime fixed = At(2026, 12, 22, 9, 30);
  SetClock([fixed] { return fixed; });
  EXPECT_EQ(Now(), fixed);
  SetClock({});
  // The system clock is back: within a minute of the C library's idea of now.
  EXPECT_NEAR(Now(), FromTimeT(std::time(nullptr)), 60.0 / 86400);
}

struct SecondsCase {
  const char* name;
  TDateTime value;
  int seconds;
};

// A value is rounded to milliseconds before the rest of the second is dropped. That is why 0.999 s
// gives 0, yet 2.9998 s, which a subtraction of two instants can leave, gives 3.
TEST(TimeFunctions, SecondsOfTakesWholeSecondsOfTheTimeOfDay) {
  const TDateTime start = At(2026, 12, 22, 10, 0, 0);
  const SecondsCase cases[] = {
      {"zero", 0.0, 0},
      {"milliseconds dropped", At(1899, 12, 30, 1, 2, 5, 999), 3725},
      {"just below a second", At(1899, 12, 30, 0, 0, 0, 999), 0},
      {"days dropped", 3.0 + At(1899, 12, 30, 2, 0, 7), 7207},
      {"difference of two instants", (start + 12.0 / 86400) - start, 12},
      {"difference a hair short", (start + 3 / 86400.0 - 0.2 * kOneMs) - start, 3},
      {"last second of a day", At(1899, 12, 30, 23, 59, 59, 400), 86399},
  };
  for (const auto& c : cases) EXPECT_EQ(SecondsOf(c.value), c.seconds) << c.name;
}

TEST(TimeFunctions, FormatHMSWritesEachPartByTheDigitRule) {
  // Hours do not wrap at a day and take more than two digits when needed: 360000 s is 100 hours.
  const std::pair<int, const char*> cases[] = {
      {0, "00:00:00"},       {3725, "01:02:05"},    {360000, "100:00:00"}, {59, "00:00:59"},
      {60, "00:01:00"},      {3599, "00:59:59"},    {32949, "09:09:09"},   {36610, "10:10:10"},
      {86399, "23:59:59"},   {86400, "24:00:00"},   {3600 * 1234 + 61, "1234:01:01"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatHMS(seconds), text) << seconds;
}

TEST(TimeFunctions, HMSToTimeReadsTheTextBackAsATimeOfDay) {
  EXPECT_EQ(HMSToTime(0), 0.0);
  EXPECT_NEAR(HMSToTime(3725), At(1899, 12, 30, 1, 2, 5), 1e-12);
  EXPECT_NEAR(HMSToTime(86399), At(1899, 12, 30, 23, 59, 59), 1e-12);
  // Most seconds have no exact binary fraction of a day, so the whole day is swept for one that
  // would slip to its neighbour.
  for (int s = 0; s < 86400; ++s) {
    ASSERT_EQ(SecondsOf(HMSToTime(s)), s);
    ASSERT_EQ(TimeText(HMSToTime(s)), FormatHMS(s));
  }
}

// 86400 would read 24:00:00, which is already past the last time of day, 23:59:59.
TEST(TimeFunctions, HMSToTimeGivesZeroForWhatIsNoTimeOfDay) {
  EXPECT_EQ(HMSToTime(86400), 0.0);
  EXPECT_EQ(HMSToTime(360000), 0.0);
  EXPECT_EQ(HMSToTime(-1), 0.0);
}

}  // namespace
