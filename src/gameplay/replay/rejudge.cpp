/*
 * Feeds a recorded play through a fresh Judge and collects what the judge decides in a
 * BattleScore. The judge reports through Counter, whose clock and recording flag are set from each
 * event before that event is fed, so those two fields must be current whenever the judge is
 * called. The closing Advance brings the judge to the replay's end time before the totals are
 * read.
 */
#include "gameplay/replay/rejudge.h"

#include "gameplay/judging/judge.h"

namespace Core {

namespace {

class Counter final : public JudgeListener {
 public:
  explicit Counter(BattleScore& score) : score_(score) {}
  bool recording = true;
  float clock = 0;

  void OnEmptyPress(int, float time) override { score_.Miss(time, recording); }
  void OnHit(const JudgedNote& note, float error) override {
    score_.Timed(note.lane, note.arrival + error, error, recording);
  }
  void OnCredit(const JudgedNote&, bool) override { score_.Credit(); }
  // A passed note brings no time with it, so the miss is dated with the clock of the event being
  // fed.
  void OnPassed(const JudgedNote&) override { score_.Miss(clock, true); }

 private:
  BattleScore& score_;
};

}  // namespace

RejudgedPlay Rejudge(const Replay& replay, std::span<const ReplayNote> notes,
                     const HitWindows& windows, const BattleScore::Rules& rules) {
  Judge judge;
  judge.Reset(windows);
  // The note's address is its identity for the judge, and the Gone case looks it up by the same
  // address.
  for (const ReplayNote& n : notes) judge.Add(&n, n.lane, n.arrival, n.hold, n.mustHit);
  BattleScore score;
  score.Reset(rules);
  Counter counter(score);
  for (const ReplayEvent& e : replay.events) {
    counter.recording = e.recorded;
    counter.clock = e.time;
    switch (e.kind) {
      case ReplayEvent::Kind::Press:
      case ReplayEvent::Kind::Release:
        judge.Press(e.lane, e.kind == ReplayEvent::Kind::Press, e.time, counter);
        break;
      case ReplayEvent::Kind::Advance:
        judge.Advance(e.time, counter);
        break;
      case ReplayEvent::Kind::Gone:
        // The event names its note by lane and exact arrival. Where two notes share both, the
        // first one the judge still finds is ended.
        for (const ReplayNote& n : notes)
          if (n.lane == e.lane && n.arrival == e.arrival && judge.Find(&n)) {
            judge.End(&n, e.time, counter);
            break;
          }
        break;
    }
  }
  counter.clock = replay.endTime;
  counter.recording = true;
  judge.Advance(replay.endTime, counter);
  RejudgedPlay out;
  out.score = score.Score();
  out.hits = score.Combo();
  out.misses = score.Misses();
  out.maxCombo = score.LongestStreak();
  out.lost = score.IsLost();
  out.hitRecords = score.Hits();
  return out;
}

}  // namespace Core
