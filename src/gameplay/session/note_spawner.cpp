#include "gameplay/session/note_spawner.h"

#include <algorithm>

#include "gameplay/arrows/arrow.h"
#include "gameplay/arrows/combo_correct.h"
#include "gameplay/arrows/target_arrow.h"
#include "gameplay/chart/note_timeline.h"
#include "gameplay/judging/judge.h"
#include "gameplay/session/battle_scene.h"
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

void TopUp(const eng::Prefab& prefab, int need) {
  const int missing = need - eng::ObjectPool::ParkedCount(prefab);
  if (missing > 0) eng::ObjectPool::Preload(prefab, missing);
}

}  // namespace

void NoteSpawner::PlaceLanes(const UIGameplay& screen) {
  distanceMoveArrow_ = screen.GetDistanceMoveArrow();
  spawnPoints_ = screen.GetListTransformSpawnArrow();
  targets_ = screen.GetListTargetArrow();
  targetArrows_.clear();
  for (eng::Transform* t : targets_)
    targetArrows_.push_back(t->gameObject().GetComponent<TargetArrow>());
}

void NoteSpawner::Load(std::vector<ArrowDataItem> timeline, Difficult difficult, float beat,
                       bool tutorial, float arrivalDelay, float screenShape, bool thin) {
  timeline_ = std::move(timeline);
  SortArrowDataItems(timeline_);
  if (thin) Optimize(timeline_, difficult);
  beat_ = beat > 0 ? beat : 1000.0f;
  tutorial_ = tutorial;
  screenShape_ = screenShape;
  deltaTime_ = timeMoveArrow_ - arrivalDelay;
  next_ = 0;
  PreloadPools();
}

void NoteSpawner::SetTimeline(std::vector<ArrowDataItem> timeline) {
  timeline_ = std::move(timeline);
  next_ = 0;
}

float NoteSpawner::ArrowSpeed() const {
  return timeMoveArrow_ > 0 ? distanceMoveArrow_ / timeMoveArrow_ : 0;
}

void NoteSpawner::Update(float music) {
  if (tutorial_)
    LoadNoteNew(music + deltaTime_);
  else
    CalculateCreateArrow(music + deltaTime_);
}

void NoteSpawner::CalculateCreateArrow(float t) {
  const int n = static_cast<int>(timeline_.size());
  // Every note whose time has come, however many: a chord's arrows arrive together, and a
  // long frame does not leave notes behind to arrive late.
  while (next_ < n && t > timeline_[next_].timerAppear / beat_) CreateArrow();
}

void NoteSpawner::LoadNoteNew(float t) {
  const float ms = t * 1000.0f;
  const int n = static_cast<int>(timeline_.size());
  // As the normal spawner: a frame that covers several notes spawns them all.
  while (next_ < n) {
    const int c = next_;
    const float appear = timeline_[c].timerAppear;
    if (c == n - 1) {
      // The last note waits until the clock is just past it, then comes however late.
      const bool previousDue = c == 0 || timeline_[c - 1].timerAppear <= ms;
      if (previousDue && appear / 1000.0f - t <= -0.001f) CreateArrow();
      return;
    }
    if (appear >= 1000 && appear > ms) return;
    CreateArrow();
  }
}

float NoteSpawner::ArrivalOf(const ArrowDataItem& note) const {
  // In the units each spawner reads the timeline in.
  const float beat = tutorial_ ? 1000.0f : beat_;
  // Spawning waits for a frame, the arrival does not: the note's own time plus the delay.
  return note.timerAppear / beat + timeMoveArrow_ - deltaTime_;
}

void NoteSpawner::CreateArrow() {
  const ArrowDataItem& note = timeline_[next_];
  const float arrival = ArrivalOf(note);
  if (note.indexArrow >= 0)
    SpawnAt(note.indexArrow, note.mustHit, note.timerTail / 1000.0f, arrival);
  ++next_;
}

