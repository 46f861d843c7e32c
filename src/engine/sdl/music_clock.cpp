#include "engine/sdl/music_clock.h"

#include <cmath>

namespace eng::sdl {

void MusicClock::Reset(double position) {
  position_ = position;
  lastError_ = 0;
}

double MusicClock::Advance(double dt, double devicePosition) {
  double predicted = position_ + dt;
  double error = devicePosition - predicted;
  lastError_ = error;
  if (std::fabs(error) > kSnapThreshold) {
    ++snaps_;
    // Even a snap never goes backwards while playing: hold still until the device catches up.
    position_ = devicePosition > position_ ? devicePosition : position_;
    return position_;
  }
  double correction = error * (1.0 - std::exp2(-dt / kHalfLife));
  double next = predicted + correction;
  if (next < position_) next = position_;
  position_ = next;
  return position_;
}

}  // namespace eng::sdl
