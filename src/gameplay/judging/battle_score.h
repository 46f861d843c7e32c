#pragma once
// How the song is going: score, combo, health, hits and misses, and the win and loss rules.
// Owned by the session; the gameplay screen, the stage, the hit-error bar, the results
// summary and the analytics read it or listen to it. The health bar only shows Health().
#include <vector>

namespace Core {

class BattleScore {
 public:
  struct Rules {
    int scorePerHit = 100;
    /// Half the health range: the bar runs 0..2 x this and starts in the middle.
    int maxMiss = 25;
    float stepHit = 1, stepMiss = 1;
    /// False: a full bar does not end the song (a test set-up).
    bool canLose = true;
  };

  /// One hit: when (music seconds) and how far off its arrival (seconds, negative = early).
  struct HitRecord {
    float songTime = 0;
    float error = 0;
  };

  /// Told of every change, after it is made.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnScoreChanged(const BattleScore&) {}
    /// A hit was judged (before it scores): its error for the marks and the hit-error bar.
    virtual void OnHitTimed(const BattleScore&, int /*lane*/, float /*error*/) {}
    /// The bar reached the opponent's end: the song is lost.
    virtual void OnLost(const BattleScore&) {}
  };

  BattleScore();
  /// A new song. Keeps the listener.
  void Reset(const Rules& rules);
  void SetListener(Listener* listener) { listener_ = listener; }
  const Rules& rules() const { return rules_; }

  /// A hit judged at `songTime`, `error` seconds off; `record` false outside play (the
  /// countdown), which shows it but keeps it out of the summary.
  void Timed(int lane, float songTime, float error, bool record);
  /// A hit scores: +scorePerHit, combo and streak +1, the bar one step to the player.
  void Credit();
  /// A miss: the streak ends, the bar one step to the opponent; `record` as for Timed.
  void Miss(float songTime, bool record);

  int Score() const { return score_; }
  int Misses() const { return misses_; }
  /// Hits credited this song (a miss does not reset it).
  int Combo() const { return combo_; }
  int Streak() const { return streak_; }
  int LongestStreak() const { return longest_; }
  /// 0 (the player's end) .. 2 x maxMiss (the opponent's); maxMiss at the start.
  float Health() const { return health_; }
  float MaxHealth() const { return 2.0f * static_cast<float>(rules_.maxMiss); }
  /// The bar is on the player's side: the song is won if it ends now.
  bool IsWinning() const { return health_ < MaxHealth() * 0.5f; }
  bool IsLost() const { return lost_; }
  const std::vector<HitRecord>& Hits() const { return hits_; }
  const std::vector<float>& MissTimes() const { return missTimes_; }

 private:
  void MoveHealth(float delta);

  Rules rules_;
  Listener* listener_ = nullptr;
  int score_ = 0, misses_ = 0, combo_ = 0, streak_ = 0, longest_ = 0;
  float health_ = 25;
  bool lost_ = false;
  std::vector<HitRecord> hits_;
  std::vector<float> missTimes_;
};

}  // namespace Core
