#pragma once
// Writes down a play as it happens, for its replay: each lane press and release as it goes to
// the judge, and, where a replay fed in order would otherwise judge differently, the judge's
// own steps: how far it had moved on before an input dated earlier than that (a press from
// inside the last frame), and an arrow that went away while in reach.
#include "gameplay/replay/replay.h"

namespace Core {

class ReplayRecorder {
 public:
  /// A new play with its header (chart key, rate, offset, ...); the events are dropped.
  void Begin(const Replay& header);
  /// Stops recording (a restart, a replay being watched); Begin starts again.
  void Stop() { on_ = false; }
  bool Recording() const { return on_; }

  /// A lane went down or up at music `time`; `horizon` is how far the judge had moved on
  /// before it (Judge::horizon()), `recorded` whether it counts in the summary.
  void Input(int lane, bool down, float time, bool recorded, float horizon);
  /// The arrow of the note arriving at `arrival` on `lane` went away at `time`, in reach.
  void Gone(int lane, float arrival, float time, float horizon);
  /// The play's end: the judge's horizon and the result as shown. Returns the replay.
  const Replay& Finish(float horizon, int score, int hits, int misses, int maxCombo, bool won);
  const Replay& Current() const { return replay_; }

 private:
  /// An Advance event when the judge had moved past what the events so far reach, and past
  /// `time` too (an input later than the horizon moves the judge there by itself).
  void CatchUp(float horizon, float time);

  Replay replay_;
  bool on_ = false;
  float reached_ = 0;  // how far a replay fed with the events so far moves the judge
  bool reachedAny_ = false;
};

}  // namespace Core
