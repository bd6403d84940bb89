// Date-time values (days since 30 December 1899, local time), the replaceable clock and the time texts.
#pragma once

#include <ctime>
#include <functional>
#include <string>

using TDateTime = double;

// "Now" of the whole program; tests replace the clock to move time without waiting.
TDateTime Now();
void SetClock(std::function<TDateTime()> clock);  // an empty function restores the system clock

struct DateTimeParts {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, msec = 0;
};
TDateTime EncodeDateTime(const DateTimeParts& parts);
DateTimeParts DecodeDateTime(TDateTime value);
TDateTime FromTimeT(std::time_t t);  // local time
std::time_t ToTimeT(TDateTime value);

int SecondsOf(TDateTime t);            // whole seconds of the time-of-day part
std::string FormatHMS(int seconds);    // 3725 -> "01:02:05"
TDateTime HMSToTime(int seconds);      // FormatHMS read back as a time of day
std::string TimeText(TDateTime t);     // "HH:MM:SS"
std::string DateText(TDateTime t);     // "YYYY-MM-DD"
