#pragma once
// Tweens and delayed calls. They run in the frame's timer phase on game time (stopped by a
// time scale of 0) unless SetUpdate(true) puts them on real time. A tween whose target
// object is destroyed ends silently. Kill by id or by target.
//
// Transform tweens target the transform's GameObject; colour, fade and fill tweens target the
// component. Start values are read when a tween starts (after its delay). A tween made during
// a frame takes its first step in that frame's timer phase; one made by a tween callback
// waits for the next frame. Tweens that end in the same frame complete in the order they
// were made. The default ease is OutQuad.
//
//   tween::Move(t, {0, 3, 0}, 0.5f).SetEase(tween::Ease::OutBack).OnComplete([] { ... });
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace eng {
class Image;
class SpriteRenderer;
class Text;
}  // namespace eng

namespace eng::tween {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic
};
/// t in 0..1 eased (Back and Elastic overshoot).
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

/// A running tween, addressed by a generational id so a stale one reads as inactive.
/// Setters on an ended tween do nothing.
class Tween {
 public:
  Tween() = default;
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  /// Real (unscaled) time when true.
  Tween& SetUpdate(bool ignoreTimeScale);
  /// Copied into the tween; replaying ids of the same length does not allocate.
  Tween& SetId(std::string_view id);
  Tween& SetId(int64_t id);
  /// Plays `loops` times in all (Yoyo plays every other one backwards); -1 loops forever.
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

/// Animates a float from `from` to `to`, calling `set` each step. With a `target`, the
/// tween ends silently once the target is destroyed. A tween that ends in a throwing
/// callback is logged and ended.
Tween To(std::function<void(float)> set, float from, float to, float duration,
         const Object* target = nullptr);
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
/// Shakes the local scale (position) by `punch` and settles back on the start: about
/// `vibrato` swings per second, each smaller; `elasticity` 0..1 is how far it swings to the
/// other side. The ease shapes each swing.
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);
/// Runs `fn` after `delay` seconds of game time (real time with ignoreTimeScale), then the
/// tween's own OnComplete if one is set.
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);

/// Number of tweens killed.
int Kill(const std::string& id, bool complete = false);
int Kill(int64_t id, bool complete = false);
int KillTarget(const Object* target, bool complete = false);
/// The tweens of a transform (those of its GameObject).
inline int KillTarget(const Transform& t, bool complete = false) {
  return KillTarget(&t.gameObject(), complete);
}
void KillAll();
int ActiveCount();

}  // namespace eng::tween
