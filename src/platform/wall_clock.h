#pragma once
// The local wall clock (dates for the daily screens) and the run's random source. Both are
// per run: `--now` starts the clock at a given local moment, after which it runs with the
// engine's real time; `--seed` seeds the random source. Without a start moment the clock reads
// the device's local time.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace wallclock {

/// A local calendar date and time.
struct LocalDateTime {
  int year = 1;
  int month = 1;      // 1..12
  int day = 1;        // 1..31
  int hour = 0;       // 0..23
  int minute = 0;     // 0..59
  double second = 0;  // 0..<60, with fraction

  /// Day of the year, 1 to 366.
  int DayOfYear() const;
  /// Seconds since 0001-01-01 00:00 of the same local clock (100-ns ticks / 10^7).
  double SecondsSince0001() const;
  /// The date and time `seconds` after 0001-01-01 00:00 (inverse of SecondsSince0001).
  static LocalDateTime FromSecondsSince0001(double seconds);
  /// "YYYY-MM-DDTHH:MM:SS" (whole seconds).
  std::string ToIso8601() const;
};

/// Parses "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS[.fff]" (a space may stand
/// for the 'T'). A zone suffix is refused: the clock is local. On failure returns nothing and
/// says why in `error`.
std::optional<LocalDateTime> ParseIso8601(std::string_view text, std::string* error = nullptr);

/// The local date and time now.
LocalDateTime Now();
/// Today's day of the year, 1 to 366.
int DayOfYear();
/// Now as seconds since 0001-01-01 00:00 local time.
double SecondsSince0001();

/// Seconds of UTC time on a steady count (its zero is not fixed): unlike the local clock, a
/// daylight-saving change or a new time zone does not move it. In a run started with StartAt
/// it counts the run's real time from the first start moment; a later StartAt moves only the
/// local clock, as such a change does.
double UtcSeconds();

/// Starts the current run's clock at `start`; from here it advances with the engine's real
/// time (unscaled, so the headless clock is deterministic).
void StartAt(const LocalDateTime& start);
/// Back to the device's local time.
void UseSystemClock();
/// True when the current run's clock was started with StartAt.
bool IsFixed();

/// The run's random source: seeded once per run from the runtime's `seed` option.
class Random {
 public:
  /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// A float in [0, 1).
  static float Value();
  /// Restarts the sequence from `seed` (tests; the runtime's seed is used otherwise).
  static void Reseed(uint64_t seed);
  /// The generator itself, for std distributions.
  static std::mt19937_64& Engine();
};

}  // namespace wallclock
