#pragma once
// The calendar of the seven-day login cycle, shared by the reward screen and the song list's
// badge. The save keeps only the cycle's start as a day of the year (CurrentDayOfWeekLogin)
// and the next slot (CurrentDayLogin); slot d is claimable once d days have passed.
#include "content/save/game_save.h"
#include "platform/wall_clock.h"

namespace Core::LoginCycle {

/// Days from the start day to today. A start day later than today was last year, except
/// tomorrow's: that is a cycle that was finished today and begins tomorrow (-1).
int DaysElapsed(int startDay, const wallclock::LocalDateTime& today);
/// Whether the next slot can be claimed today.
bool CanClaim(const GameSave& save, const wallclock::LocalDateTime& today);
/// Tomorrow's day of the year: where the next cycle starts once the seventh slot is claimed.
int NextCycleStart(const wallclock::LocalDateTime& today);

}  // namespace Core::LoginCycle
