// Date-time values as days since 30 December 1899 in local time, the program's clock and the fixed time texts.
#include "DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Holds a moment as a double whose whole part counts days and whose fraction is the time of day.
// EncodeDateTime and DecodeDateTime do the conversion between that value and calendar fields, and
// the time_t conversions and the date and time texts are built on them. Now asks the clock
// installed by SetClock and falls back to the system clock when there is none.
constexpr long long kMsPerDay = 86'400'000;

std::function<TDateTime()>& ClockSlot() {
  static std::function<TDateTime()> clock;
  return clock;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian), valid for every year of interest.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end of the year.
  y -= m <= 2;
  // An era is 400 years, always 146097 days. The correction makes the division round down for
  // negative years too.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil, using the same March-based years. Day 0 becomes 719468, which is
// era 4, year 369 of the era and day 306 of that year, hence 1 January 1970.
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The correction terms take out the leap days before dividing by 365; otherwise the last days of
  // a long cycle would slip into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const long long kEpochDays = DaysFromCivil(1899, 12, 30);

TDateTime SystemNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // FromTimeT works in whole seconds, so the milliseconds are added separately; a negative
  // remainder, from before 1970, counts as 0.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return FromTimeT(seconds) + static_cast<double>(ms < 0 ? 0 : ms) / kMsPerDay;
}

std::string TwoDigitsAtLeast(int value) {
  if (value == 0) return "00";
  if (value >= 1 && value <= 9) return "0" + std::to_string(value);
  return std::to_string(value);
}

}  // namespace

TDateTime Now() {
  const auto& clock = ClockSlot();
  return clock ? clock() : SystemNow();
}

void SetClock(std::function<TDateTime()> clock) { ClockSlot() = std::move(clock); }

// Before the epoch the whole part counts backwards while the time of day still counts forwards.
TDateTime EncodeDateTime(const DateTimeParts& parts) {
  const double days = static_cast<double>(DaysFromCivil(parts.year, parts.month, parts.day) - kEpochDays);
  const long long ms = ((parts.hour * 60LL + parts.minute) * 60 + parts.second) * 1000 + parts.msec;
  const double fraction = static_cast<double>(ms) / kMsPerDay;
  return days < 0 ? days - fraction : days + fraction;
}

// The value is first rounded to whole milliseconds, so 0.99999999 of a day becomes the next midnight.
DateTimeParts DecodeDateTime(TDateTime value) {
  const long long total = std::llround(value * kMsPerDay);
  // Division truncates toward zero and the remainder keeps the sign, which matches the encoding:
  // -1.25 gives day -1 and 06:00, that is 29 December 1899 at six in the morning.
  const long long days = total / kMsPerDay;
  long long ms = std::llabs(total % kMsPerDay);
  DateTimeParts parts;
  CivilFromDays(days + kEpochDays, parts.year, parts.month, parts.day);
  parts.msec = static_cast<int>(ms % 1000);
  ms /= 1000;
  parts.second = static_cast<int>(ms % 60);
  ms /= 60;
  parts.minute = static_cast<int>(ms % 60);
  parts.hour = static_cast<int>(ms / 60);
  return parts;
}

TDateTime FromTimeT(std::time_t t) {
  std::tm local{};
  // A time that cannot be converted gives 0.0, the same value as midnight on 30 December 1899.
  if (!localtime_r(&t, &local)) return 0.0;
  return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec, 0});
}

std::time_t ToTimeT(TDateTime value) {
  const DateTimeParts parts = DecodeDateTime(value);
  std::tm local{};
  local.tm_year = parts.year - 1900;
  local.tm_mon = parts.month - 1;
  local.tm_mday = parts.day;
  local.tm_hour = parts.hour;
  local.tm_min = parts.minute;
  local.tm_sec = parts.second;
  // Lets mktime work out whether summer time applies on that date; a fixed 0 would shift summer
  // times by an hour where it does.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

int SecondsOf(TDateTime t) {
  const DateTimeParts parts = DecodeDateTime(t);
  return parts.hour * 3600 + parts.minute * 60 + parts.second;
}

// Hours are not wrapped at a day, so 90000 gives "25:00:00".
std::string FormatHMS(int seconds) {
  return TwoDigitsAtLeast(seconds / 3600) + ":" + TwoDigitsAtLeast(seconds % 3600 / 60) + ":" +
         TwoDigitsAtLeast(seconds % 60);
}

// A time of day only: what the time parser cannot read (24 hours or more, negative) gives 0.
TDateTime HMSToTime(int seconds) {
  if (seconds < 0 || seconds >= 86400) return 0.0;
  // Using the base date itself makes the whole part 0, leaving only the fraction: 43200 gives 0.5.
  return EncodeDateTime({1899, 12, 30, seconds / 3600, seconds % 3600 / 60, seconds % 60, 0});
}

std::string TimeText(TDateTime t) {
  const DateTimeParts parts = DecodeDateTime(t);
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
  return text;
}

std::string DateText(TDateTime t) {
  const DateTimeParts parts = DecodeDateTime(t);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
  return text;
}
