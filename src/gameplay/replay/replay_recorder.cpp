/*
 * Collects a play's events between Begin and Finish. Input and Gone first let CatchUp compare the
 * judge's horizon with reached_, and an Advance event goes in ahead of theirs where the recorded
 * events alone would leave the judge behind.
 */
#include "gameplay/replay/replay_recorder.h"

#include <limits>

namespace Core {

void ReplayRecorder::Begin(const Replay& header) {
  replay_ = header;
  replay_.events.clear();
  replay_.events.reserve(4096);
  on_ = true;
  reachedAny_ = false;
  reached_ = 0;
}

void ReplayRecorder::CatchUp(float horizon, float time) {
  // With reached_ at 9.98 and horizon at 10.00, a press at 9.99 gets an Advance to 10.00 first,
  // while one at 10.01 needs none.
  if (horizon <= time || (reachedAny_ && horizon <= reached_)) return;
  replay_.events.push_back({ReplayEvent::Kind::Advance, 0, true, horizon});
  reached_ = horizon;
  reachedAny_ = true;
}

void ReplayRecorder::Input(int lane, bool down, float time, bool recorded, float horizon) {
  if (!on_ || lane < 0 || lane > 3) return;
  CatchUp(horizon, time);
  replay_.events.push_back({down ? ReplayEvent::Kind::Press : ReplayEvent::Kind::Release,
                            static_cast<uint8_t>(lane), recorded, time});
  // Moves forward only: an input dated before reached_ leaves it unchanged.
  if (!reachedAny_ || time > reached_) reached_ = time, reachedAny_ = true;
}

void ReplayRecorder::Gone(int lane, float arrival, float time, float horizon) {
  if (!on_ || lane < 0 || lane > 3) return;
  // Ending an arrow does not move the judge on: it must stand where it stood.
  CatchUp(horizon, std::numeric_limits<float>::lowest());
  replay_.events.push_back(
      {ReplayEvent::Kind::Gone, static_cast<uint8_t>(lane), true, time, arrival});
}

// The reference is to the recorder's own replay, which the next Begin overwrites.
const Replay& ReplayRecorder::Finish(float horizon, int score, int hits, int misses, int maxCombo,
                                     bool won) {
  replay_.endTime = horizon;
  replay_.score = score;
  replay_.hits = hits;
  replay_.misses = misses;
  replay_.maxCombo = maxCombo;
  replay_.won = won;
  on_ = false;
  return replay_;
}

}  // namespace Core
