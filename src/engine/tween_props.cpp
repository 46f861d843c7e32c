// Reading start values and writing eased values for each kind of tween.
#include <algorithm>
#include <cmath>

#include "engine/tween_runner.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"

namespace eng::tween {

namespace {
// These casts are unchecked. Startup and Apply pick one by the slot's prop, so a slot's prop must
// match the kind of object in its target: a GameObject for transform props, the component itself
// for graphics and sprites.
Transform& TransformOf(Object* target) { return static_cast<GameObject*>(target)->transform(); }
Graphic& GraphicOf(Object* target) { return *static_cast<Graphic*>(target); }
SpriteRenderer& SpriteOf(Object* target) { return *static_cast<SpriteRenderer*>(target); }

void Put(float* out, Vec3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
void Put(float* out, Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}
Vec3 Vec3Of(const float* v) { return {v[0], v[1], v[2]}; }

// Shortens v to length max and keeps its direction; a shorter v comes back unchanged, never
// stretched.
Vec3 ClampMagnitude(Vec3 v, float max) {
  float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length <= max || length == 0) return v;
  return v * (max / length);
}

// A punch is a chain of waypoints around the start: the full punch, then alternating
// sides with shrinking strength, then back to zero. Later legs take longer (leg i lasts
// i + 1 units), so the shake settles; each leg is eased on its own.
Vec3 PunchWaypoint(const Slot& s, int i) {
  const int n = s.iterations;
  // Leg 0 asks for waypoint -1, so the first leg leaves from the start value. With one iteration
  // or fewer every waypoint is zero and nothing moves.
  if (i < 0 || i >= n - 1) return {};
  Vec3 punch = Vec3Of(s.to);
  float strength0 = std::sqrt(punch.x * punch.x + punch.y * punch.y + punch.z * punch.z);
  // With 5 iterations, elasticity 0.5 and a punch of 10 along x, the waypoints are 10, -4, 6, -2
  // and 0: strength drops by 2 each time, and elasticity scales only the odd, opposite-side ones.
  float strength = strength0 - strength0 / n * i;
  if (i == 0) return punch;
  if (i % 2 == 1) return ClampMagnitude(punch, strength * s.elasticity) * -1.0f;
  return ClampMagnitude(punch, strength);
}

Vec3 PunchOffset(const Slot& s, float progress) {
  const int n = s.iterations;
  // The legs last 1 + 2 + ... + n units. For n = 5 that is 15, so progress 0.5 is unit 7.5: leg 3,
  // which began at unit 6, with local at 1.5 / 4 = 0.375.
  const float units = n * (n + 1) / 2.0f;
  float at = progress * units;
  int leg = 0;
  float legStart = 0;
  // Stopping at n - 1 keeps progress 1 in the final leg, with local at 1.
  while (leg < n - 1 && at >= legStart + (leg + 1)) {
    legStart += leg + 1;
    ++leg;
  }
  float local = std::clamp((at - legStart) / (leg + 1), 0.0f, 1.0f);
  return Lerp(PunchWaypoint(s, leg - 1), PunchWaypoint(s, leg), Evaluate(s.ease, local));
}
}  // namespace

void Runner::Startup(uint32_t index) {
  Slot& s = SlotAt(index);
  // Set before the getter runs, so a getter that completes its own tween does not enter Startup
  // again through Kill.
  s.started = true;
  Object* target = s.target.get();
  if (s.hasTarget && !target) return;
  switch (s.prop) {
    case Prop::None:
    // Nothing is read for these; a Float tween starts from whatever its slot already holds in
    // from.
    case Prop::Float:
      break;
    case Prop::FloatGet:
      try {
        s.from[0] = s.get();
      } catch (const std::exception& e) {
        Debug::LogError(std::string("A tween getter failed: ") + e.what());
        // The slot is only marked dead here. Callers hold depth_ above zero, which delays
        // recycling, and test Alive before going on.
        Kill(index, false);
      }
      break;
    case Prop::Position:
      Put(s.from, TransformOf(target).position());
      break;
    case Prop::PositionX:
      s.from[0] = TransformOf(target).position().x;
      break;
    case Prop::PositionY:
      s.from[0] = TransformOf(target).position().y;
      break;
    case Prop::LocalPosition:
      Put(s.from, TransformOf(target).localPosition);
      break;
    case Prop::LocalPositionY:
      s.from[0] = TransformOf(target).localPosition.y;
      break;
    case Prop::AnchorPos: {
      Vec2 a = TransformOf(target).anchoredPosition;
      s.from[0] = a.x;
      s.from[1] = a.y;
      break;
    }
    case Prop::Scale:
    case Prop::PunchScale:
      Put(s.from, TransformOf(target).localScale);
      break;
    case Prop::PunchPosition:
      Put(s.from, TransformOf(target).localPosition);
      break;
    case Prop::LocalEuler:
      Put(s.from, TransformOf(target).localEulerAngles);
      break;
    case Prop::ImageColor:
      Put(s.from, GraphicOf(target).color);
      break;
    case Prop::SpriteColor:
      Put(s.from, SpriteOf(target).color);
      break;
    case Prop::ImageAlpha:
    case Prop::TextAlpha:
      s.from[0] = GraphicOf(target).color.a;
      break;
    case Prop::SpriteAlpha:
      s.from[0] = SpriteOf(target).color.a;
      break;
    case Prop::ImageFill:
      s.from[0] = static_cast<Image*>(target)->fillAmount;
      break;
  }
}

void Runner::Apply(uint32_t index, float progress, Object* target) {
  Slot& s = SlotAt(index);
  // Needed even after Step's own check, because a getter run by Startup may have destroyed the
  // target.
  if (s.hasTarget && !target) return;
  // Punches take the raw progress instead, since PunchOffset eases each leg separately.
  const float e = Evaluate(s.ease, progress);
  auto at = [&](int i) { return s.from[i] + (s.to[i] - s.from[i]) * e; };
  auto at3 = [&] { return Vec3{at(0), at(1), at(2)}; };
  switch (s.prop) {
    case Prop::None:
      break;
    case Prop::Float:
    case Prop::FloatGet:
      try {
        // The setter may kill this tween, so callers check Alive after Apply returns.
        s.set(at(0));
      } catch (const std::exception& ex) {
        Debug::LogError(std::string("A tween setter failed: ") + ex.what());
        Kill(index, false);
      }
      break;
    case Prop::Position:
      TransformOf(target).setPosition(at3());
      break;
    case Prop::PositionX: {
      Transform& t = TransformOf(target);
      // Read afresh on each call, so y and z keep what other code or a PositionY tween wrote since
      // the last tick.
      Vec3 p = t.position();
      p.x = at(0);
      t.setPosition(p);
      break;
    }
    case Prop::PositionY: {
      Transform& t = TransformOf(target);
      Vec3 p = t.position();
      p.y = at(0);
      t.setPosition(p);
      break;
    }
    case Prop::LocalPosition:
      TransformOf(target).localPosition = at3();
      break;
    case Prop::LocalPositionY:
      TransformOf(target).localPosition.y = at(0);
      break;
    case Prop::AnchorPos:
      TransformOf(target).anchoredPosition = {at(0), at(1)};
      break;
    case Prop::Scale:
      TransformOf(target).localScale = at3();
      break;
    case Prop::LocalEuler:
      // Each angle is blended as a plain number: from 350 to 10 passes through 180, not through 0.
      TransformOf(target).localEulerAngles = at3();
      break;
    case Prop::ImageColor:
      GraphicOf(target).color = {at(0), at(1), at(2), at(3)};
      break;
    case Prop::SpriteColor:
      SpriteOf(target).color = {at(0), at(1), at(2), at(3)};
      break;
    case Prop::ImageAlpha:
    case Prop::TextAlpha:
      // Only alpha is written, leaving red, green and blue to other code.
      GraphicOf(target).color.a = at(0);
      break;
    case Prop::SpriteAlpha:
      SpriteOf(target).color.a = at(0);
      break;
    case Prop::ImageFill:
      static_cast<Image*>(target)->fillAmount = Clamp01(at(0));
      break;
    case Prop::PunchScale:
      // For punches, to holds an offset rather than a destination. It is added to the captured
      // start, not the current scale, so offsets do not pile up from tick to tick.
      TransformOf(target).localScale = Vec3Of(s.from) + PunchOffset(s, progress);
      break;
    case Prop::PunchPosition:
      TransformOf(target).localPosition = Vec3Of(s.from) + PunchOffset(s, progress);
      break;
  }
}

}  // namespace eng::tween
