#pragma once
// Audio sources. The music position (time()) is the clock of the play loop: it advances with
// real time while playing, is frozen while paused, and is exact across pause and resume.
// Headless it is simulated from the frame step; the desktop backend follows the device.
#include <memory>

#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace eng {

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  /// Fire-and-forget copy of a clip on this source's channel (sound effects).
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  /// Playback position in seconds.
  float time() const { return static_cast<float>(position_); }
  double timeExact() const { return position_; }
  void setTime(float seconds);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Backends drive the position.
  void AdvanceBy(double seconds);
  void SetPositionFromDevice(double seconds) { position_ = seconds; }
  uint64_t playId() const { return playId_; }

 private:
  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;
  uint64_t playId_ = 0;
};

class AudioListener {
 public:
  /// Global volume 0..1.
  static float volume();
  static void setVolume(float v);
};

/// Implemented by a backend that makes sound; the headless one only keeps clocks.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void OnPlay(AudioSource&) {}
  virtual void OnPause(AudioSource&) {}
  virtual void OnUnPause(AudioSource&) {}
  virtual void OnStop(AudioSource&) {}
  virtual void OnSeek(AudioSource&) {}
  virtual void OnOneShot(AudioSource&, const AudioClip&, float /*volume*/) {}
  /// True when the backend sets positions itself (the headless runner then leaves them).
  virtual bool DrivesPositions() const { return false; }
};
void SetAudioBackend(AudioBackend* backend);
AudioBackend* GetAudioBackend();

}  // namespace eng
