#pragma once
// 2D box triggers. Contacts are found once per frame in the physics phase, in a fixed order
// (ends, then begins; pairs by the order the boxes were enabled, the older box's object told
// first); begin and end go to every component on both objects (OnTriggerEnter2D /
// OnTriggerExit2D), enabled or not. A pair reports only if at least one box is a trigger, its
// layers collide and the boxes overlap by more than an edge; boxes on one object never touch.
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
  /// In contact as of the last physics step (and not ended since).
  bool IsTouching(const BoxCollider2D& other) const;

  void OnEnable() override;
  void OnDisable() override;
};

/// The layer matrix of the current runtime; layers are 0 to 31 (GameObject::layer).
class Physics2D {
 public:
  /// Boxes on layers a and b never touch (a == b: boxes on that layer ignore each other).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace eng
