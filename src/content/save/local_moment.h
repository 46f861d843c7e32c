#pragma once
// The local wall-clock moment as the save game stores it.
#include <cstdint>

namespace Core {

struct LocalMoment {
  /// Seconds since 0001-01-01 00:00 local time (100-nanosecond ticks / 10^7).
  double secondsSince0001 = 0;
  /// Day of the year, 1 to 366.
  int32_t dayOfYear = 1;

  /// The device's local time now.
  static LocalMoment Now();
  /// The moment for a local calendar date and time (for tests and fixed clocks).
  static LocalMoment FromLocal(int year, int month, int day, int hour = 0, int minute = 0,
                               double second = 0);
};

}  // namespace Core
