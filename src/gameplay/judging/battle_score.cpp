/*
 * Keeps a song's running score, streaks and health, and tells one optional listener of changes.
 * Credit and Miss update their counters first and end in MoveHealth, which reports the new state
 * and then decides the loss.
 */
#include "gameplay/judging/battle_score.h"

#include <algorithm>

namespace Core {

BattleScore::BattleScore() {
  hits_.reserve(4096);
  missTimes_.reserve(4096);
  Reset(Rules{});
}

void BattleScore::Reset(const Rules& rules) {
  rules_ = rules;
  score_ = misses_ = combo_ = streak_ = longest_ = 0;
  health_ = static_cast<float>(rules_.maxMiss);
  lost_ = false;
  hits_.clear();
  missTimes_.clear();
  if (listener_) listener_->OnScoreChanged(*this);
}

void BattleScore::Timed(int lane, float songTime, float error, bool record) {
  if (record) hits_.push_back({songTime, error});
  if (listener_) listener_->OnHitTimed(*this, lane, error);
}

void BattleScore::Credit() {
  ++combo_;
  longest_ = std::max(longest_, ++streak_);
  score_ += rules_.scorePerHit;
  MoveHealth(-rules_.stepHit);
}

void BattleScore::Miss(float songTime, bool record) {
  streak_ = 0;
  if (record) missTimes_.push_back(songTime);
  ++misses_;
  MoveHealth(rules_.stepMiss);
}

void BattleScore::MoveHealth(float delta) {
  // The clamp lands exactly on MaxHealth, so the loss check can compare floats for equality: with
  // maxMiss 25 and steps of 1, 25 straight misses from the start reach 50.
  health_ = std::clamp(health_ + delta, 0.0f, MaxHealth());
  if (listener_) listener_->OnScoreChanged(*this);
  // Once: clearing the arrows of a lost song can count more misses.
  if (health_ == MaxHealth() && rules_.canLose && !lost_) {
    lost_ = true;
    if (listener_) listener_->OnLost(*this);
  }
}

}  // namespace Core
