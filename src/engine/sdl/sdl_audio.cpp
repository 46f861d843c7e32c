#include "engine/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/log.h"

namespace eng::sdl {

namespace {
struct Lock {
  explicit Lock(SDL_AudioDeviceID d) : device(d) {
    if (device) SDL_LockAudioDevice(device);
  }
  ~Lock() {
    if (device) SDL_UnlockAudioDevice(device);
  }
  SDL_AudioDeviceID device;
};
constexpr double kDecodeLead = 2.0;  // seconds decoded ahead before a voice starts
double Seconds(uint64_t ticks) {
  return static_cast<double>(ticks) / SDL_GetPerformanceFrequency();
}
}  // namespace

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("No audio: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
  if (!device_) {
    Debug::LogWarning(std::string("No audio device: ") + SDL_GetError());
    return;
  }
  latency_ = static_cast<double>(spec_.samples) / spec_.freq;
  SDL_PauseAudioDevice(device_, 0);
}

std::optional<double> SdlAudio::OutputDelay() const {
  if (!device_ || spec_.freq <= 0) return std::nullopt;
  // The position already sits one buffer behind the mixer. SDL keeps a second buffer in
  // flight at the driver, which is the delay still ahead of it; the file and dummy drivers
  // play to nobody.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0)) return 0.0;
  return static_cast<double>(spec_.samples) / spec_.freq;
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, Uint8* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(self);
  int frames = len / static_cast<int>(sizeof(float) * audio->spec_.channels);
  audio->Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudio::Mix(float* out, int frames) {
  int outChannels = spec_.channels;
  std::memset(out, 0, sizeof(float) * frames * outChannels);
  float master = AudioListener::volume();
  double now = Seconds(SDL_GetPerformanceCounter());
  double period = static_cast<double>(frames) / spec_.freq;
  lastPeriod_ = period;
  if (!dllStarted_ || std::fabs(now - dllT1_) > 10 * period) {
    double omega = 2 * 3.14159265358979 * 0.5 * period;  // 0.5 Hz loop bandwidth
    dllB_ = std::sqrt(2.0) * omega;
    dllC_ = omega * omega;
    dllPeriod_ = period;
    dllT0_ = now;
    dllT1_ = now + period;
    dllStarted_ = true;
  } else {
    double e = now - dllT1_;
    dllT0_ = dllT1_;
    dllT1_ += dllB_ * e + dllPeriod_;
    dllPeriod_ += dllC_ * e;
  }
  for (auto& vp : voices_) {
    Voice& v = *vp;
    if (v.finished || !v.pcm) continue;
    int rate = v.clip->frequency;
    size_t ready = v.pcm->readyFrames.load(std::memory_order_acquire);
    bool decoded = v.pcm->done.load(std::memory_order_acquire);
    if (v.waiting) {
      // Start once the decoder is a couple of seconds ahead (it runs hundreds of times faster
      // than playback); until then nothing is heard and the position stays put.
      // Two seconds of playback: more of the clip at a faster rate.
      size_t need = static_cast<size_t>(std::max(0.0, v.reader.NextFrame())) +
                    static_cast<size_t>(kDecodeLead * v.reader.Step() * spec_.freq);
      if (!decoded && ready < need) continue;
      v.waiting = false;
    }
    // What the player hears at the filtered callback time was mixed one buffer ago.
    const double step = v.reader.Step();
    v.heardAt = std::max(0.0, (v.reader.NextFrame() - latency_ * step * spec_.freq) / rate);
    if (v.loop && v.clip->length > 0) v.heardAt = std::fmod(v.heardAt, v.clip->length);
    v.heardValid = true;
    if (v.paused) continue;
    detail::AudioRate::Clip clip{v.pcm->samples.data(), ready, decoded, v.loop};
    bool finished = false;
    v.reader.Mix(clip, out, frames, outChannels, v.volume * master, finished);
    if (finished) v.finished = true;
  }
  for (int i = 0; i < frames * outChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

SdlAudio::Voice* SdlAudio::Find(AudioSource& source) {
  for (auto& v : voices_)
    if (v->source == &source) return v.get();
  return nullptr;
}

void SdlAudio::Start(AudioSource& source) {
  if (!device_ || !source.clip) return;
  auto pcm = source.clip->DecodedPcm();
  Lock lock(device_);
  Voice* v = Find(source);
  if (!v) {
    voices_.push_back(std::make_unique<Voice>());
    v = voices_.back().get();
    v->source = &source;
  }
  v->clip = source.clip;
  v->pcm = std::move(pcm);
  v->waiting = true;
  v->channels = std::max(1, source.clip->channels);
  v->volume = source.mute ? 0 : source.volume;
  v->loop = source.loop;
  v->paused = source.isPaused();  // a seek while paused stays silent
  v->finished = false;
  Restart(*v, source);
}

void SdlAudio::Restart(Voice& v, const AudioSource& source) {
  const int frequency = v.clip->frequency;
  v.reader.Start(v.channels, frequency, spec_.freq, source.rate(), source.keepPitch(),
                 source.timeExact() * frequency);
  v.heardAt = source.timeExact();
  v.heardValid = false;
  v.syncs = 0;
  v.clock.Reset(source.timeExact());
}

void SdlAudio::OnPlay(AudioSource& source) { Start(source); }
void SdlAudio::OnSeek(AudioSource& source) { Start(source); }

void SdlAudio::OnPause(AudioSource& source) {
  Lock lock(device_);
  if (Voice* v = Find(source)) v->paused = true;
}

void SdlAudio::OnUnPause(AudioSource& source) {
  Lock lock(device_);
  if (Voice* v = Find(source)) {
    v->paused = false;
    Restart(*v, source);
  }
}

void SdlAudio::OnRate(AudioSource& source) {
  Lock lock(device_);
  if (Voice* v = Find(source)) Restart(*v, source);
}

void SdlAudio::OnStop(AudioSource& source) {
  Lock lock(device_);
  std::erase_if(voices_, [&](auto& v) { return v->source == &source; });
}

void SdlAudio::OnOneShot(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volume) {
  if (!device_ || !clip) return;
  auto pcm = clip->DecodedPcm();
  Lock lock(device_);
  auto v = std::make_unique<Voice>();
  v->channels = std::max(1, clip->channels);
  v->reader.Start(v->channels, clip->frequency, spec_.freq, 1.0, false, 0);
  v->volume = volume * source.volume;
  v->pcm = std::move(pcm);
  v->clip = std::move(clip);
  voices_.push_back(std::move(v));
}

void SdlAudio::Sync(double frameSeconds) {
  if (!device_) return;
  Lock lock(device_);
  double now = Seconds(SDL_GetPerformanceCounter());
  double span = dllT1_ - dllT0_;
  double fraction = span > 0 ? std::clamp((now - dllT0_) / span, 0.0, 2.0) : 0.0;
  // One callback's worth of audio plays per filtered callback span: that ratio is the device's
  // rate against the wall clock (drivers that sleep drift by a few percent).
  double periodSeconds = span > 0 ? lastPeriod_ : 0.0;
  double rate = span > 0 ? std::clamp(lastPeriod_ / span, 0.5, 1.5) : 1.0;
  for (auto& vp : voices_) {
    Voice& v = *vp;
    AudioSource* src = v.source.get();
    if (!v.source) continue;  // one-shot
    if (!src) {
      v.finished = true;
      continue;
    }
    if (!v.errorLogged && v.pcm && v.pcm->done.load(std::memory_order_acquire) &&
        !v.pcm->error.empty()) {
      v.errorLogged = true;
      Debug::LogError("Cannot decode audio clip " + v.clip->name + ": " + v.pcm->error);
    }
    v.volume = src->mute ? 0 : src->volume;
    v.loop = src->loop;
    if (v.paused || !src->isPlaying()) continue;
    if (v.finished) {  // the mixer played it out: the source ends too
      double end = std::max(v.clip->length, src->clip ? src->clip->length : 0.0);
      src->SetPositionFromDevice(end + 1.0);
      continue;
    }
    if (!v.heardValid) {  // the device has not taken a sample yet: nothing has been heard
      src->SetPositionFromDevice(v.clock.position());
      continue;
    }
    // Clip seconds advance at the device rate: one period of them per filtered callback span.
    double device =
        v.heardAt + fraction * periodSeconds * (v.reader.Step() * spec_.freq / v.clip->frequency);
    double length = v.clip->length;
    if (!v.loop && device > length) device = length;
    // The first sample heard starts the clock where the device is; after that it follows.
    if (v.syncs == 0) v.clock.Reset(device);
    double smoothed = v.syncs == 0 ? device
                                   : v.clock.Advance(frameSeconds * rate * src->rate(), device,
                                                     v.loop ? length : 0);
    if (v.loop && length > 0 && smoothed >= length) {
      v.clock.Reset(std::fmod(smoothed, length));
      smoothed = v.clock.position();
    }
    // The first moments after a start or seek are the clock settling on the device; the
    // figures describe steady playback.
    if (++v.syncs > 12) {
      double error = smoothed - device;
      // Across a loop's end the two sit on either side of the wrap: the short way round.
      if (v.loop && length > 0) error -= length * std::round(error / length);
      stats_.clockErrors.push_back(error);
    }
    stats_.snaps = 0;
    src->SetPositionFromDevice(smoothed);
  }
  for (auto& vp : voices_) stats_.snaps += vp->clock.snaps();
  std::erase_if(voices_, [](auto& v) {
    AudioSource* s = v->source.get();
    return v->finished && (!v->source || !s || !s->isPlaying());
  });
}

}  // namespace eng::sdl
