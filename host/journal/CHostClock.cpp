// "Now" for the whole host: the system clock, replaceable so that tests move time without waiting.
#include "CHostClock.h"

namespace {

std::function<QDateTime()>& Clock() {
  static std::function<QDateTime()> clock;
  return clock;
}

}  // namespace

QDateTime CHostClock::Now() { return Clock() ? Clock()() : QDateTime::currentDateTime(); }

void CHostClock::Replace(std::function<QDateTime()> clock) { Clock() = std::move(clock); }
