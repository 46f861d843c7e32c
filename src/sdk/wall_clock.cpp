/*
 * Gives the program its local time, read from the system or from a simulated clock that StartAt
 * sets and the engine's real time drives, and its random numbers from one seeded generator.
 * Moments convert to and from seconds since 0001-01-01, so the simulated clock only needs to add
 * elapsed seconds. Both states are services of the current runtime. Without a runtime the clock
 * functions fall back to system time, whereas the random functions need one.
 */
#include "platform/wall_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/engine/runtime.h"
#include "platform/engine/time.h"

namespace wallclock {

namespace {

using namespace std::chrono;

constexpr double kSecondsPerDay = 86400.0;

sys_days YearOne() { return year_month_day{year{1}, January, std::chrono::day{1}}; }

// Day 0 is 0001-01-01 itself, so 0001-01-02 gives 1.
int64_t DaysFromYearOne(int y, int m, int d) {
  const sys_days date = year_month_day{year{y}, month{unsigned(m)}, std::chrono::day{unsigned(d)}};
  return (date - YearOne()).count();
}

struct ClockState : eng::RuntimeService {
  bool fixed = false;
  double startSeconds = 0;  // since 0001-01-01 at the moment StartAt ran
  double realAtStart = 0;   // the engine's real time then
  bool utcSet = false;
  double utcAtRealZero = 0;  // UTC seconds at the engine's real time 0, from the first start
};

// Seeded from the run's options, so the same seed and the same order of draws repeat the same
// numbers.
struct RandomState : eng::RuntimeService {
  RandomState() : engine(eng::Runtime::Current().options().seed) {}
  std::mt19937_64 engine;
};

// Null when no runtime is current; the callers treat that like a clock that is not fixed.
ClockState* Clock() {
  eng::Runtime* rt = eng::Runtime::TryCurrent();
  return rt ? &rt->Service<ClockState>() : nullptr;
}

LocalDateTime SystemNow() {
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // Whole 100-nanosecond ticks, the unit the stored moments are counted in.
  const auto ticks =
      duration_cast<duration<int64_t, std::ratio<1, 10000000>>>(now - system_clock::from_time_t(t));
  LocalDateTime out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  // The fraction of a second travels inside `second`: 30 s and 2,500,000 ticks give 30.25.
  out.second = local.tm_sec + static_cast<double>(ticks.count()) / 1e7;
  return out;
}

// Tests the length first, so callers may pass a position past the end. Signs and spaces are
// refused, and `out` may hold a partial number after a failure.
bool Digits(std::string_view text, size_t pos, size_t count, int& out) {
  if (pos + count > text.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

std::optional<LocalDateTime> Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

// Counted from 1: 1 March of a leap year is 60 days after 1 January, which gives 61.
int LocalDateTime::DayOfYear() const {
  return static_cast<int>(DaysFromYearOne(year, month, day) - DaysFromYearOne(year, 1, 1)) + 1;
}

// Takes every day as 86400 seconds, with no regard to time zone or daylight saving changes.
double LocalDateTime::SecondsSince0001() const {
  return static_cast<double>(DaysFromYearOne(year, month, day)) * kSecondsPerDay + hour * 3600.0 +
         minute * 60.0 + second;
}

// Inverse of SecondsSince0001. For 90061.5, days is 1 and rest 3661.5; one hour leaves 61.5 and
// one minute leaves 1.5, giving 0001-01-02 01:01:01.5.
LocalDateTime LocalDateTime::FromSecondsSince0001(double seconds) {
  const double days = std::floor(seconds / kSecondsPerDay);
  double rest = seconds - days * kSecondsPerDay;
  const year_month_day date{YearOne() + std::chrono::days{static_cast<int64_t>(days)}};
  LocalDateTime out;
  out.year = static_cast<int>(date.year());
  out.month = static_cast<int>(unsigned(date.month()));
  out.day = static_cast<int>(unsigned(date.day()));
  out.hour = static_cast<int>(rest / 3600.0);
  rest -= out.hour * 3600.0;
  out.minute = static_cast<int>(rest / 60.0);
  out.second = rest - out.minute * 60.0;
  return out;
}

// The fraction is cut off, not rounded, so 59.9 prints as 59 and never as 60.
std::string LocalDateTime::ToIso8601() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                static_cast<int>(second));
  return buf;
}

std::optional<LocalDateTime> ParseIso8601(std::string_view text, std::string* error) {
  LocalDateTime t;
  const std::string shape =
      "expected YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS], got '" + std::string(text) + "'";
  // The size test stands before the first direct index, so text[4] and text[7] exist when they are
  // read.
  if (!Digits(text, 0, 4, t.year) || text.size() < 10 || text[4] != '-' ||
      !Digits(text, 5, 2, t.month) || text[7] != '-' || !Digits(text, 8, 2, t.day))
    return Fail(error, shape);
  // Digits alone would let through dates such as 2023-02-29; ok() knows the month lengths and leap
  // years.
  const year_month_day date{year{t.year}, month{unsigned(t.month)},
                            std::chrono::day{unsigned(t.day)}};
  if (t.year < 1 || !date.ok()) return Fail(error, "no such date: '" + std::string(text) + "'");
  size_t pos = 10;
  if (pos < text.size()) {
    if ((text[pos] != 'T' && text[pos] != ' ') || !Digits(text, pos + 1, 2, t.hour) ||
        pos + 3 >= text.size() || text[pos + 3] != ':' || !Digits(text, pos + 4, 2, t.minute))
      return Fail(error, shape);
    // Steps over the separator and HH:MM, from index 10 to 16, where the seconds or the end must
    // follow.
    pos += 6;
    if (pos < text.size() && text[pos] == ':') {
      int whole = 0;
      if (!Digits(text, pos + 1, 2, whole)) return Fail(error, shape);
      t.second = whole;
      pos += 3;
      if (pos < text.size() && text[pos] == '.') {
        double scale = 0.1;
        size_t digits = 0;
        // Each digit weighs a tenth of the one before: ".25" adds 2 × 0.1 and 5 × 0.01.
        for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
          t.second += (text[pos] - '0') * scale;
          scale /= 10;
        }
        if (digits == 0) return Fail(error, shape);
      }
    }
    if (pos < text.size()) {
      const char c = text[pos];
      if (c == 'Z' || c == '+' || c == '-')
        return Fail(error, "the wall clock is local: leave out the time zone in '" +
                               std::string(text) + "'");
      return Fail(error, shape);
    }
    if (t.hour > 23 || t.minute > 59 || t.second >= 60)
      return Fail(error, "no such time of day: '" + std::string(text) + "'");
  }
  return t;
}

LocalDateTime Now() {
  ClockState* clock = Clock();
  if (!clock || !clock->fixed) return SystemNow();
  return LocalDateTime::FromSecondsSince0001(SecondsSince0001());
}

int DayOfYear() { return Now().DayOfYear(); }

double SecondsSince0001() {
  ClockState* clock = Clock();
  if (!clock || !clock->fixed) return SystemNow().SecondsSince0001();
  // Only the real time passed since StartAt is added: started at real time 5, the clock is 7
  // seconds past its start at real time 12.
  return clock->startSeconds + (eng::Time::realtimeSinceStartup() - clock->realAtStart);
}

double UtcSeconds() {
  ClockState* clock = Clock();
  if (!clock || !clock->fixed)
    return duration<double>(system_clock::now().time_since_epoch()).count();
  return clock->utcAtRealZero + eng::Time::realtimeSinceStartup();
}

void StartAt(const LocalDateTime& start) {
  ClockState* clock = Clock();
  if (!clock) return;
  clock->fixed = true;
  clock->startSeconds = start.SecondsSince0001();
  clock->realAtStart = eng::Time::realtimeSinceStartup();
  // Only the first start sets this anchor. A later StartAt moves the local time but leaves
  // UtcSeconds running on evenly, as when a player changes the phone's clock.
  if (!clock->utcSet) {
    clock->utcSet = true;
    clock->utcAtRealZero = clock->startSeconds - clock->realAtStart;
  }
}

// The anchor for UtcSeconds is kept, so a later StartAt goes on from the first one.
void UseSystemClock() {
  if (ClockState* clock = Clock()) clock->fixed = false;
}

bool IsFixed() {
  ClockState* clock = Clock();
  return clock && clock->fixed;
}

std::mt19937_64& Random::Engine() { return eng::Runtime::Current().Service<RandomState>().engine; }

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range returns the minimum without drawing, so the sequence does not
  // advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // This distribution includes its upper bound, hence the minus one; the test above rules out
  // overflow there.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Engine());
}

float Random::Value() {
  // Drawn as a double: a float distribution can round up to 1 itself.
  const float v = static_cast<float>(std::uniform_real_distribution<double>(0.0, 1.0)(Engine()));
  // Narrowing to float can still round up to 1, so that case becomes the largest float below 1.
  return v < 1.0f ? v : std::nextafter(1.0f, 0.0f);
}

// Affects Range and Value alike, as they share the generator. Their distributions are built anew
// for each draw and carry nothing over.
void Random::Reseed(uint64_t seed) { Engine().seed(seed); }

}  // namespace wallclock
