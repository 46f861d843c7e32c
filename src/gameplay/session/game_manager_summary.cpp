// The play summary of a song and its best result.
#include <cmath>

#include "content/save/best_results.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/session/game_manager.h"

namespace Core {

PlaySummary GameManager::BuildSummary() const {
  PlaySummary s;
  s.hasPlay = true;
  s.score = score_.Score();
  s.hits = score_.Combo();
  s.misses = score_.Misses();
  s.maxCombo = score_.LongestStreak();
  s.songLength = SoundManager::Instance()->GetSongLength();
  s.lsHits.reserve(score_.Hits().size());
  double sum = 0;
  for (const BattleScore::HitRecord& h : score_.Hits()) {
    s.lsHits.push_back({h.songTime, h.error * 1000.0f});
    sum += h.error * 1000.0;
  }
  if (!s.lsHits.empty()) {
    const double mean = sum / static_cast<double>(s.lsHits.size());
    double squares = 0;
    for (const auto& h : s.lsHits) squares += (h.errorMs - mean) * (h.errorMs - mean);
    s.meanErrorMs = static_cast<float>(mean);
    s.spreadErrorMs = static_cast<float>(std::sqrt(squares / static_cast<double>(s.lsHits.size())));
  }
  s.lsMissTimes = score_.MissTimes();
  return s;
}

void GameManager::KeepBest(PlaySummary& s, bool won) const {
  if (song_.imported) {
    // By the chart's key, never by the stage's place in the catalogue.
    const std::string& key = song_.imported->chart.key;
    if (auto before = BestResults::GetImported(key)) s.bestScore = before->score;
    s.isNewBest = false;
    if (!won) return;
    const bool kept = BestResults::OfferImported(
        key, {s.score, s.hits, s.misses, s.maxCombo, s.meanErrorMs, s.spreadErrorMs});
    s.isNewBest = kept && s.score > s.bestScore;
    return;
  }
  const int diff = static_cast<int>(song_.difficult);
  const int mode = song_.indexMod, week = song_.indexWeek, song = song_.indexSongOfWeek;
  if (auto before = BestResults::Get(mode, week, song, diff)) s.bestScore = before->score;
  s.isNewBest = false;
  if (!won) return;
  // Same score with fewer misses is kept, but only a higher score is news to the player.
  const bool kept =
      BestResults::Offer(mode, week, song, diff,
                         {s.score, s.hits, s.misses, s.maxCombo, s.meanErrorMs, s.spreadErrorMs});
  s.isNewBest = kept && s.score > s.bestScore;
}

}  // namespace Core
