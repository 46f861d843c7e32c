/*
 * Turns the saved start day into days elapsed, crossing New Year by the length of the year, and
 * compares that with the slot number.
 */
#include "menus/login_cycle/login_cycle.h"

namespace Core::LoginCycle {

namespace {

int DaysInYear(int year) {
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return leap ? 366 : 365;
}

}  // namespace

int NextCycleStart(const wallclock::LocalDateTime& today) {
  const int day = today.DayOfYear();
  return day >= DaysInYear(today.year) ? 1 : day + 1;
}

int DaysElapsed(int startDay, const wallclock::LocalDateTime& today) {
  if (startDay == NextCycleStart(today)) return -1;
  const int day = today.DayOfYear();
  if (startDay <= day) return day - startDay;
  // Start day 360, today day 5, last year 365 days long: 5 + 365 - 360 = 10.
  return day + DaysInYear(today.year - 1) - startDay;
}

bool CanClaim(const GameSave& save, const wallclock::LocalDateTime& today) {
  return DaysElapsed(save.CurrentDayOfWeekLogin, today) >= save.CurrentDayLogin;
}

}  // namespace Core::LoginCycle
