/*
 * Rotates an (x, y) pair in place about the origin: 90 degrees takes (1, 0) to (0, 1).
 */
#include "engine/render_pose.h"

#include <cmath>

namespace eng::detail {

void TurnZ(float& x, float& y, float degrees) {
  constexpr float kDegToRad = 3.14159265358979f / 180.0f;
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  // The line for y still needs the old x.
  const float turnedX = x * c - y * s;
  y = x * s + y * c;
  x = turnedX;
}

}  // namespace eng::detail
