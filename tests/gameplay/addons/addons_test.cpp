// Theme steps and named events firing at their music positions.
#include <gtest/gtest.h>

#include "platform/engine/render.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

class AddonsTest : public BattleTest {};

TEST_F(AddonsTest, ThemeStepAppliesOnTheFirstFrameAfterItsTime) {
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  // No notes, so nothing but the addon is due during the song.
  SetNotes({});
  auto theme = std::make_shared<Core::AddonChangeTheme>();
  Core::AddonChangeTheme::Data step;
  // At 60 frames a second this is frame 120.3, so the step is due between frames 120 and 121.
  step.time = 2.005f;  // off the frame grid
  step.backgroundPath = "Backgrounds/Alley";
  theme->data.push_back(step);
  gm()->addonData = {theme};
  // Runs parallel to addonData: one entry per addon, holding the index of its next step.
  gm()->indexAddon = {0};
  RunUntilPlaying();
  LogCapture log;
  // Each pass checks the state before stepping, so the loop ends on the very first frame past the
  // time, when the step must already be applied.
  while (Music() <= 2.005f) {
    ASSERT_EQ(gm()->indexAddon[0], 0) << "at " << Music();
    ASSERT_NE(gm()->bg->sprite ? gm()->bg->sprite->name : "", "Alley");
    Frames(1);
  }
  EXPECT_EQ(gm()->indexAddon[0], 1);
  ASSERT_TRUE(gm()->bg->sprite);
  EXPECT_EQ(gm()->bg->sprite->name, "Alley");
  EXPECT_TRUE(log.Contains("Invoke addon"));
}

TEST_F(AddonsTest, NamedEventRunsItsHandlersInOrderAtItsTime) {
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  SetNotes({});
  std::vector<std::string> calls;
  float firedAt = -1;
  gm()->AddToAction("test_event", [&] { calls.push_back("a"), firedAt = Music(); });
  gm()->AddToAction("test_event", [&] { calls.push_back("b"); });
  gm()->eventTime.push_back(
      {1.505f, [] { Core::GameManager::Instance()->InvokeActionName("test_event"); }});
  // Same time as the event above, but with no handlers: it must pass quietly and still be counted.
  gm()->eventTime.push_back(
      {1.505f, [] { Core::GameManager::Instance()->InvokeActionName("nobody"); }});
  RunUntilPlaying();
  LogCapture log;
  // Leaves about 11 frames after 1.505, enough for two events that fire one per frame.
  RunUntilMusic(1.7f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_GT(firedAt, 1.505f);
  EXPECT_LE(firedAt, 1.505f + 1.0f / 60 + 1e-4f) << "in the first frame past its time";
  EXPECT_TRUE(log.Contains("Invoke test_event"));
  EXPECT_EQ(gm()->currentEvent, 2) << "one event per frame, both fired";
}

}  // namespace
}  // namespace tugbeat::test
