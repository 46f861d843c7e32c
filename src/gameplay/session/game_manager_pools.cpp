// Copies made ahead of the song, so steady play never builds an object: arrows, combo
// popups and hit effects all come from the pool.
#include <algorithm>
#include <vector>

#include "gameplay/arrows/combo_correct.h"
#include "gameplay/session/game_manager.h"
#include "gameplay/ui/ui_gameplay.h"
#include "platform/pool.h"

namespace Core {
namespace {

// The most of `times` (sorted) that fall within any `window` seconds.
int MaxWithin(const std::vector<float>& times, float window) {
  int best = 0;
  for (size_t lo = 0, hi = 0; hi < times.size(); ++hi) {
    while (times[hi] - times[lo] > window) ++lo;
    best = std::max(best, static_cast<int>(hi - lo + 1));
  }
  return best;
}

void TopUp(const eng::Prefab* prefab, int need) {
  if (!prefab) return;
  const int missing = need - eng::ObjectPool::ParkedCount(*prefab);
  if (missing > 0) eng::ObjectPool::Preload(*prefab, missing);
}

}  // namespace

void GameManager::PreloadPools() {
  const float beat =
      configSongData && configSongData->valueBeat > 0 ? configSongData->valueBeat : 1000.0f;
  std::vector<float> lane[4], hitsOfLane[4], hits;
  float longestTail = 0;
  for (const ArrowDataItem& note : lsArrowDataItems) {
    if (note.indexArrow < 0 || note.indexArrow >= 4) continue;
    const float t = note.timerAppear / beat;
    lane[note.indexArrow].push_back(t);
    if (note.mustHit) {
      hitsOfLane[note.indexArrow].push_back(t);
      hits.push_back(t);
    }
    longestTail = std::max(longestTail, note.timerTail / 1000.0f);
  }
  // An arrow lives its travel to the target, the run past it and its tail; a generous
  // margin keeps a late despawn from making the pool grow mid-song.
  const float arrowLife = 2 * timeMoveArrow + longestTail + 0.5f;
  constexpr float kEffectLife = 0.75f;  // hit effects and combo popups last 0.5 s
  int effects = 0;
  for (int i = 0; i < 4; ++i) {
    std::sort(lane[i].begin(), lane[i].end());
    std::sort(hitsOfLane[i].begin(), hitsOfLane[i].end());
    const int arrows = MaxWithin(lane[i], arrowLife) + 1;
    if (i < static_cast<int>(lsArrowTemplates.size())) TopUp(lsArrowTemplates[i].get(), arrows);
    // The spawned copies join these parents: give their child lists the room now.
    for (auto* parents : {&lsContainSpawnArrows, &lsContainSpawnEnemyArrows})
      if (i < static_cast<int>(parents->size()) && (*parents)[i])
        (*parents)[i]->ReserveChildren(arrows);
    const int hitsNear = MaxWithin(hitsOfLane[i], kEffectLife) + 1;
    effects += hitsNear;
    if (uiGameplay && i < static_cast<int>(uiGameplay->lsGoEffectArrows.size()))
      TopUp(uiGameplay->lsGoEffectArrows[i].get(), hitsNear);
  }
  if (uiGameplay) {
    UIGameplay::EffectId(0);  // the effect ids are made on first use: make them now
    eng::GameObject* parent =
        uiGameplay->effectParent ? uiGameplay->effectParent.get() : &uiGameplay->gameObject();
    parent->transform().ReserveChildren(effects);
  }
  std::sort(hits.begin(), hits.end());
  const int combos = MaxWithin(hits, ComboCorrect::LifeTime + 0.25f) + 1;
  TopUp(comboPrefab.get(), combos);
  if (comboCorrect && comboCorrect->gameObject().parent())
    comboCorrect->gameObject().parent()->transform().ReserveChildren(combos);
}

}  // namespace Core
