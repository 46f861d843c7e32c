// Theme steps and named events firing at their music positions.
#include <gtest/gtest.h>

#include "platform/engine/render.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

class AddonsTest : public BattleTest {};

// The loop checks before each frame, so the frame that ends it is the first one past 2.005 s, and
// the step must have run by then.
TEST_F(AddonsTest, ThemeStepAppliesOnTheFirstFrameAfterItsTime) {
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  SetNotes({});
  auto theme = std::make_shared<Core::AddonChangeTheme>();
  Core::AddonChangeTheme::Data step;
  step.time = 2.005f;  // off the frame grid
  step.backgroundPath = "Backgrounds/Alley";
  theme->data.push_back(step);
  gm()->Addons().Set({theme});
  RunUntilPlaying();
  LogCapture log;
  while (Music() <= 2.005f) {
    ASSERT_EQ(gm()->Addons().StepsRun(0), 0) << "at " << Music();
    // A background with no sprite counts as an empty name, so the check holds without reading
    // through null.
    ASSERT_NE(gm()->Scene().bg->sprite ? gm()->Scene().bg->sprite->name : "", "Alley");
    Frames(1);
  }
  EXPECT_EQ(gm()->Addons().StepsRun(0), 1);
  ASSERT_TRUE(gm()->Scene().bg->sprite);
  EXPECT_EQ(gm()->Scene().bg->sprite->name, "Alley");
  EXPECT_TRUE(log.Contains("Invoke addon"));
}

TEST_F(AddonsTest, NamedEventRunsItsHandlersInOrderAtItsTime) {
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  SetNotes({});
  std::vector<std::string> calls;
  float firedAt = -1;
  // Only this handler records the time; the comma keeps both actions in one statement.
  gm()->Events().AddToAction("test_event", [&] { calls.push_back("a"), firedAt = Music(); });
  gm()->Events().AddToAction("test_event", [&] { calls.push_back("b"); });
  gm()->Events().AddEventTime(
      1.505f, [] { Core::GameManager::Instance()->Events().InvokeActionName("test_event"); });
  // Shares its time with the event above but names an action with no handlers, which must still
  // count as fired.
  gm()->Events().AddEventTime(
      1.505f, [] { Core::GameManager::Instance()->Events().InvokeActionName("nobody"); });
  RunUntilPlaying();
  LogCapture log;
  // Leaves 0.195 s after the due time, about 11 frames at 60 a second, so the second event can
  // fire a frame later.
  RunUntilMusic(1.7f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_GT(firedAt, 1.505f);
  // The upper bound is about 1.5218 s: one frame of 0.0167 s plus a small allowance for float
  // rounding.
  EXPECT_LE(firedAt, 1.505f + 1.0f / 60 + 1e-4f) << "in the first frame past its time";
  EXPECT_TRUE(log.Contains("Invoke test_event"));
  EXPECT_EQ(gm()->Events().Fired(), 2) << "one event per frame, both fired";
}

}  // namespace
}  // namespace tugbeat::test
