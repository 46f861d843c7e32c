#pragma once
// A transform's world position, lossy scale and z rotation in one walk up the tree, skipping
// the trigonometry for unrotated parents. Same results as Transform's own getters, for the
// per-frame loops (draw list, hit boxes) that need all three. Engine internal.
#include "platform/engine/object.h"

namespace eng::detail {

struct WorldPose {
  Vec3 position;
  Vec3 scale{1, 1, 1};
  float rotationZ = 0;  // degrees
};

/// Turns (x, y) by a z rotation in degrees. Out of line and cold: most parents are not turned,
/// and a call inside the walks below would make them keep every value on the stack.
[[gnu::noinline, gnu::cold]] void TurnZ(float& x, float& y, float degrees);

inline WorldPose PoseOf(const Transform& t) {
  WorldPose pose{t.localPosition, t.localScale, t.localEulerAngles.z};
  for (const Transform* at = t.parent(); at; at = at->parent()) {
    Vec3 q = pose.position.Scale(at->localScale);
    const float rz = at->localEulerAngles.z;
    if (rz != 0) TurnZ(q.x, q.y, rz);
    pose.position = q + at->localPosition;
    pose.scale = pose.scale.Scale(at->localScale);
    pose.rotationZ += rz;
  }
  return pose;
}

}  // namespace eng::detail
