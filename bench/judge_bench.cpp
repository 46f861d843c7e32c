// One press judged: the judge with a busy moment's notes in flight on every lane, a note
// arriving, its lane pressed at it and let go. Counts what that allocates (nothing, once the
// judge is set up).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "gameplay/judging/judge.h"

namespace {

struct Quiet : Core::JudgeListener {
  int hits = 0;
  void OnHit(const Core::JudgedNote&, float) override { ++hits; }
};

void BM_JudgeOnePress(benchmark::State& state) {
  Core::Judge judge;
  judge.Reset(Core::HitWindows::For(Core::Difficult::Hard));
  static int owners[64];
  // A dense chart's worth in flight: 24 notes spread over the next two seconds.
  for (int i = 0; i < 24; ++i)
    judge.Add(&owners[i], i % 4, 10.0f + 0.08f * static_cast<float>(i), 0, true);
  Quiet quiet;
  size_t allocs = 0, presses = 0;
  float t = 1;
  for (auto _ : state) {
    tugbeat::bench::AllocationScope scope;
    judge.Add(&owners[40], 1, t, 0, true);
    judge.Press(1, true, t + 0.01f, quiet);
    judge.Press(1, false, t + 0.05f, quiet);
    allocs += scope.Count();
    ++presses;
    t += 1e-6f;
  }
  benchmark::DoNotOptimize(quiet.hits);
  state.counters["allocs_per_press"] = presses ? static_cast<double>(allocs) / presses : 0;
}
BENCHMARK(BM_JudgeOnePress);

}  // namespace
