#include "content/save/local_moment.h"

#include <chrono>
#include <ctime>

#include "platform/wall_clock.h"

namespace Core {

namespace {

// Days from 0001-01-01 to the given proleptic Gregorian date (month 1..12).
int64_t DaysFromYearOne(int year, int month, int day) {
  using namespace std::chrono;
  const sys_days d = year_month_day{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                                    std::chrono::day{unsigned(day)}};
  const sys_days one = year_month_day{std::chrono::year{1}, January, std::chrono::day{1}};
  return (d - one).count();
}

int DayOfYear(int year, int month, int day) {
  return static_cast<int>(DaysFromYearOne(year, month, day) - DaysFromYearOne(year, 1, 1)) + 1;
}

}  // namespace

LocalMoment LocalMoment::FromLocal(int year, int month, int day, int hour, int minute,
                                   double second) {
  LocalMoment m;
  m.secondsSince0001 = static_cast<double>(DaysFromYearOne(year, month, day)) * 86400.0 +
                       hour * 3600.0 + minute * 60.0 + second;
  m.dayOfYear = DayOfYear(year, month, day);
  return m;
}

LocalMoment LocalMoment::Now() {
  // The run's wall clock: the device's local time, or the moment the run was started at.
  const wallclock::LocalDateTime now = wallclock::Now();
  LocalMoment m;
  m.secondsSince0001 = now.SecondsSince0001();
  m.dayOfYear = now.DayOfYear();
  return m;
}

}  // namespace Core
