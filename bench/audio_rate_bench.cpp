// The mixer's reader at a rate, per second of audio heard: resampling (the pitch follows) and
// time-stretching (keep pitch). Goal: the stretch well under the mixer's budget, a few
// milliseconds of one core per second of audio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio_rate.h"

namespace {

using eng::detail::AudioRate;

constexpr int kRate = 44100, kBlock = 512;

// One second of output per iteration, in device blocks, from a looping ten-second clip.
void BM_AudioRate(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0)) / 100.0;
  const bool keepPitch = state.range(1) != 0;
  if (keepPitch && !AudioRate::CanKeepPitch()) {
    state.SkipWithError("keep-pitch is not built in");
    return;
  }
  std::vector<float> clip(static_cast<size_t>(kRate) * 10 * 2);
  for (size_t i = 0; i < clip.size() / 2; ++i)
    clip[i * 2] = clip[i * 2 + 1] =
        0.3f * static_cast<float>(std::sin(i * 0.05) + std::sin(i * 0.0131));
  AudioRate reader;
  reader.Start(2, kRate, kRate, rate, keepPitch, 0);
  const AudioRate::Clip source{clip.data(), clip.size() / 2, true, true};
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) {
      bool finished = false;
      reader.Mix(source, out.data(), kBlock, 2, 1.0f, finished);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(keepPitch ? "stretch" : "resample");
}
BENCHMARK(BM_AudioRate)
    ->Args({50, 0})
    ->Args({200, 0})
    ->Args({50, 1})
    ->Args({75, 1})
    ->Args({150, 1})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
