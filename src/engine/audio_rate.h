#pragma once
// Reads a clip's samples at a playback rate for the mixer: resampled (the pitch follows the
// rate, linear between samples) or, with keep-pitch, time-stretched by SoundTouch. Either way
// it says which clip frame the next output frame comes from, the stretcher's buffering and
// latency counted, so the music clock stays on what is heard. Not for game code.
#include <cstddef>
#include <memory>
#include <vector>

namespace eng::detail {

class AudioRate {
 public:
  /// Whether keep-pitch is built in (not on the web build).
  static bool CanKeepPitch();

  AudioRate();
  ~AudioRate();
  AudioRate(const AudioRate&) = delete;
  AudioRate& operator=(const AudioRate&) = delete;

  /// Clip and output sample rates, channels of the clip, the playback rate and keep-pitch
  /// (ignored where it is not built in). Starts afresh at `clipFrame`.
  void Start(int channels, int clipRate, int outRate, double rate, bool keepPitch,
             double clipFrame);
  /// The clip frame the next output frame plays (a fraction between two frames).
  double NextFrame() const;
  /// Clip frames per output frame.
  double Step() const { return step_; }
  bool Stretching() const { return stretcher_ != nullptr; }

  struct Clip {
    const float* samples = nullptr;  // interleaved, `channels` a frame
    size_t ready = 0;                // frames that can be read
    bool decoded = false;            // `ready` is the whole clip
    bool loop = false;
  };
  /// Adds `frames` output frames (stereo, times `gain`) to `out`. Returns the frames written;
  /// fewer when the clip ran out (`finished` set when it has ended for good, not merely
  /// decoding behind).
  int Mix(const Clip& clip, float* out, int frames, int outChannels, float gain, bool& finished);

 private:
  int Resample(const Clip& clip, float* out, int frames, int outChannels, float gain,
               bool& finished);
  int Stretch(const Clip& clip, float* out, int frames, int outChannels, float gain,
              bool& finished);

  int channels_ = 2;
  double step_ = 1;
  double frame_ = 0;  // resampling: the next output frame's clip position

  // Stretching: frames fed from the clip, output frames taken since the start. (Unread where
  // SoundTouch is left out, as on the web.)
  struct Stretcher;
  std::unique_ptr<Stretcher> stretcher_;
  [[maybe_unused]] double startFrame_ = 0;
  [[maybe_unused]] double fed_ = 0;
  [[maybe_unused]] double taken_ = 0;
  [[maybe_unused]] double latencyFrames_ = 0;  // clip frames the stretcher lags its input by
  [[maybe_unused]] bool flushed_ = false;
  std::vector<float> buffer_;
};

}  // namespace eng::detail
