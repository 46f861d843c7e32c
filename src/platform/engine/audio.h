#pragma once
// Audio sources. The music position (time()) is the clock of the play loop: it advances with
// real time while playing, is frozen while paused, and is exact across pause and resume.
// Headless it is simulated from the frame step; the desktop backend follows the device.
#include <memory>
#include <optional>

#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace eng {

/// States: stopped, playing, paused (isPlaying() is false while paused). Play starts from
/// the beginning, or from a position cued with setTime while stopped; UnPause continues from
/// the paused position. A non-looping source that reaches the clip's end stops there
/// (time() == length) without a hook call, the backend having played it out; a looping one
/// wraps. A source can only play while active and enabled; disabling or destroying it stops
/// it. Sources without a clip do not play.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  bool loop = false;
  /// Plays whenever the source becomes enabled (a scene load, SetActive(true)).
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
  /// The position at `realTime` (the runtime's real-time clock, Time::unscaledTime): a
  /// playing source runs on from where its backend last set it, so an input event stamped
  /// inside a frame gets the music position of its own moment. Kept within the clip; a
  /// paused or stopped source answers its position.
  double TimeAt(double realTime) const;
  /// Moves the position (kept within the clip); while stopped it cues the next Play.
  void setTime(float seconds);
  /// Playback rate (0.5 to 2.0): music seconds per second of real time. The pitch follows it,
  /// unless `keepPitch` and the build can stretch time (CanKeepPitch()). Takes effect at once,
  /// from the position reached.
  void setRate(double rate, bool keepPitch = false);
  double rate() const { return rate_; }
  bool keepPitch() const { return keepPitch_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Backends drive the position. Both stop a non-looping source that reaches the clip's end.
  void AdvanceBy(double seconds);
  void SetPositionFromDevice(double seconds);
  /// Grows by one on every Play, so a backend can tell a restart from a resume.
  uint64_t playId() const { return playId_; }

 private:
  void Arrive(double position);

  bool playing_ = false;
  bool paused_ = false;
  bool cued_ = false;
  double position_ = 0;
  double positionAt_ = 0;  // the real time position_ was set for
  double rate_ = 1;
  bool keepPitch_ = false;
  uint64_t playId_ = 0;
};

class AudioListener {
 public:
  /// Global volume 0..1 (safe to read from an audio thread). Back to 1 for each new Runtime.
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
  /// The source's rate or keep-pitch changed while playing or paused.
  virtual void OnRate(AudioSource&) {}
  // NOLINTNEXTLINE(performance-unnecessary-value-param): a sink; the backend keeps the clip
  virtual void OnOneShot(AudioSource&, std::shared_ptr<const AudioClip>, float /*volume*/) {}
  /// True when the backend sets positions itself (the headless runner then leaves them).
  virtual bool DrivesPositions() const { return false; }
  /// True when the backend plays samples, so clips are worth decoding ahead (LoadAudioData).
  virtual bool DecodesClips() const { return false; }
  /// Seconds from the music position a source reports to the player hearing that sample,
  /// when the backend can tell.
  virtual std::optional<double> OutputDelay() const { return std::nullopt; }
};
/// The current runtime's sound output: SetAudioBackend puts one in place of the backend's own
/// (null goes back to it); without any, sources are silent and the headless clock keeps time.
void SetAudioBackend(AudioBackend* backend);
AudioBackend* GetAudioBackend();
/// Whether playing at a rate can keep the pitch (time-stretching is built in; not on the web).
bool CanKeepPitch();
/// The sound output's delay; 0 without one (headless: nothing is heard
/// late), empty when the backend cannot tell.
std::optional<double> AudioOutputDelay();

}  // namespace eng
