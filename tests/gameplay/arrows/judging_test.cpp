// Judgement through the real Main scene: notes are placed by hand, presses come through the
// lane keys at music positions. An arrow spawned for a note at T meets its target at T plus
// the output delay and the player's offset, both 0 headless; H below is that moment.
#include <gtest/gtest.h>

#include "gameplay/arrows/target_arrow.h"
#include "platform/engine/time.h"
#include "sdk/haptics_standin.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

constexpr float kNote = 3.0f;
constexpr float H = kNote;

class JudgingTest : public BattleTest {
 protected:
  void Play(const std::vector<TestNote>& notes, const std::vector<LaneInput>& script,
            float until = H + 2.5f) {
    SetUpSong(0, 1, 0, Core::Difficult::Normal);
    SetNotes(notes);
    RunUntilPlaying();
    RunScript(script, until);
  }
};

TEST_F(JudgingTest, TapPressedInReachScoresAndPops) {
  // ---x-o---   press at H, release 0.1 s later
  const int popsBefore = haptics::HapticsStandIn::Current().pops;
  Play({{kNote, 1}}, {{H, 1, true}, {H + 0.1f, 1, false}});
  EXPECT_EQ(gm()->Score(), 100);
  EXPECT_EQ(gm()->Miss(), 0);
  EXPECT_EQ(gm()->score().Combo(), 1);
  EXPECT_FLOAT_EQ(gm()->HealthValue(), 24);
  EXPECT_EQ(haptics::HapticsStandIn::Current().pops - popsBefore, 1);
}

TEST_F(JudgingTest, NothingVibratesWithTheVibrationSwitchOff) {
  gm()->Save()->VibrateOn = false;
  const auto& haptics = haptics::HapticsStandIn::Current();
  const int popsBefore = haptics.pops;
  Play({{kNote, 1}, {kNote + 0.5f, 2}},
       {{H, 1, true}, {H + 0.1f, 1, false}, {H + 0.5f, 2, true}, {H + 0.6f, 2, false}});
  EXPECT_EQ(gm()->Score(), 200);
  EXPECT_EQ(haptics.pops, popsBefore);
}

TEST_F(JudgingTest, HitWindowEdges) {
  // x------   pressed well before reach: a miss, and the arrow then passes: a second miss
  struct Case {
    float offset;
    int score, miss;
  };
  const Case cases[] = {{-0.10f, 100, 0}, {+0.10f, 100, 0}, {-0.30f, 0, 2}, {+0.30f, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    SetUpSong(0, 1, 0, Core::Difficult::Normal);
    SetNotes({{kNote, 2}});
    RunUntilPlaying();
    RunScript({{H + c.offset, 2, true}, {H + c.offset + 0.05f, 2, false}}, H + 2);
    EXPECT_EQ(gm()->Score(), c.score);
    EXPECT_EQ(gm()->Miss(), c.miss);
  }
}

TEST_F(JudgingTest, HeldNoteReleasedEarlyOrLateScoresOnce) {
  // x--o......   1 s tail, released 0.2 s after the hit
  // x--------o   released after the tail has passed
  for (float release : {0.2f, 1.6f}) {
    SCOPED_TRACE(release);
    Play({{kNote, 0, 1000}}, {{H, 0, true}, {H + release, 0, false}}, H + 3);
    EXPECT_EQ(gm()->Score(), 100);
    EXPECT_EQ(gm()->Miss(), 0);
    EXPECT_EQ(gm()->score().Combo(), 1);
  }
}

TEST_F(JudgingTest, TwoArrowsInOneTargetNeedTwoPresses) {
  // ab         two notes 0.1 s apart on lane 3
  // -x-o       one press: the older is hit, the newer passes as a miss
  Play({{kNote, 3}, {kNote + 0.1f, 3}}, {{H + 0.05f, 3, true}, {H + 0.08f, 3, false}});
  EXPECT_EQ(gm()->Score(), 100);
  EXPECT_EQ(gm()->Miss(), 1);

  // -x-o-x-o   a second press takes the second arrow
  Play({{kNote, 3}, {kNote + 0.1f, 3}},
       {{H + 0.05f, 3, true}, {H + 0.08f, 3, false}, {H + 0.12f, 3, true}, {H + 0.15f, 3, false}});
  EXPECT_EQ(gm()->Score(), 200);
  EXPECT_EQ(gm()->Miss(), 0);
}

TEST_F(JudgingTest, PressWithNothingInReachIsAMissWithThePose) {
  // x-o         no notes at all
  Play({}, {{1.0f, 2, true}, {1.1f, 2, false}}, 1.5f);
  EXPECT_EQ(gm()->Miss(), 1);
  EXPECT_EQ(gm()->Score(), 0);
  EXPECT_FLOAT_EQ(gm()->HealthValue(), 26);
}

TEST_F(JudgingTest, UnpressedArrowIsAMissWhenItLeaves) {
  Play({{kNote, 0}}, {});
  EXPECT_EQ(gm()->Miss(), 1);
  EXPECT_FLOAT_EQ(gm()->HealthValue(), 26);
}

TEST_F(JudgingTest, APressIsJudgedAtItsOwnMomentInsideALongFrame) {
  // ----x-|   a 120 ms frame ends 100 ms before the arrival; the key went down 20 ms before
  //           its end, 120 ms early: inside reach, though the frame before was out of it
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  SetNotes({{kNote, 1}});
  RunUntilPlaying();
  RunUntilMusic(H - 0.3f);
  const double frame = (H - 0.10) - Music();
  runtime_->QueueKey(eng::KeyCode::S, true, eng::Time::unscaledTime() + frame - 0.02);
  runtime_->Step(frame);
  runtime_->QueueKey(eng::KeyCode::S, false);
  RunUntilMusic(H + 1);
  EXPECT_EQ(gm()->Score(), 100);
  EXPECT_EQ(gm()->Miss(), 0);
  ASSERT_EQ(gm()->score().Hits().size(), 1u);
  EXPECT_NEAR(gm()->score().Hits()[0].error, -0.12f, 0.002f) << "judged where it happened";
}

TEST_F(JudgingTest, OpponentNotesNeverJudge) {
  Play({{kNote, 0, 0, false}, {kNote, 1, 600, false}}, {});
  EXPECT_EQ(gm()->Miss(), 0);
  EXPECT_EQ(gm()->Score(), 0);
}

}  // namespace
}  // namespace tugbeat::test
