#include "engine/sdl/music_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "menus/option/calibration.h"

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

// A looping source: at the loop's end the device wraps to its start. The clock wraps with it,
// by the loop's length, without a snap and without standing still.
TEST(MusicClockTest, FollowsALoopAcrossItsEndWithoutSnapsOrFreezing) {
  constexpr double kLoop = 2.0;
  std::mt19937 rng(11);
  MusicClock clock;
  clock.Reset(0);
  FakeDevice device;
  double unwrapped = 0, played = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {  // a minute: thirty loops
    const double dt = 1.0 / 60;
    device.truth = std::fmod(device.truth + dt, kLoop);
    const double before = clock.position();
    const double p = clock.Advance(dt, device.Report(rng), kLoop);
    ASSERT_GE(p, 0);
    ASSERT_LT(p, kLoop);
    double step = p - before;
    if (step < 0) step += kLoop;  // the wrap moves by the loop's length
    ASSERT_GT(step, 0.5 * dt) << "frame " << frame << ": the clock stood still";
    ASSERT_LT(step, 1.5 * dt) << "frame " << frame;
    unwrapped += step;
    played += dt;
  }
  EXPECT_EQ(clock.snaps(), 0);
  EXPECT_NEAR(unwrapped, played, 0.002);
}

// The calibration screen reads the clock of its two-second looping beat: taps 25 ms late over
// three loops come out as +25 ms.
TEST(MusicClockTest, ACalibrationOverThreeLoopsOfItsBeatReadsTheTapsLateness) {
  constexpr double kLoop = 2.0, kLate = 0.025, dt = 1.0 / 240;  // fine steps, exact tap times
  MusicClock clock;
  clock.Reset(0);
  Core::Calibration calibration;
  double truth = 0;
  double nextTap = Core::Calibration::kBeat + kLate;
  while (truth < 3 * kLoop) {
    truth += dt;
    const double p = clock.Advance(dt, std::fmod(truth, kLoop), kLoop);
    if (truth + 1e-9 >= nextTap) {
      calibration.AddTap(p, 0);
      nextTap += Core::Calibration::kBeat;
    }
  }
  ASSERT_EQ(calibration.Taps(), 11);
  const Core::Calibration::Result r = calibration.Compute();
  EXPECT_EQ(r.offsetMs, 25);
  EXPECT_EQ(r.dropped, 0);
  EXPECT_LT(r.spreadMs, 2.0f);
  EXPECT_EQ(clock.snaps(), 0);
}

}  // namespace
