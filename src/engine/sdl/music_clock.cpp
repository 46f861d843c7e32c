#include "engine/sdl/music_clock.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

void MusicClock::Reset(double position) {
  position_ = position;
  lastError_ = 0;
}

double MusicClock::Advance(double dt, double devicePosition, double loopLength) {
  const bool looping = loopLength > 0;
  double predicted = position_ + dt;
  double error = devicePosition - predicted;
  // On a loop the device wraps at the end: measured the short way round, that is no error.
  if (looping) error -= loopLength * std::round(error / loopLength);
  lastError_ = error;
  double next;
  if (std::fabs(error) > kSnapThreshold) {
    ++snaps_;
    // Even a snap never goes backwards while playing: hold still until the device catches up.
    next = std::max(predicted + error, position_);
  } else {
    next = std::max(predicted + error * (1.0 - std::exp2(-dt / kHalfLife)), position_);
  }
  if (looping && next >= loopLength) next = std::fmod(next, loopLength);
  position_ = next;
  return position_;
}

}  // namespace eng::sdl
