// The play summary of a song and its best result.
#include <cmath>

#include "content/save/best_results.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/judging/accuracy.h"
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
  AddAccuracy(s, rate_.Factor());
  return s;
}

void AddAccuracy(PlaySummary& s, double rate) {
  // Judged in real time: at 2.0x a hit 40 ms of music off was 20 ms off to the player.
  std::vector<float> realMs;
  realMs.reserve(s.lsHits.size());
  for (const PlaySummary::Hit& h : s.lsHits) realMs.push_back(static_cast<float>(h.errorMs / rate));
  const Accuracy a = Accuracy::Of(realMs, s.misses);
  s.perfect = a.perfect;
  s.great = a.great;
  s.good = a.good;
  s.ok = a.ok;
  s.accuracy = a.percent;
  s.fullCombo = a.fullCombo;
  s.allPerfect = a.allPerfect;
  s.ratePercent = static_cast<int32_t>(std::lround(rate * 100));
}

void GameManager::KeepBest(PlaySummary& s, bool won) const {
  // An imported chart by its key, never by the stage's place in the catalogue.
  const std::string key = BestResults::AtRate(
      song_.imported ? BestResults::ChartKey(song_.imported->chart.key)
                     : BestResults::SongKey(song_.indexMod, song_.indexWeek, song_.indexSongOfWeek,
                                            static_cast<int>(song_.difficult)),
      s.ratePercent);
  if (auto before = BestResults::Get(key)) {
    s.bestScore = before->score;
    s.bestAccuracy = before->accuracy;
  }
  s.isNewBest = false;
  if (!won) return;
  // Same score with fewer misses is kept, but only a higher score is news to the player.
  BestResult result{s.score, s.hits, s.misses, s.maxCombo, s.meanErrorMs, s.spreadErrorMs};
  result.accuracy = static_cast<float>(s.accuracy);
  result.fullCombo = s.fullCombo;
  result.allPerfect = s.allPerfect;
  const bool kept = BestResults::Offer(key, result);
  s.isNewBest = kept && s.score > s.bestScore;
}

}  // namespace Core
