/*
 * Steps the runtime frame by frame and checks when calls given to Timer run, wait or are dropped.
 * Scheduling creates a persistent TimerComponent on demand, which keeps pending calls in
 * delayedActions and stays enabled only while it has some. Each call is tied to a target component
 * and is lost if that target is inactive or destroyed, unless it was forced. The frame in which an
 * end-of-frame call runs depends on whether the component has already taken its step.
 */
#include "framework/timer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "framework/timer_component.h"
#include "framework_fixture.h"
#include "platform/engine/app.h"
#include "platform/engine/time.h"

namespace {

using Kestrune::Timer;
using Kestrune::TimerComponent;

class TimerTest : public tugbeat::test::FrameworkTest {
 protected:
  TimerTest() {
    LoadScene("TimerScene");
    // The target belongs to TimerScene, so loading another scene destroys it.
    target = eng::GameObject::Create("target")->AddComponent<eng::Component>();
  }
  // Searches on each call and gives null until something has been scheduled, which the quit test
  // relies on.
  static TimerComponent* Component() { return eng::FindObjectOfType<TimerComponent>(); }
  eng::Component* target = nullptr;
};

TEST_F(TimerTest, RunsOnRealTimeWhileTheGameIsPaused) {
  eng::Time::setTimeScale(0);
  // A negative value means "not run yet", since the clock never reads below zero.
  double ranAt = -1;
  Timer::DelayedCall(
      2, [&] { ranAt = eng::Time::unscaledTime(); }, target);
  Seconds(1.9);
  EXPECT_LT(ranAt, 0);
  Seconds(0.2);
  // Allows one and a half frames at 60 per second: 1.5 / 60 = 0.025 s.
  EXPECT_NEAR(ranAt, 2.0, 1.5 / 60);
  EXPECT_EQ(eng::Time::time(), 0);
}

TEST_F(TimerTest, DropsCallsOfADeactivatedTargetButRunsForcedCallsOfADestroyedOne) {
  auto* forcedTarget = eng::GameObject::Create("forced")->AddComponent<eng::Component>();
  int normal = 0, forced = 0;
  Timer::DelayedCall(
      0.5f, [&] { ++normal; }, target);
  Timer::DelayedCall(
      0.5f, [&] { ++forced; }, forcedTarget, true);
  target->gameObject().SetActive(false);
  // The pointer must not be used after this; the forced action captures only its counter, so it
  // can still run.
  eng::DestroyImmediate(&forcedTarget->gameObject());
  Seconds(1);
  EXPECT_EQ(normal, 0);
  EXPECT_EQ(forced, 1);
  // The dropped call has also left the list, so it cannot run later if the target is activated
  // again.
  EXPECT_TRUE(Component()->delayedActions.empty());
}

// A component that schedules an end-of-frame call from its own Update when armed.
struct Scheduler : eng::Component {
  bool armed = false;
  std::vector<int64_t> scheduled, ran;
  void Update() override {
    if (!armed) return;
    // Disarmed before scheduling, so one arming gives exactly one call.
    armed = false;
    scheduled.push_back(eng::Time::frameCount());
    Timer::AtEndOfFrame([this] { ran.push_back(eng::Time::frameCount()); }, this);
  }
};

TEST_F(TimerTest, AtEndOfFrameRunsThisFrameIfTheStepIsStillAheadElseNextFrame) {
  auto* before = eng::GameObject::Create("before")->AddComponent<Scheduler>();
  Timer::DelayedCall(
      60, [] {}, target);  // the Timer updates after `before`, before `after`
  auto* after = eng::GameObject::Create("after")->AddComponent<Scheduler>();
  Frames(2);
  before->armed = after->armed = true;
  Frames(2);
  ASSERT_EQ(before->ran.size(), 1u);
  // Both are armed in the same frame N. `before` updates ahead of the Timer, so its call runs in
  // N; `after` updates behind it and has to wait for N + 1.
  EXPECT_EQ(before->ran[0], before->scheduled[0]);
  ASSERT_EQ(after->ran.size(), 1u);
  EXPECT_EQ(after->ran[0], after->scheduled[0] + 1);
}

TEST_F(TimerTest, AtEndOfFrameFromInsideAnActionRunsInTheNextFrame) {
  std::vector<int64_t> frames;
  Timer::DelayedCall(
      0.1f,
      [&] {
        frames.push_back(eng::Time::frameCount());
        // Queued while the Timer is already in its step for this frame, so it waits for the next
        // step instead of joining the current one.
        Timer::AtEndOfFrame([&] { frames.push_back(eng::Time::frameCount()); }, target);
      },
      target);
  Seconds(0.5);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(TimerTest, StepIsOnOnlyWhileCallsArePending) {
  int runs = 0;
  Timer::DelayedCall(
      0.2f, [&] { ++runs; }, target);
  TimerComponent* timer = Component();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->gameObject().name(), "Timer");
  EXPECT_TRUE(timer->gameObject().IsPersistent());
  EXPECT_TRUE(timer->enabled());
  Seconds(0.5);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(timer->enabled());
  Timer::DelayedCall(
      0.2f, [&] { ++runs; }, target);
  // Scheduling switches the step back on at once, without waiting for a frame.
  EXPECT_TRUE(timer->enabled());
  LoadScene("TimerScene2");  // the timer survives scene loads; the old target does not
  auto* next = eng::GameObject::Create("next")->AddComponent<eng::Component>();
  Timer::DelayedCall(
      0.1f, [&] { runs += 10; }, next);
  EXPECT_EQ(Component(), timer);
  Seconds(0.5);
  // 1 from the first call plus 10 from the last. The second call lost its target in the scene
  // load; had it run, this would be 12.
  EXPECT_EQ(runs, 11);
  EXPECT_FALSE(timer->enabled());
}

TEST_F(TimerTest, AThrowingActionIsDroppedAndTheOtherDueCallsWaitAFrame) {
  tugbeat::test::LogCapture log;
  std::vector<int64_t> ran;
  Timer::DelayedCall(
      0.1f, [] { throw std::runtime_error("boom"); }, target);
  Timer::DelayedCall(
      0.1f, [&] { ran.push_back(eng::Time::frameCount()); }, target);
  // Bounds the wait to 60 frames, so a missing log line fails the test instead of hanging it.
  int guard = 0;
  while (!log.Contains("boom") && guard++ < 60) Frames(1);
  int64_t failedIn = eng::Time::frameCount();
  EXPECT_TRUE(ran.empty());
  Frames(1);
  // Both calls were due in the same frame, but the exception ended that step, so the second ran
  // one frame later.
  EXPECT_EQ(ran, std::vector<int64_t>{failedIn + 1});
  EXPECT_TRUE(Component()->delayedActions.empty());
}

TEST_F(TimerTest, NothingIsScheduledOrCreatedOnceTheAppQuits) {
  runtime_->Quit();
  EXPECT_TRUE(Timer::IsQuitting());
  int runs = 0;
  // Zero delay and forced, so neither waiting nor the target's state could explain why it does not
  // run.
  Timer::DelayedCall(
      0, [&] { ++runs; }, target, true);
  Frames(2);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Component(), nullptr);
}

TEST_F(TimerTest, FirstFrameAndWaitInstructions) {
  EXPECT_TRUE(Timer::IsFirstFrame());
  Frames(1);
  // Still true after one step: the flag drops only with the second.
  EXPECT_TRUE(Timer::IsFirstFrame());
  Frames(1);
  EXPECT_FALSE(Timer::IsFirstFrame());
  EXPECT_EQ(Timer::GetWaitForSecondsInstruction(1.5f).seconds, 1.5f);
  EXPECT_EQ(Timer::GetWaitForSecondsRealtimeInstruction(2.5f).seconds, 2.5f);
}

}  // namespace
