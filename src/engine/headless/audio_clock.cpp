#include "engine/headless/audio_clock.h"

#include <algorithm>

namespace eng::headless {

// Made on the first source it follows; its hook then joins the input phase after the ones
// already there, so a press handled there reads the position of the frame before.
AudioClock::AudioClock() : last_(Runtime::Current().clock().unscaledTime) {
  hook_ = Runtime::Current().AddPhaseHook(FramePhase::Input,
                                          [this](const FrameClock& clock) { Tick(clock); });
}

AudioClock::~AudioClock() {
  if (auto* rt = Runtime::TryCurrent()) rt->RemovePhaseHook(hook_);
}

void AudioClock::Track(AudioSource& source) {
  Handle<AudioSource> h(&source);
  if (std::find(sources_.begin(), sources_.end(), h) == sources_.end()) sources_.push_back(h);
}

void AudioClock::Tick(const FrameClock& clock) {
  // The difference of the double clock, not the float frame delta, so an hour of music does
  // not drift from the real time that passed.
  double now = clock.unscaledTime;
  double dt = now - last_;
  last_ = now;
  AudioBackend* backend = Runtime::Current().audioOutput();
  bool driven = backend && backend->DrivesPositions();
  for (size_t i = 0; i < sources_.size(); ++i)
    if (AudioSource* s = sources_[i].get(); s && !driven) s->AdvanceBy(dt * s->rate());
  std::erase_if(sources_, [](const Handle<AudioSource>& h) {
    AudioSource* s = h.get();
    return !s || (!s->isPlaying() && !s->isPaused());
  });
}

}  // namespace eng::headless
