// The real battle scene drawn by the desktop renderer into an off-screen surface (SDL's
// software renderer, no window), at phone size and at the phone's own resolution: the render
// cost per frame beside the headless cost of the same frame, so the ratio can be followed
// from run to run. The present to a window (a copy to the display) is not included. No goal
// of its own: the desktop's goals (frames under 16.7 ms at 540 x 960, p99 under 16.7 ms at
// 1080 x 1920) are measured on the real window under Xvfb with --stats and --trace.
#include <benchmark/benchmark.h>

#ifdef TUGBEAT_HAVE_SDL
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_session.h"
#include "engine/sdl/sdl_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
using tugbeat::bench::Session;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * (v.size() - 1))];
}

/// Draws every frame into a surface of the window's pixel format and times the drawing.
class SurfaceBackend : public eng::Backend {
 public:
  SurfaceBackend(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (renderer_) draw_ = std::make_unique<eng::sdl::SdlRenderer>(renderer_);
  }
  ~SurfaceBackend() override {
    draw_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return draw_ != nullptr; }
  void Render() override {
    auto t0 = Clock::now();
    draw_->Draw();
    SDL_RenderPresent(renderer_);
    lastRender = Seconds(t0, Clock::now());
  }
  const char* Name() const override { return "surface"; }
  double lastRender = 0;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<eng::sdl::SdlRenderer> draw_;
};

// At hard with autoplay, the busiest song (third argument 0) or a song whose stage has a top
// strip over its background (1); after the countdown and a few seconds of play (the stage's
// pictures made), `kFrames` frames are timed.
void BM_BattleFrame(benchmark::State& state) {
  constexpr int kWarmFrames = 60 * 3, kFrames = 60 * 15;
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool strip = state.range(2) == 1;
  std::vector<double> render, headless;
  for (auto _ : state) {
    Session s;
    auto backend = std::make_unique<SurfaceBackend>(w, h);
    if (!backend->ok()) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    SurfaceBackend* surface = backend.get();
    s.runtime().SetBackend(std::move(backend));
    s.Start(strip ? tugbeat::bench::SongRef{0, 1, 0} : s.BusiestByDensity(), true);
    s.Frames(kWarmFrames);
    for (int i = 0; i < kFrames; ++i) {
      auto t0 = Clock::now();
      s.Frames(1);
      double step = Seconds(t0, Clock::now());
      render.push_back(surface->lastRender);
      headless.push_back(step - surface->lastRender);
    }
    s.runtime().SetBackend(nullptr);
  }
  const double ms = 1000;
  state.counters["render_median_ms"] = Percentile(render, 0.5) * ms;
  state.counters["render_p99_ms"] = Percentile(render, 0.99) * ms;
  state.counters["headless_median_ms"] = Percentile(headless, 0.5) * ms;
  state.counters["render_per_headless"] =
      Percentile(render, 0.5) / std::max(1e-9, Percentile(headless, 0.5));
}
BENCHMARK(BM_BattleFrame)
    ->ArgNames({"w", "h", "strip"})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
#endif
