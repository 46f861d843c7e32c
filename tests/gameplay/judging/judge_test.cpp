// The judge on its own, no scene: notes by arrival time, presses and releases by music time,
// frames of a given length between which the judge moves on. The normal difficulty's windows:
// a tap counts 135 ms either side, a held note from 80 ms before its arrival to its tail's end.
// Sketches: x press, o release, one character per 50 ms around the arrival |.
#include "gameplay/judging/judge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gameplay/judging/battle_score.h"

namespace tugbeat::test::judging {
namespace {

using Core::HitWindows;
using Core::Judge;
using Core::JudgedNote;

struct Note {
  int lane;
  float arrival;
  float hold = 0;
  bool mustHit = true;
};
struct Input {
  float time;
  int lane;
  bool down;
};

// Writes what the judge reports as "hit1(+50) score1 pass2 ...".
struct Log : Core::JudgeListener {
  std::string text;
  void Add(const std::string& s) { text += (text.empty() ? "" : " ") + s; }
  void OnEmptyPress(int lane, float) override { Add("empty" + std::to_string(lane)); }
  void OnHit(const JudgedNote& n, float error) override {
    char buf[32];
    std::snprintf(buf, sizeof buf, "hit%d(%+d)", n.lane,
                  static_cast<int>(std::lround(error * 1000)));
    Add(buf);
  }
  void OnCredit(const JudgedNote& n, bool released) override {
    Add((released ? "let" : "score") + std::to_string(n.lane));
  }
  void OnPassed(const JudgedNote& n) override { Add("pass" + std::to_string(n.lane)); }
  void OnOpponentNote(const JudgedNote& n) override { Add("sing" + std::to_string(n.lane)); }
};

// Runs frames of `frame` seconds from 0 to `until`: the frame's inputs, then the judge moves
// on to the frame's end, as the battle does.
std::string Judged(const std::vector<Note>& notes, const std::vector<Input>& inputs,
                   float frame = 1 / 60.0f, float until = 6) {
  Judge judge;
  judge.Reset(HitWindows::For(Core::Difficult::Normal));
  for (size_t i = 0; i < notes.size(); ++i)
    judge.Add(&notes[i], notes[i].lane, notes[i].arrival, notes[i].hold, notes[i].mustHit);
  Log log;
  size_t next = 0;
  for (float end = frame; end < until + frame; end += frame) {
    for (; next < inputs.size() && inputs[next].time <= end; ++next)
      judge.Press(inputs[next].lane, inputs[next].down, inputs[next].time, log);
    judge.Advance(end, log);
  }
  return log.text;
}

TEST(Judge, TableOfCases) {
  struct Case {
    const char* name;
    std::vector<Note> notes;
    std::vector<Input> inputs;
    const char* expected;
    float frame = 1 / 60.0f;
  };
  const Case cases[] = {
      // ---|x-o---
      {"tap on time", {{1, 3}}, {{3, 1, true}, {3.1f, 1, false}}, "hit1(+0) score1"},
      // --x|o---
      {"early", {{1, 3}}, {{2.9f, 1, true}, {2.95f, 1, false}}, "hit1(-100) score1"},
      // ---|-xo--
      {"late", {{1, 3}}, {{3.1f, 1, true}, {3.15f, 1, false}}, "hit1(+100) score1"},
      {"inside the early edge", {{1, 3}}, {{2.866f, 1, true}}, "hit1(-134) score1"},
      // -x-|----   a press out of reach is a miss; the arrow then passes: a second one
      {"outside the early edge", {{1, 3}}, {{2.864f, 1, true}}, "empty1 pass1"},
      {"inside the late edge", {{1, 3}}, {{3.134f, 1, true}}, "hit1(+134) score1"},
      {"outside the late edge", {{1, 3}}, {{3.136f, 1, true}}, "pass1 empty1"},
      {"never pressed", {{0, 3}}, {}, "pass0"},
      // ---|x--   lanes 0 and 2 together
      {"chord", {{0, 3}, {2, 3}}, {{3, 0, true}, {3, 2, true}}, "hit0(+0) score0 hit2(+0) score2"},
      {"chord with one lane missed", {{0, 3}, {2, 3}}, {{3, 2, true}}, "hit2(+0) score2 pass0"},
      // two lanes pressed inside one frame, each judged at its own moment
      {"two presses in one frame",
       {{1, 3}, {3, 3}},
       {{3.002f, 1, true}, {3.012f, 3, true}},
       "hit1(+2) score1 hit3(+12) score3"},
      // ---|x...o......   a 1 s note (0.78 s of hold) let go early still scores
      {"hold released early", {{0, 3, 0.78f}}, {{3, 0, true}, {3.2f, 0, false}}, "hit0(+0) let0"},
      // ---|x.........|--o   let go after its tail passed: scored when the tail passed
      {"hold released late", {{0, 3, 0.78f}}, {{3, 0, true}, {4.5f, 0, false}}, "hit0(+0) score0"},
      {"hold caught in its tail",
       {{0, 3, 0.78f}},
       {{3.5f, 0, true}, {3.6f, 0, false}},
       "hit0(+500) let0"},
      // a held note's box starts just ahead of its head: 80 ms, not a tap's 135
      {"hold pressed too early",
       {{0, 3, 0.78f}},
       {{2.9f, 0, true}, {2.95f, 0, false}},
       "empty0 pass0"},
      // ab   one press takes the older arrow; the newer passes
      {"two arrows in one target",
       {{3, 3}, {3, 3.1f}},
       {{3.05f, 3, true}},
       "hit3(+50) score3 pass3"},
      {"two arrows, two presses",
       {{3, 3}, {3, 3.1f}},
       {{3.05f, 3, true}, {3.08f, 3, false}, {3.12f, 3, true}},
       "hit3(+50) score3 hit3(+20) score3"},
      // a press while the oldest in reach is a held note being held takes nothing
      {"press during a held note",
       {{0, 3, 0.78f}, {0, 3.3f}},
       {{3, 0, true}, {3.3f, 0, true}},
       "hit0(+0) pass0 score0"},
      // a 100 ms frame from 3.10 to 3.20: the press at 3.12 is judged there, inside reach,
      // though by the frame's end the arrow is past it
      {"press during a long frame", {{2, 3}}, {{3.12f, 2, true}}, "hit2(+120) score2", 0.1f},
      {"release with nothing held", {{2, 3}}, {{2, 2, false}}, "pass2"},
      {"opponent sings, never judged", {{2, 3, 0, false}}, {{3, 2, true}}, "sing2 empty2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Judged(c.notes, c.inputs, c.frame), c.expected) << c.name;
}

TEST(Judge, AutoplayHitsEverythingOnTheNearestFrame) {
  // Autoplay presses on the frame nearest each arrival and lets go after the hold (or 0.1 s).
  const std::vector<Note> notes = {{0, 1}, {1, 1.5f, 0.5f}, {1, 2.5f}, {2, 3}, {3, 3}, {0, 3.4f}};
  const float frame = 1 / 60.0f;
  std::vector<Input> inputs;
  for (const Note& n : notes) {
    const float at = std::round(n.arrival / frame) * frame;
    inputs.push_back({at, n.lane, true});
    inputs.push_back({at + (n.hold > 0 ? n.hold + 0.22f : 0.1f), n.lane, false});
  }
  std::stable_sort(inputs.begin(), inputs.end(),
                   [](const Input& a, const Input& b) { return a.time < b.time; });
  const std::string log = Judged(notes, inputs);
  EXPECT_EQ(log.find("pass"), std::string::npos) << log;
  EXPECT_EQ(log.find("empty"), std::string::npos) << log;
}

TEST(Judge, AnArrowThatGoesAwayLeavesItsTargetOnlyIfItWasInReach) {
  // Restart, home and the loss return arrows to the pool: one overlapping its target leaves
  // it then (scored or missed); one still on its way, or already past, is simply forgotten.
  Judge judge;
  judge.Reset(HitWindows::For(Core::Difficult::Normal));
  const int a = 0, b = 0, c = 0, d = 0;
  judge.Add(&a, 0, 3, 0, true);
  judge.Add(&b, 1, 3, 0, true);
  judge.Add(&c, 2, 3, 0.78f, true);
  judge.Add(&d, 3, 3, 0, true);
  Log log;
  judge.Press(2, true, 3.0f, log);
  judge.End(&a, 2.0f, log);   // on its way
  judge.End(&b, 3.05f, log);  // in reach, never pressed
  judge.End(&c, 3.5f, log);   // a held note being held
  judge.End(&d, 3.5f, log);   // already past (a stalled frame)
  EXPECT_EQ(log.text, "hit2(+0) pass1 score2");
  EXPECT_EQ(judge.Active(), 0);
}

TEST(Judge, WindowsPerDifficulty) {
  // Wider where arrows are slower, as the boxes made them.
  struct Row {
    Core::Difficult d;
    float tapMs, holdHeadMs;
  };
  for (const Row& r :
       {Row{Core::Difficult::Easy, 162, 96.5f}, Row{Core::Difficult::Normal, 135, 80.4f},
        Row{Core::Difficult::Hard, 108, 64.3f}}) {
    const HitWindows w = HitWindows::For(r.d);
    EXPECT_NEAR(w.tap * 1000, r.tapMs, 0.5f);
    EXPECT_NEAR(w.holdHead * 1000, r.holdHeadMs, 0.5f);
  }
}

TEST(BattleScore, HitsMissesHealthAndTheLoss) {
  struct Listener : Core::BattleScore::Listener {
    int changes = 0, losses = 0;
    void OnScoreChanged(const Core::BattleScore&) override { ++changes; }
    void OnLost(const Core::BattleScore&) override { ++losses; }
  } listener;
  Core::BattleScore score;
  score.SetListener(&listener);
  score.Reset({});
  EXPECT_EQ(score.Health(), 25);
  score.Credit();
  score.Credit();
  score.Miss(1, true);
  score.Credit();
  EXPECT_EQ(score.Score(), 300);
  EXPECT_EQ(score.Combo(), 3) << "a miss does not reset the combo";
  EXPECT_EQ(score.Streak(), 1);
  EXPECT_EQ(score.LongestStreak(), 2);
  EXPECT_EQ(score.Misses(), 1);
  EXPECT_EQ(score.Health(), 23);
  EXPECT_TRUE(score.IsWinning());
  for (int i = 0; i < 26; ++i) score.Miss(2, false);
  EXPECT_EQ(score.Health(), 49);
  EXPECT_EQ(listener.losses, 0);
  score.Miss(3, true);
  EXPECT_EQ(score.Health(), 50);
  EXPECT_EQ(listener.losses, 1) << "a full bar loses at once";
  score.Miss(4, true);
  EXPECT_EQ(listener.losses, 1) << "once";
  EXPECT_EQ(score.MissTimes().size(), 3u) << "misses outside play are not recorded";

  Core::BattleScore::Rules noLoss;
  noLoss.canLose = false;
  score.Reset(noLoss);
  for (int i = 0; i < 30; ++i) score.Miss(0, true);
  EXPECT_EQ(score.Health(), 50);
  EXPECT_EQ(listener.losses, 1) << "a test set-up never loses";
}

}  // namespace
}  // namespace tugbeat::test::judging
