// The quick retry: from the retry to the countdown running again, with the song's music
// loaded, on the busiest packaged song at hard. Goal: well under a second of wall time (the
// way through the loading screen takes over a second of its own tween and fade).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_session.h"

namespace {

using Core::GameState;
using tugbeat::bench::Session;

void BM_QuickRetry(benchmark::State& state) {
  Session s;
  s.Start(s.BusiestPackaged(), true);
  s.Frames(600);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    s.gm()->Retry();
    s.Frames(1);  // the first frame of the new countdown
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (s.gm()->State() != GameState::Ready) state.SkipWithError("the countdown did not start");
    state.PauseTiming();
    while (s.gm()->State() != GameState::Playing) s.Frames(1);
    s.Frames(300);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_QuickRetry)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same restart through the loading screen, counted in frames of game time (1/60 s each)
// until the countdown runs: what a player waits for at the least.
void BM_RestartThroughLoading(benchmark::State& state) {
  Session s;
  s.Start(s.BusiestPackaged(), true);
  s.Frames(600);
  int frames = 0;
  for (auto _ : state) {
    s.gm()->RestartGame();
    frames = 0;
    while (s.gm()->State() != GameState::Ready && frames < 60 * 30) s.Frames(1), ++frames;
    state.PauseTiming();
    while (s.gm()->State() != GameState::Playing) s.Frames(1);
    s.Frames(300);
    state.ResumeTiming();
  }
  state.counters["game_seconds"] = frames / 60.0;
}
BENCHMARK(BM_RestartThroughLoading)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
