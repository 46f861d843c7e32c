#pragma once
// What happens on a press: the judge of the four lanes. It knows each arrow by its arrival
// time (music seconds) and hold length, and decides hits and misses from those and the music
// time of each press or release; nothing here reads a scene or the physics step.
//
// The rule the lanes have always had: a press counts while an arrow overlaps its target
// (HitWindows gives that span in seconds, computed at the moment asked); one press takes the
// oldest arrow in reach; a press with nothing in reach is a miss; a tap scores the moment it
// is hit; a held note scores when its tail has passed or when its lane is let go; an arrow
// that leaves its target unpressed is a miss; an opponent's arrow makes the opponent sing as
// it reaches its target. Presses are judged at their own moment, so the frame they arrive in
// does not move them.
#include <cstdint>
#include <limits>
#include <vector>

#include "gameplay/judging/hit_windows.h"

namespace Core {

/// One arrow as the judge sees it.
struct JudgedNote {
  const void* owner = nullptr;  // the caller's own (the arrow on screen)
  int lane = 0;
  float arrival = 0;  // music seconds at which its head reaches the target
  float hold = 0;     // seconds of hold; 0 for a tap
  bool mustHit = true;
  bool hit = false;
  float reachStart = 0, reachEnd = 0;  // it overlaps its target strictly between these
};

/// What the judge reports, in the order it happens. Calls may come from inside Press,
/// Advance and End; the judge is in a consistent state for each.
class JudgeListener {
 public:
  virtual ~JudgeListener() = default;
  /// A press met nothing in reach: a miss.
  virtual void OnEmptyPress(int /*lane*/, float /*time*/) {}
  /// A player note was hit `error` seconds off its arrival (negative: early).
  virtual void OnHit(const JudgedNote& /*note*/, float /*error*/) {}
  /// A hit note left its target and scores: a tap at once, a held note at its tail's end
  /// or, with `released`, when its lane was let go first.
  virtual void OnCredit(const JudgedNote& /*note*/, bool /*released*/) {}
  /// A player note left its target never hit: a miss.
  virtual void OnPassed(const JudgedNote& /*note*/) {}
  /// An opponent note reached its target.
  virtual void OnOpponentNote(const JudgedNote& /*note*/) {}
};

class Judge {
 public:
  static constexpr int kLanes = 4;

  Judge();
  /// A new song: every note dropped unjudged, every lane up.
  void Reset(const HitWindows& windows);
  const HitWindows& windows() const { return windows_; }

  /// Starts judging an arrow. Lanes outside 0..3 are ignored.
  void Add(const void* owner, int lane, float arrival, float hold, bool mustHit);
  /// Judging moves on to music time `time`: opponents that reached their targets sing,
  /// notes whose reach ended are scored or missed, earliest first.
  void Advance(float time, JudgeListener& listener);
  /// A lane goes down (or up) at music time `time`. Everything due before it is judged first.
  void Press(int lane, bool down, float time, JudgeListener& listener);
  /// The arrow of `owner` went away at music time `time`: if it was in reach it leaves its
  /// target now (scored or missed); otherwise (never reached, or placed already past) it is
  /// forgotten.
  void End(const void* owner, float time, JudgeListener& listener);
  /// Forgets every note unjudged (a restart's old arrows).
  void DropAll();

  /// The furthest music time judging has moved on to (Advance, Press); lowest float after a
  /// reset.
  float horizon() const { return horizon_; }
  /// The lane is held down.
  bool Held(int lane) const { return lane >= 0 && lane < kLanes && held_[lane]; }
  /// Notes being judged.
  int Active() const { return static_cast<int>(notes_.size()); }
  /// The note of `owner`, or null.
  const JudgedNote* Find(const void* owner) const;

 private:
  /// The oldest player note of `lane` in reach at `time`, or -1.
  int Front(int lane, float time) const;
  JudgedNote Take(int index);

  HitWindows windows_;
  std::vector<JudgedNote> notes_;  // in the order added
  bool held_[kLanes] = {};
  float horizon_ = std::numeric_limits<float>::lowest();
};

}  // namespace Core
