// The play loop headless as fast as it goes, and what it allocates once warmed up.
#include <benchmark/benchmark.h>

#include <chrono>

#include "alloc_counter.h"
#include "bench_session.h"

namespace {

using Core::GameState;
using tugbeat::bench::Session;

void BM_BusiestSongAutoplay(benchmark::State& state) {
  double songSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    Session s;
    s.Start(s.BusiestPackaged(), true);
    const float music0 = s.gm()->MusicPosition();
    const auto t0 = std::chrono::steady_clock::now();
    while (s.gm()->gameState != GameState::EndGame) s.Frames(1);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(wall);
    wallSeconds += wall;
    songSeconds += s.gm()->MusicPosition() - music0;
  }
  state.counters["x_realtime"] = songSeconds / wallSeconds;
}
BENCHMARK(BM_BusiestSongAutoplay)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AllocationsSteadyPlay(benchmark::State& state) {
  Session s;
  s.Start(s.BusiestPackaged(), true);
  s.Frames(60 * 10);  // warm-up: pools and lists reach their working size
  size_t frames = 0, allocs = 0;
  const int spawned0 = s.gm()->curIndexArrow;
  for (auto _ : state) {
    // A stray press now and then: misses as well as autoplay's hits.
    if (frames % 45 == 0) s.Key(eng::KeyCode::A, true);
    if (frames % 45 == 3) s.Key(eng::KeyCode::A, false);
    tugbeat::bench::AllocationScope scope;
    s.Frames(1);
    allocs += scope.Count();
    ++frames;
    if (s.gm()->gameState == GameState::EndGame) break;
  }
  const int spawned = s.gm()->curIndexArrow - spawned0;
  state.counters["allocs_per_frame"] = frames ? double(allocs) / frames : 0;
  state.counters["allocs_per_arrow"] = spawned ? double(allocs) / spawned : 0;
}
BENCHMARK(BM_AllocationsSteadyPlay)
    ->Iterations(60 * 30)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
