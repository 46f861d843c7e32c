/*
 * Judges one lane: arrows in contact are queued in lsArrows, a press settles the front one, and a
 * release ends its hold.
 */
#include "gameplay/arrows/target_arrow.h"

#include <algorithm>

#include "gameplay/arrows/arrow.h"
#include "gameplay/session/game_manager.h"
#include "gameplay/stage/character_pose.h"

namespace Core {

void TargetArrow::SetIsPress(bool value) {
  isPress_ = value;
  GameManager* gm = GameManager::Instance();
  if (value) {
    const bool anyInReach =
        std::any_of(lsArrows.begin(), lsArrows.end(), [](Arrow* a) { return a->isCollider; });
    // An empty lane counts as nothing in reach, so pressing it costs score too.
    if (!anyInReach) {
      gm->SetAnimationMain(pose::Miss(index), 0);
      gm->SubScore();
    }
    // Only the oldest overlapping arrow can be hit by one press.
    if (!lsArrows.empty() && lsArrows.front()->isCollider) lsArrows.front()->SetCorrect();
  } else {
    // Letting go matters only for a front arrow that was already hit and has a positive timeAnim.
    if (!lsArrows.empty() && lsArrows.front()->timeAnim > 0 && lsArrows.front()->isCorrectArrow)
      lsArrows.front()->SetInvisibleTrail();
  }
}

void TargetArrow::SetCollider(Arrow* arrow) {
  // ExitCollider erases a single entry, so an arrow listed twice would leave a stale pointer
  // behind.
  if (std::find(lsArrows.begin(), lsArrows.end(), arrow) == lsArrows.end())
    lsArrows.push_back(arrow);
}

void TargetArrow::SetCorrectCollider(int animIndex, float timeAnim) {
  GameManager::Instance()->SetAnimationMain(static_cast<float>(animIndex), timeAnim);
}

void TargetArrow::ExitCollider(Arrow* arrow) {
  auto it = std::find(lsArrows.begin(), lsArrows.end(), arrow);
  if (it != lsArrows.end()) lsArrows.erase(it);
}

}  // namespace Core
