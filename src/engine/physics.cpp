/*
 * Passes collider and layer calls on to the current runtime's PhysicsWorld; a box is registered
 * there from OnEnable until OnDisable.
 */
#include "platform/engine/physics.h"

#include "engine/physics_world.h"

namespace eng {

Rect BoxCollider2D::WorldBounds() const { return detail::BoundsOf(*this, transform()); }

// Answers from the stored contacts, so moving a box changes nothing until the next physics step.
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
