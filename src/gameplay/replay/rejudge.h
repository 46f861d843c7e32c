#pragma once
// A replay judged again, without a scene: the chart's notes go to a Judge as the spawner
// would hand them over, the recorded events are fed in their order, and a BattleScore with
// the battle's rules counts what the judge decides, as the session does. Used to check a
// replay against its stored result and by tests over the headless game.
#include <span>
#include <vector>

#include "gameplay/judging/battle_score.h"
#include "gameplay/judging/hit_windows.h"
#include "gameplay/replay/replay.h"

namespace Core {

/// A note as the judge gets it from the spawner, in the order spawned.
struct ReplayNote {
  int lane = 0;
  float arrival = 0;  // music seconds
  float hold = 0;
  bool mustHit = true;
};

struct RejudgedPlay {
  int32_t score = 0, hits = 0, misses = 0, maxCombo = 0;
  bool lost = false;
  /// The summary's hits: music seconds and error in music seconds.
  std::vector<BattleScore::HitRecord> hitRecords;
  /// The counts agree with those stored in `replay`.
  bool Matches(const Replay& replay) const {
    return score == replay.score && hits == replay.hits && misses == replay.misses &&
           maxCombo == replay.maxCombo;
  }
};

RejudgedPlay Rejudge(const Replay& replay, std::span<const ReplayNote> notes,
                     const HitWindows& windows, const BattleScore::Rules& rules);

}  // namespace Core
