#pragma once
#include <vector>

#include "platform/engine/math.h"

namespace eng {

enum class KeyCode { None, A, S, W, D, Escape, Space, Return, Up, Down, Left, Right, P };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin lower-left
  TouchPhase phase = TouchPhase::Began;
};

/// Input gathered at the start of the frame. "Down" and "Up" are true only in the frame the
/// change arrived.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
};

}  // namespace eng
