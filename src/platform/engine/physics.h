#pragma once
// 2D box triggers. Contacts are found once per frame in the physics phase, in a fixed order;
// begin and end go to every component on both objects (OnTriggerEnter2D / OnTriggerExit2D).
// Disabling, deactivating or destroying a box that overlaps another ends the contact at that
// moment, before the call returns.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace eng {

class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};  // local units, scaled by the object's lossy scale
  Vec2 offset{};
  bool isTrigger = true;
  /// The box in world space (rotation ignored: boxes stay axis-aligned).
  Rect WorldBounds() const;
  bool IsTouching(const BoxCollider2D& other) const;

  void OnEnable() override;
  void OnDisable() override;
};

class Physics2D {
 public:
  /// Boxes on layers a and b never touch.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace eng