void NoteSpawner::SpawnAt(int lane, bool mustHit, float timeTrail, float arrival) {
  const auto& parents = mustHit ? scene_.lsContainSpawnArrows : scene_.lsContainSpawnEnemyArrows;
  eng::GameObject* go =
      eng::ObjectPool::Spawn(*scene_.lsArrowTemplates[lane], &parents[lane]->gameObject());
  go->transform().localPosition = spawnPoints_[lane]->position();
  if (screenShape_ > 2.1f)
    go->transform().localScale = {1.02f, 1.02f, 1.2f};
  else if (screenShape_ >= 2.0f)
    go->transform().localScale = {0.96f, 0.96f, 1.2f};
  else
    go->transform().localScale = {1.08f, 1.08f, 1.2f};
  Arrow* arrow = go->GetComponent<Arrow>();
  // Judged from before its first step: an arrow whose run is already over when it is placed
  // goes back to the pool inside OnSetup, and the judge must hear of that.
  judge_.Add(arrow, lane, arrival, Arrow::HoldOf(timeTrail), mustHit);
  arrow->OnSetup(timeMoveArrow_, timeTrail, lane, mustHit, distanceMoveArrow_, arrival);
}

void NoteSpawner::ClearAllArrow() {
  // Returning an arrow to the pool changes its parent's child list: collect first.
  std::vector<Arrow*> collected;
  for (const auto* list : {&scene_.lsContainSpawnArrows, &scene_.lsContainSpawnEnemyArrows}) {
    for (eng::Transform* parent : *list) {
      collected.clear();
      for (int i = 0; i < parent->childCount(); ++i)
        if (auto* a = parent->GetChild(i)->gameObject().GetComponent<Arrow>())
          collected.push_back(a);
      for (Arrow* a : collected) a->DestroySelf();
    }
  }
}

void NoteSpawner::PreloadPools() {
  std::vector<float> lane[4], hitsOfLane[4], hits;
  float longestTail = 0;
  for (const ArrowDataItem& note : timeline_) {
    if (note.indexArrow < 0 || note.indexArrow >= 4) continue;
    const float t = note.timerAppear / beat_;
    lane[note.indexArrow].push_back(t);
    if (note.mustHit) {
      hitsOfLane[note.indexArrow].push_back(t);
      hits.push_back(t);
    }
    longestTail = std::max(longestTail, note.timerTail / 1000.0f);
  }
  // An arrow lives its travel to the target, the run past it and its tail; a generous
  // margin keeps a late despawn from making the pool grow mid-song.
  const float arrowLife = 2 * timeMoveArrow_ + longestTail + 0.5f;
  constexpr float kEffectLife = 0.75f;  // hit effects and combo popups last 0.5 s
  UIGameplay& screen = *scene_.uiGameplay;
  int effects = 0;
  for (int i = 0; i < 4; ++i) {
    std::sort(lane[i].begin(), lane[i].end());
    std::sort(hitsOfLane[i].begin(), hitsOfLane[i].end());
    const int arrows = MaxWithin(lane[i], arrowLife) + 1;
    TopUp(*scene_.lsArrowTemplates[i], arrows);
    // The spawned copies join these parents: give their child lists the room now.
    scene_.lsContainSpawnArrows[i]->ReserveChildren(arrows);
    scene_.lsContainSpawnEnemyArrows[i]->ReserveChildren(arrows);
    const int hitsNear = MaxWithin(hitsOfLane[i], kEffectLife) + 1;
    effects += hitsNear;
    if (i < static_cast<int>(screen.lsGoEffectArrows.size()) && screen.lsGoEffectArrows[i])
      TopUp(*screen.lsGoEffectArrows[i], hitsNear);
  }
  UIGameplay::EffectId(0);  // the effect ids are made on first use: make them now
  eng::GameObject* parent = screen.effectParent ? screen.effectParent.get() : &screen.gameObject();
  parent->transform().ReserveChildren(effects);
  std::sort(hits.begin(), hits.end());
  const int combos = MaxWithin(hits, ComboCorrect::LifeTime + 0.25f) + 1;
  TopUp(*scene_.comboPrefab, combos);
  if (eng::GameObject* comboParent = scene_.comboCorrect->gameObject().parent())
    comboParent->transform().ReserveChildren(combos);
}

}  // namespace Core
