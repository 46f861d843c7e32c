#include "engine/sdl/music_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using eng::sdl::MusicClock;

// The device position as the mixer estimates it: exact at each callback, extrapolated with
// a jittery wall clock in between.
struct FakeDevice {
  double truth = 0;
  double Report(std::mt19937& rng) {
    std::uniform_real_distribution<double> jitter(-0.0015, 0.0015);
    return truth + jitter(rng);
  }
};

TEST(MusicClockTest, FollowsAJitteryDeviceWithinAMillisecondWithoutSnapsOrGoingBack) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> frameTime(1.0 / 60 - 0.002, 1.0 / 60 + 0.002);
  MusicClock clock;
  clock.Reset(0);
  FakeDevice device;
  std::vector<double> errors;
  double previous = 0;
  for (int frame = 0; frame < 60 * 180; ++frame) {  // a three-minute song
    double dt = frameTime(rng);
    device.truth += dt;
    double p = clock.Advance(dt, device.Report(rng));
    ASSERT_GE(p, previous) << "frame " << frame;
    previous = p;
    if (frame > 60) errors.push_back(std::fabs(p - device.truth));
  }
  std::sort(errors.begin(), errors.end());
  EXPECT_LT(errors[errors.size() * 99 / 100], 0.001);
  EXPECT_EQ(clock.snaps(), 0);
}

TEST(MusicClockTest, SnapsOnlyPastThirtyThreeMillisecondsAndNeverBackwards) {
  MusicClock clock;
  clock.Reset(10);
  clock.Advance(1.0 / 60, 10 + 1.0 / 60 + 0.020);  // 20 ms off: corrected, not snapped
  EXPECT_EQ(clock.snaps(), 0);
  EXPECT_GT(clock.position(), 10 + 1.0 / 60);
  clock.Advance(1.0 / 60, 12.0);  // a seek ahead
  EXPECT_EQ(clock.snaps(), 1);
  EXPECT_DOUBLE_EQ(clock.position(), 12.0);
  double before = clock.position();
  clock.Advance(1.0 / 60, 11.0);  // the device jumped back: hold still rather than rewind
  EXPECT_GE(clock.position(), before);
}

}  // namespace
