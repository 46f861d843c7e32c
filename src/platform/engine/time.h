#pragma once
#include <cstdint>

namespace eng {

/// The frame clocks. Game time is scaled (a time scale of 0 stops it); real time is not.
/// Hosts advance them; game code never asks the operating system for the time.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static float timeScale();
  static void setTimeScale(float scale);
  static int64_t frameCount();
};

}  // namespace eng
