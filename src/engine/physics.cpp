/*
 * Works out collider bounds and forwards registration, touch queries and layer rules to the
 * current runtime's PhysicsWorld; OnEnable registers a box there and OnDisable removes it.
 */
#include "platform/engine/physics.h"

#include <cmath>

#include "engine/physics_world.h"
#include "engine/render_pose.h"

namespace eng {

Rect BoxCollider2D::WorldBounds() const {
  detail::WorldPose pose = detail::PoseOf(transform());
  const Vec3& p = pose.position;
  const Vec3& s = pose.scale;
  float cx = p.x + offset.x * s.x;
  float cy = p.y + offset.y * s.y;
  // A mirrored box has negative scale: size 2 at scale -1 still gives width 2, while the offset
  // above keeps its sign and flips sides.
  float w = std::fabs(size.x * s.x);
  float h = std::fabs(size.y * s.y);
  return {cx - w / 2, cy - h / 2, w, h};
}

bool BoxCollider2D::IsTouching(const BoxCollider2D& other) const {
  return detail::PhysicsWorld::Get().Touching(this, &other);
}

void BoxCollider2D::OnEnable() { detail::PhysicsWorld::Get().Register(this); }

void BoxCollider2D::OnDisable() { detail::PhysicsWorld::Get().Unregister(this); }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  detail::PhysicsWorld::Get().SetIgnore(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  return detail::PhysicsWorld::Get().Ignores(a, b);
}

}  // namespace eng
