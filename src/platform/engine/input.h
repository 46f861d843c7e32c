#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace eng {

/// Keyboard keys, then game-controller buttons (any connected controller; the face buttons
/// by position: West, South, North, East). Values only grow, so stored bindings stay valid.
enum class KeyCode {
  None,
  A,
  S,
  W,
  D,
  Escape,
  Space,
  Return,
  Up,
  Down,
  Left,
  Right,
  P,
  B,
  C,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  Q,
  R,
  T,
  U,
  V,
  X,
  Y,
  Z,
  PadLeft,
  PadDown,
  PadUp,
  PadRight,
  PadWest,
  PadSouth,
  PadNorth,
  PadEast,
  BackQuote,
  Count
};

/// The key's name as the driver and the preferences spell it ("A", "Left", "PadSouth").
std::string_view KeyName(KeyCode key);
/// The key with that name; empty for none.
std::optional<KeyCode> KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin lower-left
  TouchPhase phase = TouchPhase::Began;
};

/// A key going down or up, and when that happened: the real-time clock (Time::unscaledTime)
/// of the moment the device saw it, which may fall inside the frame before the one that
/// handles it.
struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = false;
  double time = 0;
};

/// Input gathered at the start of the frame. "Down" and "Up" are true only in the frame the
/// change arrived.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// This frame's key changes in the order they happened, each with its moment.
  static const std::vector<KeyEvent>& keyEvents();
  /// The moment of the pointer event being handled now (inside a pointer handler); the
  /// frame's time otherwise.
  static double eventTime();
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  /// Mouse-wheel notches turned this frame (away from the player positive), and where the
  /// pointer was.
  static float scrollDelta();
  static Vec2 scrollPosition();
};

}  // namespace eng
