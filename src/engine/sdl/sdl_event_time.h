#pragma once
// When an SDL input event happened, on the runtime's real-time clock: events are read at the
// start of a frame, and each one is dated back by how long ago SDL saw it.
#include <SDL.h>

#include <algorithm>

#include "platform/engine/time.h"

namespace eng::sdl {

/// Events older than this are taken as this old: a stalled frame must not date a press
/// back past anything the judge still holds.
constexpr double kMaxEventAge = 0.25;

/// `delivered` is how long the event waited before SDL saw it, where the platform says.
inline double EventMoment(Uint32 timestamp, double delivered = 0) {
  const Uint32 now = SDL_GetTicks();
  const double age =
      (now >= timestamp ? static_cast<double>(now - timestamp) / 1000.0 : 0.0) + delivered;
  return Time::unscaledTime() - std::min(age, kMaxEventAge);
}

}  // namespace eng::sdl
