#include "gameplay/arrows/arrow.h"

#include <algorithm>
#include <cmath>

#include "gameplay/arrows/target_arrow.h"
#include "gameplay/session/game_manager.h"
#include "gameplay/stage/character_pose.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/time.h"
#include "platform/haptics.h"
#include "platform/pool.h"

namespace Core {

namespace {
constexpr float kBoxWidth = 1.25f;
constexpr float kTailUnitsPerSecond = 10.0f;

bool ScrollUp() {
  auto* gm = GameManager::Instance();
  return gm->gameSave && gm->gameSave->OptionUpsroll;
}
}  // namespace

void Arrow::Awake() {
  box2D = GetComponent<eng::BoxCollider2D>();
  m_Sprite = GetComponent<eng::SpriteRenderer>();
  if (transform().childCount() > 0)
    sprTrail = transform().GetChild(0)->gameObject().GetComponent<eng::SpriteRenderer>();
}

void Arrow::OnSetup(float timeMove, float timeTrail, int idArrow, bool mustHitArrow,
                    float deltaMove, float arrival) {
  GameManager* gm = GameManager::Instance();
  const bool up = ScrollUp();
  const float speed = deltaMove / timeMove;
  const float y0 = transform().position().y;

  arrivalTime = arrival;
  autoPress_ = mustHitArrow && gm->autoPlay;
  autoHold_ = timeTrail > kTapTailLimit ? timeTrail : 0.1f;

  isCorrectArrow = false;
  isCollider = false;
  if (box2D) box2D->setEnabled(true);
  if (m_Sprite) m_Sprite->setEnabled(true);
  indexArrow = idArrow;

  if (sprTrail) sprTrail->transform().localPosition.y = 0;
  const float h = timeTrail - kTapTailLimit;
  if (!HasTail(timeTrail)) {
    if (sprTrail) sprTrail->gameObject().SetActive(false);
    if (box2D) {
      box2D->size = {kBoxWidth, kBoxWidth};
      box2D->offset = {0, 0};
    }
    timeAnim = 0;
    tailLength_ = 0;
  } else {
    tailLength_ = kTailUnitsPerSecond * h;
    if (sprTrail) {
      sprTrail->gameObject().SetActive(true);
      sprTrail->size = {0.5f, tailLength_};
    }
    if (box2D) {
      box2D->size = {kBoxWidth, tailLength_ + 0.25f};
      box2D->offset = {0, up ? -tailLength_ / 2 : tailLength_ / 2};
    }
    timeAnim = h;
  }

  float y1;
  if (up) {
    y1 = y0 + tailLength_ + deltaMove;
    if (sprTrail) {
      auto& s = sprTrail->transform().localScale;
      s = {s.x, 1, 1};
    }
  } else {
    y1 = y0 - tailLength_ - deltaMove;
    if (sprTrail) {
      auto& s = sprTrail->transform().localScale;
      s = {s.x, -1, 1};
    }
  }

  float travel;
  if (m_Sprite) m_Sprite->sortingOrder = 15;
  if (sprTrail) sprTrail->sortingOrder = 13;
  if (mustHitArrow) {
    if (m_Sprite) m_Sprite->sortingOrder = 20, m_Sprite->sprite = spriteArrowMustHit;
    if (sprTrail) sprTrail->sortingOrder = 19, sprTrail->sprite = spriteTrailOn;
    travel = (tailLength_ + deltaMove + DeltaPosMustHit) / speed;
    y1 += up ? DeltaPosMustHit : -DeltaPosMustHit;
  } else {
    if (m_Sprite) m_Sprite->sprite = spriteArrow;
    if (sprTrail) sprTrail->sprite = spriteTrailOff;
    travel = (tailLength_ + deltaMove) / speed;
    if (tailLength_ == 0 && up) {
      if (gm->sizeScreen > 2.1f)
        y1 -= 0.25f;
      else if (gm->sizeScreen >= 2.0f)
        y1 -= 0.2f;
      else
        y1 -= 0.4f;
    }
  }

  mustHit = mustHitArrow;
  y0_ = y0;
  y1_ = y1;
  runTime_ = travel;
  runStart_ = arrival - timeMove;
  // Spawns land on frames, a little after their moment: the arrow starts where it is by then.
  clock_ = gm->MusicPosition();
  clockStep_ = 0;
  Follow();
}

bool Arrow::Follow() {
  GameManager* gm = GameManager::Instance();
  // Past the song's end (played out, stopped) the last arrows finish their run on game time.
  if (gm->MusicRunning()) {
    const float music = gm->MusicPosition();
    clockStep_ = music - clock_;
    clock_ = music;
  } else {
    clockStep_ = eng::Time::deltaTime();
    clock_ += clockStep_;
  }
  const float p = runTime_ > 0 ? (clock_ - runStart_) / runTime_ : 1;
  const eng::Vec3 at = transform().position();
  transform().setPosition({at.x, p >= 1 ? y1_ : y0_ + (y1_ - y0_) * p, at.z});
  if (p < 1) return true;
  DestroySelf();
  return false;
}

void Arrow::Update() {
  if (!Follow() || !autoPress_) return;
  // The press falls on the frame nearest the arrival, whichever side of it that is.
  if (clock_ + clockStep_ / 2 < arrivalTime) return;
  autoPress_ = false;
  GameManager* gm = GameManager::Instance();
  if (gm->uiGameplay) gm->uiGameplay->Press(indexArrow);
  // Not tied to the arrow: the lane must come up even if the arrow is gone by then.
  eng::tween::DelayedCall(autoHold_, [lane = indexArrow] {
    GameManager* g = GameManager::Instance();
    if (g->uiGameplay) g->uiGameplay->Release(lane);
  });
}

void Arrow::SetCorrect() {
  if (!mustHit || isCorrectArrow) return;
  GameManager* gm = GameManager::Instance();
  // The song list's vibration switch.
  if (gm->gameSave && gm->gameSave->VibrateOn) haptics::Pop();
  if (sprTrail) sprTrail->sortingOrder = 3;
  if (indexArrow < static_cast<int>(gm->lsTargetArrowofGames.size()))
    gm->lsTargetArrowofGames[indexArrow]->SetCorrectCollider(
        static_cast<int>(pose::Sing(indexArrow)), timeAnim);
  if (gm->uiGameplay) {
    gm->uiGameplay->SetCorrectArrow(indexArrow);
    gm->uiGameplay->ShowText(indexArrow);
  }
  gm->OnArrowHit(indexArrow, gm->MusicPosition() - arrivalTime);
  isCorrectArrow = true;
  if (m_Sprite) m_Sprite->setEnabled(false);
  // A tap is credited the moment its box goes: switching it off ends the contact.
  if (timeAnim == 0 && box2D) box2D->setEnabled(false);
}

void Arrow::LateUpdate() {
  if (!mustHit || !isCorrectArrow || tailLength_ <= 0 || !sprTrail ||
      !sprTrail->gameObject().activeSelf())
    return;
  GameManager* gm = GameManager::Instance();
  if (indexArrow >= static_cast<int>(gm->lsTargetArrows.size()) || !gm->lsTargetArrows[indexArrow])
    return;
  const bool up = ScrollUp();
  const float targetY = gm->lsTargetArrows[indexArrow]->position().y;
  const float headY = transform().position().y;
  const float past = up ? headY - targetY : targetY - headY;  // world units beyond the target
  const float scale = std::max(0.01f, std::fabs(transform().localScale.y));
  const float cut = std::clamp(past / scale, 0.0f, tailLength_);
  // The tail hangs back from the head; moving its start back by the cut keeps its far end.
  sprTrail->transform().localPosition.y = up ? -cut : cut;
  sprTrail->size = {0.5f, tailLength_ - cut};
}

void Arrow::SetInvisibleTrail() {
  if (sprTrail) sprTrail->gameObject().SetActive(false);
  if (box2D) box2D->setEnabled(false);
  GameManager::Instance()->SetAnimationMain(pose::kIdle, 0);
}

void Arrow::DestroySelf() {
  // Tweens on a transform are keyed by its object.
  eng::tween::KillTarget(&gameObject());
  eng::ObjectPool::Despawn(&gameObject());
}

void Arrow::OnTriggerEnter2D(eng::BoxCollider2D& other) {
  if (other.gameObject().layer != TargetLayer) return;
  isCollider = true;
  GameManager* gm = GameManager::Instance();
  if (!mustHit) {
    gm->SetAnimationEnemy(pose::Sing(indexArrow), timeAnim);
    return;
  }
  gm->lsTargetArrowofGames[indexArrow]->SetCollider(this);
}

void Arrow::OnTriggerExit2D(eng::BoxCollider2D& other) {
  if (other.gameObject().layer != TargetLayer) return;
  isCollider = false;
  if (!mustHit) return;
  GameManager* gm = GameManager::Instance();
  if (gm->JudgesContacts()) {
    if (isCorrectArrow) {
      gm->AddScore();
    } else {
      gm->SetAnimationMain(pose::Miss(indexArrow), 0);
      gm->SubScore();
    }
  }
  gm->lsTargetArrowofGames[indexArrow]->ExitCollider(this);
}

}  // namespace Core
