// The replay recorder and the judging again, on a judge fed by hand: where the judge moved on
// by itself before an input came (the frame ended before a press dated inside it was handled)
// or an arrow went away in reach, the replay says so, and without it the play would judge
// differently.
#include "gameplay/replay/rejudge.h"

#include <gtest/gtest.h>

#include "gameplay/judging/judge.h"
#include "gameplay/replay/replay_recorder.h"

namespace tugbeat::test {
namespace {

using Core::BattleScore;
using Core::HitWindows;
using Core::Judge;
using Core::JudgedNote;
using Core::Replay;
using Core::ReplayNote;
using Core::ReplayRecorder;

// The session's side of the judge, with a recorder beside it.
struct Live final : Core::JudgeListener {
  Live() {
    judge.Reset(windows);
    score.Reset(rules);
    recorder.Begin({});
  }
  void OnEmptyPress(int, float t) override { score.Miss(t, true); }
  void OnHit(const JudgedNote& n, float e) override { score.Timed(n.lane, n.arrival + e, e, true); }
  void OnCredit(const JudgedNote&, bool) override { score.Credit(); }
  void OnPassed(const JudgedNote&) override { score.Miss(0, true); }

  void Press(int lane, bool down, float t) {
    recorder.Input(lane, down, t, true, judge.horizon());
    judge.Press(lane, down, t, *this);
  }
  void Gone(const ReplayNote& n, float t) {
    recorder.Gone(n.lane, n.arrival, t, judge.horizon());
    judge.End(&n, t, *this);
  }
  Replay Finish() {
    return recorder.Finish(judge.horizon(), score.Score(), score.Combo(), score.Misses(),
                           score.LongestStreak(), true);
  }

  HitWindows windows{0.1f, 0.05f, 1.0f};
  BattleScore::Rules rules;
  Judge judge;
  BattleScore score;
  ReplayRecorder recorder;
};

TEST(RejudgeTest, APressDatedBeforeTheFramesEndIsJudgedAfterWhatThatFramePassed) {
  const std::vector<ReplayNote> notes = {{0, 1.0f, 0, true}, {1, 2.0f, 0, true}};
  Live live;
  for (const ReplayNote& n : notes) live.judge.Add(&n, n.lane, n.arrival, n.hold, n.mustHit);
  live.judge.Advance(1.15f, live);  // the frame's end: the first note has passed, a miss
  live.Press(0, true, 1.05f);       // dated inside that frame: nothing left in reach, a miss
  live.Press(0, false, 1.10f);
  live.Press(1, true, 2.02f);  // a hit
  live.Press(1, false, 2.08f);
  live.judge.Advance(2.5f, live);
  const Replay replay = live.Finish();
  ASSERT_EQ(replay.misses, 2);
  ASSERT_EQ(replay.hits, 1);

  const auto again = Rejudge(replay, notes, live.windows, live.rules);
  EXPECT_TRUE(again.Matches(replay));
  Replay stripped = replay;
  std::erase_if(stripped.events, [](const Core::ReplayEvent& e) {
    return e.kind == Core::ReplayEvent::Kind::Advance;
  });
  EXPECT_EQ(Rejudge(stripped, notes, live.windows, live.rules).hits, 2)
      << "without the frame's step the late press would take the first note";
}

TEST(RejudgeTest, AnArrowClearedInReachIsJudgedWhereItWent) {
  // A held note being held when the song is lost: clearing its arrow credits it at once.
  const std::vector<ReplayNote> notes = {{2, 1.0f, 0.8f, true}};
  Live live;
  live.judge.Add(&notes[0], 2, 1.0f, 0.8f, true);
  live.Press(2, true, 1.0f);
  live.Gone(notes[0], 1.3f);
  const Replay replay = live.Finish();
  ASSERT_EQ(replay.score, 100);
  EXPECT_TRUE(Rejudge(replay, notes, live.windows, live.rules).Matches(replay));
  Replay stripped = replay;
  std::erase_if(stripped.events,
                [](const Core::ReplayEvent& e) { return e.kind == Core::ReplayEvent::Kind::Gone; });
  EXPECT_EQ(Rejudge(stripped, notes, live.windows, live.rules).score, 0);
}

}  // namespace
}  // namespace tugbeat::test
