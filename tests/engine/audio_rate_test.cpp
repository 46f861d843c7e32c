// The mixer's reader at a rate: a click track played at 0.5x and 2.0x, resampled and
// time-stretched, is heard where the reader says it is, so the music clock (which follows the
// reader) stays on the heard beat.
#include "engine/audio_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tugbeat::test {
namespace {

using eng::detail::AudioRate;

constexpr int kRate = 44100;
constexpr double kBeat = 0.5;  // seconds between clicks

// Silence with a 50 ms burst of 1 kHz every half second, stereo, starting at 0.25 s.
std::vector<float> ClickTrack(double seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * kRate) * 2, 0.0f);
  for (double at = 0.25; at + 0.01 < seconds; at += kBeat) {
    const auto first = static_cast<size_t>(at * kRate);
    for (size_t i = 0; i < kRate / 20; ++i) {
      const float v = 0.8f * static_cast<float>(std::sin(2 * M_PI * 1000.0 * i / kRate));
      s[(first + i) * 2] = s[(first + i) * 2 + 1] = v;
    }
  }
  return s;
}

// Plays the track through the reader in device-sized blocks and, for each click heard, the
// clip position the reader gave for that output frame.
std::vector<double> PlayClicks(double rate, bool keepPitch, const std::vector<float>& track) {
  AudioRate reader;
  reader.Start(2, kRate, kRate, rate, keepPitch, 0);
  AudioRate::Clip clip{track.data(), track.size() / 2, true, false};
  std::vector<double> heard;
  std::vector<float> out(512 * 2);
  bool inClick = false;
  int quiet = 0;
  for (int block = 0; block < 100000; ++block) {
    const double first = reader.NextFrame();
    std::fill(out.begin(), out.end(), 0.0f);
    bool finished = false;
    const int got = reader.Mix(clip, out.data(), 512, 2, 1.0f, finished);
    for (int i = 0; i < got; ++i) {
      const bool loud = std::fabs(out[static_cast<size_t>(i) * 2]) > 0.2f;
      if (loud && !inClick) heard.push_back((first + i * reader.Step()) / kRate);
      quiet = loud ? 0 : quiet + 1;
      inClick = loud || (inClick && quiet < kRate / 10);
    }
    if (finished || got == 0) break;
  }
  return heard;
}

// Each beat's error in real milliseconds: the clock (the reader's frame) at the moment the
// beat's first loud frame is played, against the beat's time in the clip, over the rate.
std::vector<double> BeatErrorsMs(double rate, bool keepPitch, const std::vector<float>& track) {
  const std::vector<double> heard = PlayClicks(rate, keepPitch, track);
  std::vector<double> errors;
  for (size_t k = 0; k < heard.size(); ++k)
    errors.push_back((heard[k] - (0.25 + kBeat * static_cast<double>(k))) * 1e3 / rate);
  return errors;
}

TEST(AudioRateTest, BeatsAreHeardWhereTheClockSaysAtHalfAndDoubleSpeed) {
  const std::vector<float> track = ClickTrack(30);
  for (bool keepPitch : {false, true}) {
    if (keepPitch && !AudioRate::CanKeepPitch()) continue;
    for (double rate : {0.5, 2.0}) {
      const std::string what = std::to_string(rate) + (keepPitch ? " keeping pitch" : "");
      const std::vector<double> errors = BeatErrorsMs(rate, keepPitch, track);
      ASSERT_EQ(errors.size(), 60u) << what << ": every beat heard once";
      double sum = 0, worst = 0;
      for (double e : errors) sum += e, worst = std::max(worst, std::fabs(e));
      EXPECT_LT(std::fabs(sum / 60), 2.0) << what << ": on the beat on average";
      // Resampling is exact; the stretcher moves single attacks by a few milliseconds.
      EXPECT_LT(worst, keepPitch ? 12.0 : 0.1) << what;
    }
  }
}

}  // namespace
}  // namespace tugbeat::test
