#pragma once
// Tweens and delayed calls. They run in the frame's timer phase on game time (stopped by a
// time scale of 0) unless SetUpdate(true) puts them on real time. A tween whose target
// object is destroyed ends silently. Kill by id or by target.
//
//   tween::Move(t, {0, 3, 0}, 0.5f).SetEase(tween::Ease::OutBack).OnComplete([] { ... });
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace eng {
class Image;
class SpriteRenderer;
class Text;
}  // namespace eng

namespace eng::tween {

enum class Ease {
  Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart, InExpo, OutExpo, InOutExpo, InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce, InElastic, OutElastic, InOutElastic
};
/// t in 0..1 eased (Back and Elastic overshoot).
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

/// A running tween, addressed by a generational id so a stale one reads as inactive.
class Tween {
 public:
  Tween() = default;
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  /// Real (unscaled) time when true.
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& SetId(std::string id);
  Tween& SetId(int64_t id);
  /// -1 loops forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  /// Ends it; with `complete` the end value is applied and OnComplete runs.
  void Kill(bool complete = false);
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  uint64_t key() const { return key_; }

 private:
  friend struct Runner;
  explicit Tween(uint64_t key) : key_(key) {}
  uint64_t key_ = 0;
};

/// Animates a float from `from` to `to`, calling `set` each step.
Tween To(std::function<void(float)> set, float from, float to, float duration, const Object* target = nullptr);
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
         const Object* target = nullptr);

Tween Move(Transform& t, Vec3 to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween LocalMove(Transform& t, Vec3 to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween AnchorPos(Transform& t, Vec2 to, float duration);
Tween Scale(Transform& t, Vec3 to, float duration);
Tween Scale(Transform& t, float to, float duration);
Tween LocalRotate(Transform& t, Vec3 eulerTo, float duration);
Tween Fade(Image& image, float alpha, float duration);
Tween Fade(SpriteRenderer& sprite, float alpha, float duration);
Tween Fade(Text& text, float alpha, float duration);
Tween ColorTo(Image& image, Color to, float duration);
Tween ColorTo(SpriteRenderer& sprite, Color to, float duration);
Tween FillAmount(Image& image, float to, float duration);
/// Shakes the scale by `punch` and settles back; `vibrato` oscillations, `elasticity` 0..1.
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
/// Runs `fn` after `delay` seconds of game time (real time with ignoreTimeScale).
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);

/// Number of tweens killed.
int Kill(const std::string& id, bool complete = false);
int Kill(int64_t id, bool complete = false);
int KillTarget(const Object* target, bool complete = false);
void KillAll();
int ActiveCount();

}  // namespace eng::tween
