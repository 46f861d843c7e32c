/*
 * Checks the local date type and its ISO 8601 parser, then the clock and random source that belong
 * to an engine run. The parser and date tests are plain value checks and need no engine. The run
 * tests use the engine fixture, because a started clock advances with engine frames and Restart()
 * begins a new run with its own clock and a freshly seeded random source.
 */
#include "platform/wall_clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/save/local_moment.h"
#include "support/engine_fixture.h"

namespace {

using wallclock::LocalDateTime;
using wallclock::ParseIso8601;

TEST(WallClockParse, AcceptsLocalDatesAndTimes) {
  struct Case {
    const char* text;
    LocalDateTime want;
  } cases[] = {
      {"2026-12-23", {2026, 12, 23, 0, 0, 0}},
      {"2026-12-23T14:05", {2026, 12, 23, 14, 5, 0}},
      {"2026-12-23 14:05:09", {2026, 12, 23, 14, 5, 9}},
      {"2024-02-29T23:59:59.5", {2024, 2, 29, 23, 59, 59.5}},
  };
  for (const auto& c : cases) {
    std::string error;
    auto got = ParseIso8601(c.text, &error);
    ASSERT_TRUE(got) << c.text << ": " << error;
    // Both sides are reduced to seconds since year 1, so the date, the time and the half second
    // are compared in one number.
    EXPECT_EQ(got->SecondsSince0001(), c.want.SecondsSince0001()) << c.text;
  }
}

// Only a part of the message is matched, so its wording may grow around that part. An hour without
// minutes and a trailing dot count as format faults, while 24:00 has the right form but names no
// time of day.
TEST(WallClockParse, RefusesWhatIsNotALocalMomentAndSaysWhy) {
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "expected YYYY-MM-DD"},
      {"tomorrow", "expected YYYY-MM-DD"},
      {"2026-13-01", "no such date"},
      {"2025-02-29", "no such date"},
      {"2026-12-23T24:00", "no such time of day"},
      {"2026-12-23T10:00:00Z", "time zone"},
      {"2026-12-23T10:00+02:00", "time zone"},
      {"2026-12-23T10", "expected YYYY-MM-DD"},
      {"2026-12-23T10:00:00.", "expected YYYY-MM-DD"},
      {"2026-12-23x", "expected YYYY-MM-DD"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseIso8601(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
  }
}

// The same moments go through LocalDateTime and the save game's LocalMoment, which must agree
// exactly. The year ends cover a common year with 365 days and a leap year with 366.
TEST(WallClockDates, AgreeWithTheSaveGameUnits) {
  struct Case {
    LocalDateTime t;
    int dayOfYear;
  } cases[] = {
      {{2026, 1, 1, 0, 0, 0}, 1},
      {{2026, 12, 31, 23, 0, 0}, 365},
      {{2024, 12, 31, 12, 30, 15.25}, 366},
      {{1, 1, 1, 0, 0, 0}, 1},
  };
  for (const auto& c : cases) {
    const auto& t = c.t;
    const auto m = Core::LocalMoment::FromLocal(t.year, t.month, t.day, t.hour, t.minute, t.second);
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(t.SecondsSince0001(), m.secondsSince0001);
    const auto back = LocalDateTime::FromSecondsSince0001(t.SecondsSince0001());
    EXPECT_EQ(back.ToIso8601(), t.ToIso8601());
    // Near 6.4e10 seconds a double moves in steps of about 7.6e-6. The whole and quarter seconds
    // used here are still held exactly.
    EXPECT_NEAR(back.second, t.second, 1e-6);
  }
  EXPECT_EQ(LocalDateTime({1, 1, 1, 0, 0, 0}).SecondsSince0001(), 0.0);
}

class WallClockRun : public tugbeat::test::EngineTest {};

TEST_F(WallClockRun, AStartedClockRunsWithTheEnginesRealTime) {
  EXPECT_FALSE(wallclock::IsFixed());
  wallclock::StartAt({2026, 12, 31, 23, 59, 59});
  EXPECT_EQ(wallclock::DayOfYear(), 365);
  EXPECT_EQ(wallclock::Now().ToIso8601(), "2026-12-31T23:59:59");
  Seconds(2);  // across midnight into a new year
  EXPECT_EQ(wallclock::Now().ToIso8601(), "2027-01-01T00:00:01");
  EXPECT_EQ(wallclock::DayOfYear(), 1);
  // The clock moves in frame steps, so the reading may be off by up to a thirtieth of a second.
  EXPECT_NEAR(wallclock::SecondsSince0001(),
              LocalDateTime({2027, 1, 1, 0, 0, 1}).SecondsSince0001(), 1.0 / 30);
}

TEST_F(WallClockRun, EachRunHasItsOwnClock) {
  wallclock::StartAt({2026, 6, 1, 12, 0, 0});
  // The moment set before the restart must not carry over into the new run.
  Restart();
  EXPECT_FALSE(wallclock::IsFixed());
  const double system = wallclock::SecondsSince0001();
  const double year2000 = LocalDateTime({2000, 1, 1, 0, 0, 0}).SecondsSince0001();
  EXPECT_GT(system, year2000) << "without a start moment the device's clock is read";
}

std::vector<int> Draws(int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(wallclock::Random::Range(0, 1000));
  return out;
}

TEST_F(WallClockRun, TheRandomSourceFollowsTheRunsSeed) {
  const auto first = Draws(20);
  Restart();
  EXPECT_EQ(Draws(20), first) << "the same seed replays the same draws";
  wallclock::Random::Reseed(99);
  EXPECT_NE(Draws(20), first);

  // Repeated draws make it likely that a wrong bound shows: Range(1, 3) may give 1 or 2, and
  // Value() may give 0 but not 1.
  for (int i = 0; i < 500; ++i) {
    const int r = wallclock::Random::Range(1, 3);
    ASSERT_TRUE(r == 1 || r == 2) << "the upper end is exclusive";
    const float v = wallclock::Random::Value();
    ASSERT_TRUE(v >= 0 && v < 1);
  }
  EXPECT_EQ(wallclock::Random::Range(5, 5), 5) << "an empty range gives its lower end";
}

}  // namespace
