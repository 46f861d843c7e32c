#pragma once
// Our own mixer on SDL's audio callback: every AudioSource that plays gets a voice; one-shots
// get voices of their own. The device's consumed-sample count gives the position the player
// hears, and MusicClock smooths it into the position the game reads.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio_rate.h"
#include "engine/clip_pcm.h"
#include "engine/sdl/music_clock.h"
#include "platform/engine/audio.h"

namespace eng::sdl {

class SdlAudio : public AudioBackend {
 public:
  SdlAudio();
  ~SdlAudio() override;
  bool ok() const { return device_ != 0; }

  void OnPlay(AudioSource& source) override;
  void OnPause(AudioSource& source) override;
  void OnUnPause(AudioSource& source) override;
  void OnStop(AudioSource& source) override;
  void OnSeek(AudioSource& source) override;
  void OnRate(AudioSource& source) override;
  void OnOneShot(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volume) override;
  bool DrivesPositions() const override { return device_ != 0; }
  bool DecodesClips() const override { return device_ != 0; }
  /// Estimated from the buffer the device was opened with (SDL reports no driver latency).
  std::optional<double> OutputDelay() const override;

  /// Main thread, once per frame before the game reads positions: syncs volumes and writes
  /// every playing source's smoothed position.
  void Sync(double frameSeconds);

  struct Stats {
    std::vector<double> clockErrors;  // seconds, smoothed clock minus device position
    int snaps = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  struct Voice {
    Handle<AudioSource> source;  // empty for one-shots
    std::shared_ptr<const AudioClip> clip;
    // Decoded in the background; the voice stays silent, and its clock still, until enough
    // of it is ready.
    std::shared_ptr<const detail::ClipPcm> pcm;
    bool waiting = true;
    bool errorLogged = false;
    int channels = 2;
    detail::AudioRate reader;  // clip frames at the source's rate, resampled or stretched
    float volume = 1;
    bool loop = false;
    bool paused = false;
    bool finished = false;
    double heardAt = 0;  // clip seconds heard at the last callback's filtered time
    bool heardValid = false;
    int syncs = 0;  // frames since the last start or seek
    MusicClock clock;
  };
  static void Callback(void* self, Uint8* stream, int len);
  void Mix(float* out, int frames);
  Voice* Find(AudioSource& source);
  void Start(AudioSource& source);
  /// Restarts the voice's reader at the source's position and rate.
  void Restart(Voice& v, const AudioSource& source);

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  std::vector<std::unique_ptr<Voice>> voices_;
  double latency_ = 0;  // seconds between mixing a sample and hearing it
  // A delay-locked loop over callback times: callbacks jitter by milliseconds, the samples
  // they consume do not, so the filtered times give a device clock without that jitter.
  bool dllStarted_ = false;
  double dllT0_ = 0, dllT1_ = 0, dllPeriod_ = 0, dllB_ = 0, dllC_ = 0;
  double lastPeriod_ = 0;  // audio seconds in the last callback
  Stats stats_;
};

}  // namespace eng::sdl
