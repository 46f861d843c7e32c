#pragma once
// The music clock of a backend without an audio device: at the start of every frame each
// followed source moves on by the real time that passed, so Update reads this frame's
// position. Music ignores the time scale. When the sound output sets positions itself (a
// mixer following its device), the clock leaves them alone.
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
  void Tick(const FrameClock& clock);
  int hook_ = 0;
  double last_ = 0;
  std::vector<Handle<AudioSource>> sources_;
};

}  // namespace eng::headless
