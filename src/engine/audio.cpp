/*
 * Keeps each source's play state and position, and tells the runtime's sound output about changes.
 * A source stores a position with the unscaled time at which it held; TimeAt extrapolates from
 * that pair at the current rate, and AdvanceBy and SetPositionFromDevice renew it through Arrive.
 * State is changed before an output hook is called, so the hook sees the new values. With no
 * output the hooks are skipped and the state changes all the same.
 */
#include "platform/engine/audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio_rate.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace eng {

namespace {
// Read by the mixer on the audio thread, hence atomic rather than a runtime service.
std::atomic<float> g_listenerVolume{1.0f};

/// Puts the listener volume back to 1 when its runtime ends, so each run starts at full volume.
struct ListenerReset : RuntimeService {
  ~ListenerReset() override { g_listenerVolume.store(1.0f); }
};

// The current runtime's sound output; null is silent.
AudioBackend* Output() { return Runtime::Current().audioOutput(); }

void FollowMusic(AudioSource& source) {
  if (Backend* backend = Runtime::Current().backend()) backend->FollowMusic(source);
}
}  // namespace

void SetAudioBackend(AudioBackend* backend) { Runtime::Current().SetAudioOutput(backend); }
AudioBackend* GetAudioBackend() { return Output(); }
// No output means a known delay of zero; an empty result can only come from the output itself.
std::optional<double> AudioOutputDelay() {
  AudioBackend* out = Output();
  return out ? out->OutputDelay() : std::optional<double>(0.0);
}

bool CanKeepPitch() { return detail::AudioRate::CanKeepPitch(); }

float AudioListener::volume() { return g_listenerVolume.load(std::memory_order_relaxed); }

void AudioListener::setVolume(float v) {
  // clamp would let NaN through, because comparisons with it are false.
  if (!std::isfinite(v)) return;
  Runtime::Current().Service<ListenerReset>();
  g_listenerVolume.store(std::clamp(v, 0.0f, 1.0f));
}

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source (" + gameObject().Path() + ")");
    return;
  }
  // A position set by setTime on a stopped source is cued and kept; any other Play starts from
  // zero, even on a paused source.
  if (!cued_) position_ = 0;
  positionAt_ = Runtime::Current().clock().unscaledTime;
  cued_ = false;
  playing_ = true;
  paused_ = false;
  ++playId_;
  FollowMusic(*this);
  if (AudioBackend* out = Output()) out->OnPlay(*this);
}

void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
  if (AudioBackend* out = Output()) out->OnPause(*this);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
  // Without a new anchor, TimeAt would count the pause as played time.
  positionAt_ = Runtime::Current().clock().unscaledTime;
  FollowMusic(*this);
  if (AudioBackend* out = Output()) out->OnUnPause(*this);
}

void AudioSource::Stop() {
  // Read before the flags are cleared. An idle source still loses its cue and position but calls
  // no hook, so OnDisable followed by OnDestroy stops the output once.
  bool wasOn = playing_ || paused_;
  playing_ = paused_ = cued_ = false;
  position_ = 0;
  if (AudioBackend* out = wasOn ? Output() : nullptr) out->OnStop(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
  if (!shot) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source (" + gameObject().Path() + ")");
    return;
  }
  if (AudioBackend* out = Output()) out->OnOneShot(*this, std::move(shot), volumeScale);
}

void AudioSource::setTime(float seconds) {
  double length = clip ? clip->length : 0;
  double to = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
  position_ = to;
  positionAt_ = Runtime::Current().clock().unscaledTime;
  cued_ = !playing_ && !paused_;
  if (AudioBackend* out = cued_ ? nullptr : Output()) out->OnSeek(*this);
}

void AudioSource::setRate(double rate, bool keepPitch) {
  if (!std::isfinite(rate)) return;
  rate = std::clamp(rate, 0.5, 2.0);
  keepPitch = keepPitch && CanKeepPitch();
  if (rate == rate_ && keepPitch == keepPitch_) return;
  // The position reached so far was reached at the old rate.
  const double now = Runtime::Current().clock().unscaledTime;
  // TimeAt needs the old rate_ and positionAt_, so this comes before both change. From 10 s at
  // rate 1, a switch to 2 after 4 s stores 14; one second later TimeAt gives 16.
  if (playing_) position_ = TimeAt(now);
  positionAt_ = now;
  rate_ = rate;
  keepPitch_ = keepPitch;
  if (AudioBackend* out = playing_ || paused_ ? Output() : nullptr) out->OnRate(*this);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::AdvanceBy(double seconds) {
  if (playing_) Arrive(position_ + seconds);
}

void AudioSource::SetPositionFromDevice(double seconds) {
  if (playing_) Arrive(seconds);
}

double AudioSource::TimeAt(double realTime) const {
  if (!playing_) return position_;
  const double at = position_ + (realTime - positionAt_) * rate_;
  const double length = clip ? clip->length : 0;
  // A looping source is held at the clip's end here; only Arrive wraps it.
  return std::clamp(at, 0.0, std::max(length, position_));
}

void AudioSource::Arrive(double position) {
  positionAt_ = Runtime::Current().clock().unscaledTime;
  double length = clip ? clip->length : 0;
  if (position < length) {
    position_ = position;
  } else if (loop && length > 0) {
    // Keeps the overshoot: 10.5 in a 10 s clip continues at 0.5.
    position_ = std::fmod(position, length);
  } else {
    // Played out: the backend has nothing left to do, so no hook.
    position_ = length;
    playing_ = false;
  }
}

}  // namespace eng
