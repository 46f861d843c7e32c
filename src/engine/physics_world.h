#pragma once
// The trigger world behind BoxCollider2D: the enabled boxes, the layer matrix and the
// contacts of the last physics step. Engine internal.
//
// Broad phase: each layer's boxes are kept sorted by their left edge from frame to frame (boxes
// mostly keep their lane, so the sort has little to do), and a box is tested only against the
// boxes whose extent along x can reach it: an arrow meets the targets of its own lane, not
// every target. The pairs found are exactly those of testing every pair.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render_pose.h"
#include "platform/engine/math.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"

namespace eng::detail {

/// The box in world space, for the step's loop (inline) and BoxCollider2D::WorldBounds: PoseOf's
/// walk up the tree, for x and y only, with the same arithmetic in the same order.
inline Rect BoundsOf(const BoxCollider2D& box, const Transform& transform) {
  float px = transform.localPosition.x, py = transform.localPosition.y;
  float sx = transform.localScale.x, sy = transform.localScale.y;
  for (const Transform* at = transform.parent(); at; at = at->parent()) {
    float qx = px * at->localScale.x, qy = py * at->localScale.y;
    if (at->localEulerAngles.z != 0) TurnZ(qx, qy, at->localEulerAngles.z);
    px = qx + at->localPosition.x;
    py = qy + at->localPosition.y;
    sx = sx * at->localScale.x;
    sy = sy * at->localScale.y;
  }
  const float cx = px + box.offset.x * sx;
  const float cy = py + box.offset.y * sy;
  const float w = std::fabs(box.size.x * sx);
  const float h = std::fabs(box.size.y * sy);
  return {cx - w / 2, cy - h / 2, w, h};
}

class PhysicsWorld : public RuntimeService {
 public:
  static constexpr int kLayers = 32;

  PhysicsWorld();
  ~PhysicsWorld() override;
  /// The current runtime's world.
  static PhysicsWorld& Get();

  void Register(BoxCollider2D* box);
  /// Ends every contact of the box (exit callbacks on both sides) before returning.
  void Unregister(BoxCollider2D* box);

  void SetIgnore(int a, int b, bool ignore);
  bool Ignores(int a, int b) const;
  bool Touching(const BoxCollider2D* a, const BoxCollider2D* b) const;
  int contactCount() const { return static_cast<int>(contacts_.size()); }
  int boxCount() const { return static_cast<int>(bodies_.size()); }

  /// Finds this frame's overlaps and raises ends, then begins, each in (older box, newer box)
  /// registration order.
  void Step();

 private:
  struct Body {
    BoxCollider2D* box;
    uint32_t id;  // registration sequence: the fixed order of events
  };
  struct Proxy {
    Rect bounds;
    BoxCollider2D* box;
    GameObject* object;  // the box's, fetched beside it rather than through it
    uint32_t id;
    bool trigger;
    bool loose;  // left or right edge not finite: cannot be placed along x, tested with all
  };
  /// A layer's boxes, the placed ones first by left edge (then id), the loose ones after.
  struct Layer {
    std::vector<Proxy> proxies;
    size_t placed = 0;   // proxies[0, placed) are sorted by left edge
    float maxWidth = 0;  // widest placed box
  };
  struct Contact {
    uint32_t lo, hi;   // ids, lo < hi
    BoxCollider2D* a;  // box of `lo`
    BoxCollider2D* b;  // box of `hi`
    bool bEntered;     // false while `a` hears the begin: `b` has not been told yet
    bool operator<(const Contact& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
  };
  struct Change {
    bool begin;
    Contact contact;
  };

  /// Records the pair if the boxes overlap and one of them is a trigger. Inline: most pairs
  /// the sweep offers miss, and the test is cheaper than the call.
  void TestPair(const Proxy& p, const Proxy& q) {
    if (!p.trigger && !q.trigger) return;
    const Rect& a = p.bounds;
    const Rect& b = q.bounds;
    // Strict: boxes that only share an edge do not touch.
    if (a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height ||
        b.y >= a.y + a.height)
      return;
    Found(p, q);
  }
  void Found(const Proxy& p, const Proxy& q);
  void RefreshLayers();
  static void Place(Proxy& p);
  static void SortLayer(Layer& layer, bool anyLoose);
  void SweepWithin(const Layer& layer);
  void SweepBetween(const Layer& a, const Layer& b);
  bool IsRegistered(uint32_t id) const;
  int FindContact(uint32_t lo, uint32_t hi) const;
  void End(const Contact& c);
  static void Notify(BoxCollider2D* self, BoxCollider2D* other, bool begin);
  static int LayerOf(const BoxCollider2D& box);
  static int LayerOf(const GameObject& object);

  std::vector<Body> bodies_;  // sorted by id
  Layer layers_[kLayers];
  std::vector<Proxy> moved_;       // boxes whose object changed layer since the last step
  uint32_t used_ = 0;              // bit per layer whose list may hold boxes
  uint32_t ignore_[kLayers] = {};  // bit b of ignore_[a]: layers a and b never touch
  std::vector<Contact> contacts_;  // sorted
  std::vector<Contact> found_;
  std::vector<Change> changes_;
  uint32_t nextId_ = 1;
  int hook_ = 0;
};

}  // namespace eng::detail
