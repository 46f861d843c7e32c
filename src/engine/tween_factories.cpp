// The tween makers: each fills a runner slot with its target and end values. Start values
// are read when the tween starts (after its delay), not when it is made.
#include <algorithm>

#include "engine/tween_runner.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"

namespace eng::tween {

namespace {
// The slot is already queued when Add returns, so its end values must be filled in here, before
// the next tick. Nothing checks `target` against `prop`: it must be the type that Startup and
// Apply cast to for that property.
Tween Make(Prop prop, const Object* target, float duration, std::initializer_list<float> to) {
  auto created = Runner::Get().Add(prop, target, duration);
  std::copy(to.begin(), to.end(), created.slot.to);
  return created.tween;
}
// The target is the game object, not the transform: TransformOf casts to it, and KillTarget must
// be given it to find these tweens.
Tween OnTransform(Prop prop, Transform& t, float duration, std::initializer_list<float> to) {
  return Make(prop, &t.gameObject(), duration, to);
}
// `to` holds the punch as an offset from the start, not as an end value.
Tween Punch(Prop prop, Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  auto created = Runner::Get().Add(prop, &t.gameObject(), duration);
  Slot& s = created.slot;
  s.to[0] = punch.x;
  s.to[1] = punch.y;
  s.to[2] = punch.z;
  // Add has already turned a negative duration into 0. Vibrato 10 over 0.5 seconds gives 5 legs;
  // the minimum of 2 is one leg out and one back.
  s.iterations = std::max(2, static_cast<int>(static_cast<float>(vibrato) * s.duration));
  s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  return created.tween;
}
}  // namespace

// With a null target the tween depends on no object; otherwise it ends without callbacks once the
// target is destroyed.
Tween To(std::function<void(float)> set, float from, float to, float duration,
         const Object* target) {
  if (!set) {
    Debug::LogError("tween::To needs a setter; no tween was started");
    return {};
  }
  auto created = Runner::Get().Add(Prop::Float, target, duration);
  created.slot.set = std::move(set);
  created.slot.from[0] = from;
  created.slot.to[0] = to;
  return created.tween;
}

Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
         const Object* target) {
  // Without this check an empty function would throw only later, when the tween first calls it.
  if (!get || !set) {
    Debug::LogError("tween::To needs a getter and a setter; no tween was started");
    return {};
  }
  auto created = Runner::Get().Add(Prop::FloatGet, target, duration);
  created.slot.get = std::move(get);
  created.slot.set = std::move(set);
  created.slot.to[0] = to;
  return created.tween;
}

Tween Move(Transform& t, Vec3 to, float duration) {
  return OnTransform(Prop::Position, t, duration, {to.x, to.y, to.z});
}
Tween MoveX(Transform& t, float to, float duration) {
  return OnTransform(Prop::PositionX, t, duration, {to});
}
Tween MoveY(Transform& t, float to, float duration) {
  return OnTransform(Prop::PositionY, t, duration, {to});
}
Tween LocalMove(Transform& t, Vec3 to, float duration) {
  return OnTransform(Prop::LocalPosition, t, duration, {to.x, to.y, to.z});
}
Tween LocalMoveY(Transform& t, float to, float duration) {
  return OnTransform(Prop::LocalPositionY, t, duration, {to});
}
Tween AnchorPos(Transform& t, Vec2 to, float duration) {
  return OnTransform(Prop::AnchorPos, t, duration, {to.x, to.y});
}
Tween Scale(Transform& t, Vec3 to, float duration) {
  return OnTransform(Prop::Scale, t, duration, {to.x, to.y, to.z});
}
Tween Scale(Transform& t, float to, float duration) {
  return OnTransform(Prop::Scale, t, duration, {to, to, to});
}
// Each angle is blended as a plain number, with no shortest way round: halfway from 350 to 10 is
// 180.
Tween LocalRotate(Transform& t, Vec3 eulerTo, float duration) {
  return OnTransform(Prop::LocalEuler, t, duration, {eulerTo.x, eulerTo.y, eulerTo.z});
}

// The component itself is the target here, so KillTarget with its game object does not find this
// tween.
Tween Fade(Image& image, float alpha, float duration) {
  return Make(Prop::ImageAlpha, &image, duration, {alpha});
}
Tween Fade(SpriteRenderer& sprite, float alpha, float duration) {
  return Make(Prop::SpriteAlpha, &sprite, duration, {alpha});
}
Tween Fade(Text& text, float alpha, float duration) {
  return Make(Prop::TextAlpha, &text, duration, {alpha});
}
Tween ColorTo(Image& image, Color to, float duration) {
  return Make(Prop::ImageColor, &image, duration, {to.r, to.g, to.b, to.a});
}
Tween ColorTo(SpriteRenderer& sprite, Color to, float duration) {
  return Make(Prop::SpriteColor, &sprite, duration, {to.r, to.g, to.b, to.a});
}
// `to` is not limited here, but Apply clamps what it writes: a linear tween from 0 to 1.5 looks
// full after two thirds of its time.
Tween FillAmount(Image& image, float to, float duration) {
  return Make(Prop::ImageFill, &image, duration, {to});
}

Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Punch(Prop::PunchScale, t, punch, duration, vibrato, elasticity);
}
Tween PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Punch(Prop::PunchPosition, t, punch, duration, vibrato, elasticity);
}

// The delay is the duration of a tween that writes nothing; Finish then runs `fn`, before any
// OnComplete callback. Even a delay of 0 waits for a tick. Killing it drops the call, unless
// `complete` is true, which makes the call at once. No target guards it, so whatever `fn` captures
// must still be valid when it runs.
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
  auto created = Runner::Get().Add(Prop::None, nullptr, delay);
  created.slot.action = std::move(fn);
  created.slot.realTime = ignoreTimeScale;
  created.slot.ease = Ease::Linear;
  return created.tween;
}

}  // namespace eng::tween
