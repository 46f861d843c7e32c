#pragma once
#include <cstdint>

namespace eng {

/// The clocks of one frame, set once by the step before anything runs. The engine's runners
/// (routines, tweens, timers, the headless music clock) take it from the step; game code reads
/// the same values through the Time facade.
struct FrameClock {
  int64_t frame = 0;
  double time = 0;          // game time: scaled, stops at a time scale of 0
  double unscaledTime = 0;  // real time
  float deltaTime = 0, unscaledDeltaTime = 0;
};

namespace detail {
/// The clock of the runtime in being (null without one), read inline by the facade.
extern const FrameClock* g_frameClock;
/// Throws as every facade does without a runtime.
[[noreturn]] void NoRuntime();
inline const FrameClock& CurrentClock() {
  if (!g_frameClock) NoRuntime();
  return *g_frameClock;
}
}  // namespace detail

/// The frame clocks. Game time is scaled (a time scale of 0 stops it); real time is not.
/// Hosts advance them; game code never asks the operating system for the time.
class Time {
 public:
  static float deltaTime() { return detail::CurrentClock().deltaTime; }
  static float unscaledDeltaTime() { return detail::CurrentClock().unscaledDeltaTime; }
  static double time() { return detail::CurrentClock().time; }
  static double unscaledTime() { return detail::CurrentClock().unscaledTime; }
  static double realtimeSinceStartup() { return detail::CurrentClock().unscaledTime; }
  static float timeScale();
  static void setTimeScale(float scale);
  static int64_t frameCount();
};

}  // namespace eng
