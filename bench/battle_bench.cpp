// The play loop headless as fast as it goes, and what it allocates once a battle is going.
//
// BusiestSongAutoplay: the busiest packaged song at hard with autoplay, as fast as one core
// plays it. Goal: 3,000x real time; `x_realtime_cpu` counts the main thread's CPU time, which
// other work on a shared core does not inflate.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>

#include "alloc_counter.h"
#include "bench_session.h"

namespace {

using Core::GameState;
using tugbeat::bench::Session;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_BusiestSongAutoplay(benchmark::State& state) {
  double songSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
  for (auto _ : state) {
    Session s;
    s.Start(s.BusiestPackaged(), true);
    const float music0 = s.gm()->MusicPosition();
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = ThreadCpuSeconds();
    while (s.gm()->State() != GameState::EndGame) s.Frames(1);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpuSeconds += ThreadCpuSeconds() - cpu0;
    state.SetIterationTime(wall);
    wallSeconds += wall;
    songSeconds += s.gm()->MusicPosition() - music0;
  }
  state.counters["x_realtime"] = songSeconds / wallSeconds;
  state.counters["x_realtime_cpu"] = songSeconds / cpuSeconds;
}
BENCHMARK(BM_BusiestSongAutoplay)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Every frame from the one with the first hit to the last of the battle (the win screen's own
// set-up after it is not counted). Goal: 0 allocations.
void BM_AllocationsSteadyPlay(benchmark::State& state) {
  size_t frames = 0, allocs = 0;
  int arrows = 0;
  for (auto _ : state) {
    Session s;
    s.Start(s.BusiestPackaged(), true);
    bool counting = false;
    for (int i = 0; i < 60 * 600 && s.gm()->State() != GameState::EndGame; ++i) {
      // A stray press now and then: misses as well as autoplay's hits.
      if (i % 45 == 0) s.Key(eng::KeyCode::A, true);
      if (i % 45 == 3) s.Key(eng::KeyCode::A, false);
      const int arrows0 = s.gm()->Spawner().NextIndex();
      tugbeat::bench::AllocationScope scope;
      s.Frames(1);
      const size_t made = scope.Count();
      if (s.gm()->State() == GameState::EndGame) break;
      counting = counting || s.gm()->Score() > 0;
      if (!counting) continue;
      allocs += made;
      arrows += s.gm()->Spawner().NextIndex() - arrows0;
      ++frames;
    }
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["allocs"] = static_cast<double>(allocs);
  state.counters["allocs_per_arrow"] = arrows ? double(allocs) / arrows : 0;
}
BENCHMARK(BM_AllocationsSteadyPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
