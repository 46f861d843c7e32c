#pragma once
// The simulated music clock: at the start of every frame each playing source moves on by the
// real time that passed, so Update reads this frame's position. Music ignores the time scale.
// A backend that drives positions itself (the desktop mixer) takes over.
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/runtime.h"

namespace eng::headless {

class AudioClock : public RuntimeService {
 public:
  AudioClock();
  ~AudioClock() override;
  /// Starts following `source` (playing or paused); it is dropped once stopped or gone.
  void Track(AudioSource& source);

 private:
  void Tick();
  int hook_ = 0;
  double last_ = 0;
  std::vector<Handle<AudioSource>> sources_;
};

}  // namespace eng::headless
