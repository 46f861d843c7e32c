#include <gtest/gtest.h>

#include <vector>

#include "platform/engine_all.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

// The runners take the frame's clock from the step; it is the one the Time facade shows.
TEST(FrameClockTest, HooksGetTheStepsClockAndARuntimeStartsHeadless) {
  tugbeat::test::TempDir dir;
  RuntimeOptions options;
  options.storageDir = dir.path();
  Runtime rt(options);
  EXPECT_STREQ(rt.backend()->Name(), "headless");
  rt.SetBackend(nullptr);  // back to the default, never none
  EXPECT_STREQ(rt.backend()->Name(), "headless");

  std::vector<FrameClock> seen;
  rt.AddPhaseHook(FramePhase::Timers, [&](const FrameClock& c) { seen.push_back(c); });
  Time::setTimeScale(0.5f);
  rt.Step();
  rt.Step(0.1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].frame, 2);
  EXPECT_DOUBLE_EQ(seen[1].unscaledTime, 1 / 60.0 + 0.1);
  EXPECT_FLOAT_EQ(seen[1].deltaTime, 0.05f);
  EXPECT_EQ(seen[1].time, Time::time());
  EXPECT_EQ(seen[1].frame, Time::frameCount());
}

}  // namespace
