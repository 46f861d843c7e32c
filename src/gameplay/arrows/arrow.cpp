#include "gameplay/arrows/arrow.h"

#include <algorithm>
#include <cmath>

#include "gameplay/arrows/arrow_host.h"
#include "gameplay/stage/character_pose.h"
#include "platform/engine/render.h"
#include "platform/haptics.h"
#include "platform/pool.h"
#include "platform/tween.h"

namespace Core {

namespace {
constexpr float kTailUnitsPerSecond = 10.0f;
}  // namespace

// Checked once here; an arrow without its head or tail is a broken prefab, not a case to skip.
void Arrow::Awake() {
  m_Sprite = GetComponent<eng::SpriteRenderer>();
  if (!m_Sprite) eng::detail::ReportMisuse("Arrow on '" + gameObject().Path() + "' has no head");
  if (transform().childCount() > 0)
    sprTrail = transform().GetChild(0)->gameObject().GetComponent<eng::SpriteRenderer>();
  if (!sprTrail) eng::detail::ReportMisuse("Arrow on '" + gameObject().Path() + "' has no tail");
}

void Arrow::OnSetup(float timeMove, float timeTrail, int idArrow, bool mustHitArrow,
                    float deltaMove, float arrival) {
  ArrowHost& host = ArrowHost::Get();
  const bool up = host.UpScroll();
  const float speed = deltaMove / timeMove;
  const float y0 = transform().position().y;

  arrivalTime_ = arrival;
  autoPress_ = mustHitArrow && host.AutoPlay();
  autoHold_ = timeTrail > kTapTailLimit ? timeTrail : 0.1f;

  isCorrectArrow_ = false;
  m_Sprite->setEnabled(true);
  indexArrow_ = idArrow;

  timeAnim_ = HoldOf(timeTrail);
  tailLength_ = kTailUnitsPerSecond * timeAnim_;
  sprTrail->transform().localPosition.y = 0;
  sprTrail->gameObject().SetActive(tailLength_ > 0);
  if (tailLength_ > 0) sprTrail->size = {0.5f, tailLength_};
  auto& s = sprTrail->transform().localScale;
  // Falling, the tail points back up the lane.
  s = {s.x, up ? 1.0f : -1.0f, 1};

  float y1 = up ? y0 + tailLength_ + deltaMove : y0 - tailLength_ - deltaMove;
  float travel;
  if (mustHitArrow) {
    m_Sprite->sortingOrder = 20, m_Sprite->sprite = spriteArrowMustHit;
    sprTrail->sortingOrder = 19, sprTrail->sprite = spriteTrailOn;
    travel = (tailLength_ + deltaMove + DeltaPosMustHit) / speed;
    y1 += up ? DeltaPosMustHit : -DeltaPosMustHit;
  } else {
    m_Sprite->sortingOrder = 15, m_Sprite->sprite = spriteArrow;
    sprTrail->sortingOrder = 13, sprTrail->sprite = spriteTrailOff;
    travel = (tailLength_ + deltaMove) / speed;
    if (tailLength_ == 0 && up) {
      const float shape = host.ScreenShape();
      y1 -= shape > 2.1f ? 0.25f : shape >= 2.0f ? 0.2f : 0.4f;
    }
  }

  mustHit_ = mustHitArrow;
  y0_ = y0;
  y1_ = y1;
  runTime_ = travel;
  runStart_ = arrival - timeMove;
  // Spawns land on frames, a little after their moment: the arrow starts where it is by then.
  clock_ = host.Clock();
  clockStep_ = 0;
  Follow();
}

bool Arrow::Follow() {
  const float now = ArrowHost::Get().Clock();
  clockStep_ = now - clock_;
  clock_ = now;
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
  if (clock_ + clockStep_ / 2 < arrivalTime_) return;
  autoPress_ = false;
  ArrowHost::Get().AutoPress(indexArrow_);
  // Not tied to the arrow: the lane must come up even if the arrow is gone by then.
  eng::tween::DelayedCall(autoHold_, [lane = indexArrow_] { ArrowHost::Get().AutoRelease(lane); });
}

void Arrow::SetCorrect() {
  if (!mustHit_ || isCorrectArrow_) return;
  ArrowHost& host = ArrowHost::Get();
  if (host.Vibrates()) haptics::Pop();
  sprTrail->sortingOrder = 3;
  host.PlayerPose(static_cast<float>(pose::Sing(indexArrow_)), timeAnim_);
  host.ShowHit(indexArrow_);
  isCorrectArrow_ = true;
  m_Sprite->setEnabled(false);
}

void Arrow::LateUpdate() {
  if (!mustHit_ || !isCorrectArrow_ || tailLength_ <= 0 || !sprTrail->gameObject().activeSelf())
    return;
  ArrowHost& host = ArrowHost::Get();
  const eng::Transform* target = host.Target(indexArrow_);
  if (!target) return;
  const bool up = host.UpScroll();
  const float targetY = target->position().y;
  const float headY = transform().position().y;
  const float past = up ? headY - targetY : targetY - headY;  // world units beyond the target
  const float scale = std::max(0.01f, std::fabs(transform().localScale.y));
  const float cut = std::clamp(past / scale, 0.0f, tailLength_);
  // The tail hangs back from the head; moving its start back by the cut keeps its far end.
  sprTrail->transform().localPosition.y = up ? -cut : cut;
  sprTrail->size = {0.5f, tailLength_ - cut};
}

void Arrow::SetInvisibleTrail() {
  sprTrail->gameObject().SetActive(false);
  ArrowHost::Get().PlayerPose(pose::kIdle, 0);
}

void Arrow::DestroySelf() {
  // Tweens on a transform are keyed by its object.
  eng::tween::KillTarget(&gameObject());
  ArrowHost::Get().OnArrowGone(*this);
  eng::ObjectPool::Despawn(&gameObject());
}

}  // namespace Core
