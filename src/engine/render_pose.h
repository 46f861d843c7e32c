#pragma once
// A transform's world position, lossy scale and z rotation in one walk up the tree, skipping
// the trigonometry for unrotated parents. Same results as Transform's own getters, for the
// per-frame loops (draw list, hit boxes) that need all three. Engine internal.
#include <cmath>

#include "platform/engine/object.h"

namespace eng::detail {

struct WorldPose {
  Vec3 position;
  Vec3 scale{1, 1, 1};
  float rotationZ = 0;  // degrees
};

inline WorldPose PoseOf(const Transform& t) {
  constexpr float kDegToRad = 3.14159265358979f / 180.0f;
  WorldPose pose{t.localPosition, t.localScale, t.localEulerAngles.z};
  for (const Transform* at = t.parent(); at; at = at->parent()) {
    Vec3 q = pose.position.Scale(at->localScale);
    float rz = at->localEulerAngles.z;
    if (rz != 0) {
      float c = std::cos(rz * kDegToRad), s = std::sin(rz * kDegToRad);
      q = Vec3{q.x * c - q.y * s, q.x * s + q.y * c, q.z};
    }
    pose.position = q + at->localPosition;
    pose.scale = pose.scale.Scale(at->localScale);
    pose.rotationZ += rz;
  }
  return pose;
}

}  // namespace eng::detail
