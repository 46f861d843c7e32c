// The session's play loop in the real Main scene: spawning, the song timer, pause and resume.
#include <gtest/gtest.h>

#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

using Core::GameState;

class PlayLoopTest : public BattleTest {};

TEST_F(PlayLoopTest, SpawnsAheadOfTimeOneNotePerFrame) {
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  ASSERT_FLOAT_EQ(gm()->timeMoveArrow, 1.8f);
  // A chord just after 10 s, then a note with no lane: each takes a frame of its own.
  // (Off the frame grid, so float rounding cannot move the frame.)
  SetNotes({{10.005f, 0}, {10.005f, 2}, {10.5f, -1}});
  RunUntilPlaying();
  // Headless nothing is heard late and the offset is 0: spawned timeMoveArrow ahead.
  while (Music() <= 8.205f) {
    ASSERT_EQ(gm()->curIndexArrow, 0) << "at " << Music();
    Frames(1);
  }
  EXPECT_EQ(gm()->curIndexArrow, 1) << "spawned in the frame the music passed 8.205 s";
  Frames(1);
  EXPECT_EQ(gm()->curIndexArrow, 2) << "the chord's second note a frame later";
  RunUntilMusic(8.71f);
  EXPECT_EQ(gm()->curIndexArrow, 3);
}

TEST_F(PlayLoopTest, TutorialSpawner) {
  // Negative lanes: the spawner's decisions without arrows.
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  auto& notes = gm()->lsArrowDataItems;
  auto set = [&](std::vector<float> ms) {
    notes.clear();
    for (float t : ms) notes.emplace_back(t, -1, 0.0f, true);
    gm()->curIndexArrow = 0;
  };
  struct Step {
    float t;
    int index;
  };
  struct Case {
    const char* what;
    std::vector<float> ms;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"early notes one per frame", {0, 500, 900, 3000, 4000}, {{0, 1}, {0, 2}, {0, 3}, {0, 3}}},
      {"a later note waits for its time", {2000, 3000, 4000}, {{1.999f, 0}, {2.0f, 1}, {2.5f, 1}}},
      {"last note only 1..150 ms past", {2000, 3000}, {{2.5f, 1}, {3.0f, 1}, {3.1f, 2}}},
      {"last note window skipped", {2000, 3000}, {{2.5f, 1}, {3.2f, 1}, {3.3f, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.ms);
    for (const auto& s : c.steps) {
      gm()->LoadNoteNew(s.t);
      EXPECT_EQ(gm()->curIndexArrow, s.index) << "t = " << s.t;
    }
  }
}

TEST_F(PlayLoopTest, PauseStopsTimeAndResumeContinuesTheMusic) {
  StartSong(0, 1, 0, Core::Difficult::Normal);
  RunUntilMusic(5);
  gm()->uiGameplay->OnPauseClick();
  Frames(1);
  ASSERT_EQ(gm()->gameState, GameState::PauseGame);
  const double gameTime = eng::Time::time();
  const float music = Music();
  const float timer = gm()->TimerSong();
  Seconds(3);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_EQ(eng::Time::time(), gameTime);
  EXPECT_EQ(Music(), music);
  EXPECT_EQ(gm()->TimerSong(), timer);

  gm()->ResumeGame();
  EXPECT_EQ(gm()->gameState, GameState::Playing);
  Seconds(1);
  EXPECT_NEAR(Music(), music + 1, 0.05);
  EXPECT_LT(gm()->TimerSong(), timer - 0.9f);
}

TEST_F(PlayLoopTest, LaneKeysWhilePausedChangeNothingUntilTheResume) {
  // ---a[P x o x o R]x   the arrow sits in its target through the pause; keys while paused
  // on every lane are ignored, the first press after the resume hits it
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  SetNotes({{3.0f, 1}});
  RunUntilPlaying();
  RunUntilMusic(3.1f);
  ASSERT_EQ(gm()->Score(), 0);
  gm()->uiGameplay->OnPauseClick();
  Frames(1);
  ASSERT_EQ(gm()->gameState, GameState::PauseGame);
  const float health = gm()->HealthValue();
  const int pose = gm()->boyDatabiding->CurrentIndex();
  for (eng::KeyCode key : {eng::KeyCode::A, eng::KeyCode::S, eng::KeyCode::W, eng::KeyCode::D}) {
    runtime_->QueueKey(key, true);
    Frames(1);
    runtime_->QueueKey(key, false);
    Frames(1);
  }
  EXPECT_EQ(gm()->Score(), 0);
  EXPECT_EQ(gm()->Miss(), 0);
  EXPECT_EQ(gm()->HealthValue(), health);
  EXPECT_EQ(gm()->boyDatabiding->CurrentIndex(), pose);
  EXPECT_FALSE(gm()->CheckPress(1));

  gm()->ResumeGame();
  runtime_->QueueKey(eng::KeyCode::S, true);
  Frames(1);
  runtime_->QueueKey(eng::KeyCode::S, false);
  Frames(2);
  EXPECT_EQ(gm()->Score(), 100);
  EXPECT_EQ(gm()->Miss(), 0);
}

TEST_F(PlayLoopTest, ZeroLengthClipIsLostOnTheFirstPlayingFrame) {
  SetUpSong(0, 1, 0, Core::Difficult::Easy);
  gm()->SetTimerSong(0);
  RunUntilPlaying();
  Frames(1);
  EXPECT_EQ(gm()->gameState, GameState::EndGame);
  EXPECT_TRUE(IsShown(Core::UIIndex::UILose));
}

}  // namespace
}  // namespace tugbeat::test
