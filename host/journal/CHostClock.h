// "Now" for the whole host: the system clock, replaceable so that tests move time without waiting.
#pragma once

#include <QDateTime>
#include <functional>

class CHostClock {
 public:
  static QDateTime Now();
  // An empty function brings the system clock back.
  static void Replace(std::function<QDateTime()> clock);
};
