// The session's play loop in the real Main scene: spawning, the song timer, pause and resume.
#include <gtest/gtest.h>

#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

using Core::GameState;

class PlayLoopTest : public BattleTest {};

int LiveArrows(const Core::GameManager& gm) {
  int n = 0;
  for (eng::Transform* parent : gm.Scene().lsContainSpawnArrows)
    for (int i = 0; i < parent->childCount(); ++i)
      n += parent->GetChild(i)->gameObject().activeSelf() ? 1 : 0;
  return n;
}

TEST_F(PlayLoopTest, SpawnsAheadOfTimeEveryDueNoteInOneFrame) {
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  ASSERT_FLOAT_EQ(gm()->Spawner().TimeMoveArrow(), 1.8f);
  // A chord just after 10 s, then a note with no lane.
  // (Off the frame grid, so float rounding cannot move the frame.)
  SetNotes({{10.005f, 0}, {10.005f, 2}, {10.5f, -1}});
  RunUntilPlaying();
  // Headless nothing is heard late and the offset is 0: spawned timeMoveArrow ahead.
  while (Music() <= 8.205f) {
    ASSERT_EQ(gm()->Spawner().NextIndex(), 0) << "at " << Music();
    Frames(1);
  }
  EXPECT_EQ(gm()->Spawner().NextIndex(), 2)
      << "the whole chord in the frame the music passed 8.205 s";
  EXPECT_EQ(LiveArrows(*gm()), 2);
  RunUntilMusic(8.71f);
  EXPECT_EQ(gm()->Spawner().NextIndex(), 3);
  EXPECT_EQ(LiveArrows(*gm()), 2) << "the laneless note spawns nothing";
}

TEST_F(PlayLoopTest, ALongFrameInTheTutorialLosesNoNote) {
  // Three notes ahead of the spawn clock; one 0.5 s frame passes the first two at once.
  SetUpSong(0, 0, 0, Core::Difficult::Normal);
  ASSERT_EQ(gm()->Song().configSongData->nameSong, "Tutorial");
  RunUntilPlaying();
  const float now = (Music() + gm()->Spawner().DeltaTime()) * 1000.0f;
  std::vector<Core::ArrowDataItem> notes;
  for (float ahead : {200.0f, 300.0f, 1500.0f}) notes.emplace_back(now + ahead, 1, 0.0f, true);
  gm()->Spawner().SetTimeline(std::move(notes));
  runtime_->Step(0.5);
  EXPECT_EQ(gm()->Spawner().NextIndex(), 2) << "both notes the long frame covered";
  EXPECT_EQ(LiveArrows(*gm()), 2);
  Seconds(1.2);
  EXPECT_EQ(gm()->Spawner().NextIndex(), 3) << "and spawning goes on";
}

TEST_F(PlayLoopTest, TutorialSpawner) {
  // Negative lanes: the spawner's decisions without arrows.
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  auto set = [&](std::vector<float> ms) {
    std::vector<Core::ArrowDataItem> notes;
    for (float t : ms) notes.emplace_back(t, -1, 0.0f, true);
    gm()->Spawner().SetTimeline(std::move(notes));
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
      {"early notes all at once", {0, 500, 900, 3000, 4000}, {{0, 3}, {0, 3}}},
      {"a later note waits for its time", {2000, 3000, 4000}, {{1.999f, 0}, {2.0f, 1}, {2.5f, 1}}},
      {"one step past two notes", {2000, 3000, 4000, 5000}, {{3.5f, 2}, {4.0f, 3}}},
      {"last note once 1 ms past", {2000, 3000}, {{2.5f, 1}, {3.0f, 1}, {3.1f, 2}}},
      {"last note however late", {2000, 3000}, {{2.5f, 1}, {9.0f, 2}}},
      {"a single note", {3000}, {{2.9f, 0}, {3.1f, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.ms);
    for (const auto& s : c.steps) {
      gm()->Spawner().LoadNoteNew(s.t);
      EXPECT_EQ(gm()->Spawner().NextIndex(), s.index) << "t = " << s.t;
    }
  }
}

TEST_F(PlayLoopTest, PauseStopsTimeAndResumeContinuesTheMusic) {
  StartSong(0, 1, 0, Core::Difficult::Normal);
  RunUntilMusic(5);
  gm()->Scene().uiGameplay->OnPauseClick();
  Frames(1);
  ASSERT_EQ(gm()->State(), GameState::PauseGame);
  const double gameTime = eng::Time::time();
  const float music = Music();
  const float timer = gm()->TimerSong();
  Seconds(3);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_EQ(eng::Time::time(), gameTime);
  EXPECT_EQ(Music(), music);
  EXPECT_EQ(gm()->TimerSong(), timer);

  gm()->ResumeGame();
  EXPECT_EQ(gm()->State(), GameState::Playing);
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
  gm()->Scene().uiGameplay->OnPauseClick();
  Frames(1);
  ASSERT_EQ(gm()->State(), GameState::PauseGame);
  const float health = gm()->HealthValue();
  const int pose = gm()->Stage().Boy()->CurrentIndex();
  for (eng::KeyCode key : {eng::KeyCode::A, eng::KeyCode::S, eng::KeyCode::W, eng::KeyCode::D}) {
    runtime_->QueueKey(key, true);
    Frames(1);
    runtime_->QueueKey(key, false);
    Frames(1);
  }
  EXPECT_EQ(gm()->Score(), 0);
  EXPECT_EQ(gm()->Miss(), 0);
  EXPECT_EQ(gm()->HealthValue(), health);
  EXPECT_EQ(gm()->Stage().Boy()->CurrentIndex(), pose);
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
  EXPECT_EQ(gm()->State(), GameState::EndGame);
  EXPECT_TRUE(IsShown(Core::UIIndex::UILose));
}

}  // namespace
}  // namespace tugbeat::test
