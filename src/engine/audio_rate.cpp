#include "engine/audio_rate.h"

#include <algorithm>
#include <cmath>

#if TUGBEAT_KEEP_PITCH
#include <SoundTouch.h>
#endif

namespace eng::detail {

namespace {
#if TUGBEAT_KEEP_PITCH
constexpr int kFeedFrames = 1024;  // clip frames handed to the stretcher at a time
constexpr int kSequenceMs = 30, kSeekWindowMs = 10, kOverlapMs = 5;

// Beyond what sits in its buffers, the stretcher's output lags or leads the frames counted by
// this much on average (clip milliseconds; negative: a beat is heard later than counted), at
// rates 0.5, 0.6, ... 2.0 with the settings above. Measured with the click track of
// tests/engine/audio_rate_test.cpp; linear in between.
constexpr double kStretchLagMs[] = {-15.33, -12.47, -10.05, -8.07, -6.00, -4.18, -2.49, -1.20,
                                    0.07,   1.46,   2.83,   4.26,  5.65,  6.98,  8.44,  9.86};

[[maybe_unused]] double StretchLagMs(double rate) {  // (unused without SoundTouch)
  const double at = std::clamp((rate - 0.5) / 0.1, 0.0, 15.0);
  const auto i = std::min(static_cast<size_t>(at), size_t{14});
  return kStretchLagMs[i] +
         (kStretchLagMs[i + 1] - kStretchLagMs[i]) * (at - static_cast<double>(i));
}
#endif
}  // namespace

#if TUGBEAT_KEEP_PITCH
struct AudioRate::Stretcher {
  soundtouch::SoundTouch touch;
};
bool AudioRate::CanKeepPitch() { return true; }
#else
struct AudioRate::Stretcher {};
bool AudioRate::CanKeepPitch() { return false; }
#endif

AudioRate::AudioRate() = default;
AudioRate::~AudioRate() = default;

void AudioRate::Start(int channels, int clipRate, int outRate, double rate, bool keepPitch,
                      double clipFrame) {
  channels_ = std::max(1, channels);
  rate = std::clamp(rate, 0.25, 4.0);
  step_ = static_cast<double>(clipRate) / outRate * rate;
  frame_ = clipFrame;
  stretcher_.reset();
#if TUGBEAT_KEEP_PITCH
  // At 1.0x there is nothing to stretch: the plain reader has no latency at all.
  if (keepPitch && rate != 1.0 && channels_ <= 2) {
    stretcher_ = std::make_unique<Stretcher>();
    soundtouch::SoundTouch& t = stretcher_->touch;
    t.setChannels(static_cast<unsigned>(channels_));
    t.setSampleRate(static_cast<unsigned>(clipRate));
    t.setTempo(rate);
    // Short sequences: a beat's attack lands within a few milliseconds of where it was, at
    // some cost in smoothness (the longer defaults smear it by tens of milliseconds).
    t.setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
    t.setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
    t.setSetting(SETTING_OVERLAP_MS, kOverlapMs);
    // The output's own sample rate: a clip at another rate than the device's is converted.
    t.setRate(static_cast<double>(clipRate) / outRate);
    startFrame_ = clipFrame;
    fed_ = taken_ = 0;
    flushed_ = false;
    latencyFrames_ = StretchLagMs(rate) / 1000.0 * clipRate;
    buffer_.assign(static_cast<size_t>(kFeedFrames) * 2 * 2, 0.0f);
  }
#else
  (void)keepPitch;
#endif
}

double AudioRate::NextFrame() const {
  if (!stretcher_) return frame_;
#if TUGBEAT_KEEP_PITCH
  // Counted from what the stretcher has taken in: frames fed, less those still waiting in it
  // and those it has made but not yet given out; the frames out of it run `step_` apart.
  const soundtouch::SoundTouch& t = stretcher_->touch;
  const double waiting = static_cast<double>(t.numUnprocessedSamples());
  const double made = static_cast<double>(t.numSamples()) * step_;
  return startFrame_ + fed_ - waiting - made - latencyFrames_;
#else
  return frame_;
#endif
}

int AudioRate::Mix(const Clip& clip, float* out, int frames, int outChannels, float gain,
                   bool& finished) {
  finished = false;
  return stretcher_ ? Stretch(clip, out, frames, outChannels, gain, finished)
                    : Resample(clip, out, frames, outChannels, gain, finished);
}

int AudioRate::Resample(const Clip& clip, float* out, int frames, int outChannels, float gain,
                        bool& finished) {
  const float* s = clip.samples;
  const size_t n = clip.ready;
  for (int i = 0; i < frames; ++i) {
    size_t f = static_cast<size_t>(frame_);
    if (f >= n) {
      if (!clip.decoded) return i;  // the decoder fell behind: silence rather than old samples
      if (clip.loop && n > 0) {
        frame_ = std::fmod(frame_, static_cast<double>(n));
        f = static_cast<size_t>(frame_);
      } else {
        finished = true;
        return i;
      }
    }
    // Between this frame and the next (the next of the last is the first again when looping).
    if (f + 1 >= n && !clip.decoded) return i;
    const size_t g = f + 1 < n ? f + 1 : (clip.loop ? 0 : f);
    const float w = static_cast<float>(frame_ - static_cast<double>(f));
    const ptrdiff_t a = static_cast<ptrdiff_t>(f) * channels_,
                    b = static_cast<ptrdiff_t>(g) * channels_;
    const float l = s[a] + (s[b] - s[a]) * w;
    const float r = channels_ > 1 ? s[a + 1] + (s[b + 1] - s[a + 1]) * w : l;
    const ptrdiff_t to = static_cast<ptrdiff_t>(i) * outChannels;
    out[to] += l * gain;
    if (outChannels > 1) out[to + 1] += r * gain;
    frame_ += step_;
  }
  return frames;
}

int AudioRate::Stretch(const Clip& clip, float* out, int frames, int outChannels, float gain,
                       bool& finished) {
#if TUGBEAT_KEEP_PITCH
  soundtouch::SoundTouch& t = stretcher_->touch;
  int written = 0;
  while (written < frames) {
    const int want = std::min(frames - written, kFeedFrames);
    if (static_cast<int>(t.numSamples()) < want && !flushed_) {
      // Feed the next clip frames, wrapping for a loop.
      size_t at = static_cast<size_t>(startFrame_ + fed_);
      if (clip.loop && clip.decoded && clip.ready > 0) at %= clip.ready;
      if (at >= clip.ready) {
        if (!clip.decoded) return written;
        t.flush();  // the last frames out of the stretcher, then the end
        flushed_ = true;
        continue;
      }
      const size_t count = std::min<size_t>(kFeedFrames, clip.ready - at);
      t.putSamples(clip.samples + at * static_cast<size_t>(channels_),
                   static_cast<unsigned>(count));
      fed_ += static_cast<double>(count);
      continue;
    }
    const auto got =
        static_cast<int>(t.receiveSamples(buffer_.data(), static_cast<unsigned>(want)));
    if (got == 0) {
      finished = flushed_;
      return written;
    }
    for (int i = 0; i < got; ++i) {
      const size_t at = static_cast<size_t>(i) * static_cast<size_t>(channels_);
      const float l = buffer_[at];
      const float r = channels_ > 1 ? buffer_[at + 1] : l;
      const ptrdiff_t to = static_cast<ptrdiff_t>(written + i) * outChannels;
      out[to] += l * gain;
      if (outChannels > 1) out[to + 1] += r * gain;
    }
    written += got;
    taken_ += got;
  }
  return written;
#else
  (void)clip, (void)out, (void)outChannels, (void)gain, (void)finished;
  return frames;
#endif
}

}  // namespace eng::detail
