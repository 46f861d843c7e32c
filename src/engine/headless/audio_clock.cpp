#include "engine/headless/audio_clock.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace eng::headless {

AudioClock::AudioClock() : last_(Time::unscaledTime()) {
  hook_ = Runtime::Current().AddPhaseHook(FramePhase::Input, [this] { Tick(); });
}

AudioClock::~AudioClock() {
  if (auto* rt = Runtime::TryCurrent()) rt->RemovePhaseHook(hook_);
}

void AudioClock::Track(AudioSource& source) {
  Handle<AudioSource> h(&source);
  if (std::find(sources_.begin(), sources_.end(), h) == sources_.end()) sources_.push_back(h);
}

void AudioClock::Tick() {
  // The difference of the double clock, not the float frame delta, so an hour of music does
  // not drift from the real time that passed.
  double now = Time::unscaledTime();
  double dt = now - last_;
  last_ = now;
  AudioBackend* backend = GetAudioBackend();
  bool driven = backend && backend->DrivesPositions();
  for (size_t i = 0; i < sources_.size(); ++i)
    if (AudioSource* s = sources_[i].get(); s && !driven) s->AdvanceBy(dt);
  std::erase_if(sources_, [](const Handle<AudioSource>& h) {
    AudioSource* s = h.get();
    return !s || (!s->isPlaying() && !s->isPaused());
  });
}

}  // namespace eng::headless
