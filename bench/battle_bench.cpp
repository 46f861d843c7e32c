// The play loop headless as fast as it goes, and what it allocates once warmed up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "gameplay/chart/chart_parser.h"
#include "gameplay/session/game_manager.h"
#include "menus/ui_manager/ui_manager.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene.h"
#include "scenes/main_scene.h"

namespace {

using Core::GameManager;
using Core::GameState;

/// A headless run of the Main scene in a scratch storage folder.
class Session {
 public:
  Session() {
    dir_ = std::filesystem::temp_directory_path() / ("tugbeat-bench-" + std::to_string(::rand()));
    std::filesystem::create_directories(dir_);
    eng::RuntimeOptions o;
    o.storageDir = dir_.string();
    o.assetsDir = TUGBEAT_BENCH_ASSETS;
    eng::Debug::SetEnabled(false);
    runtime_ = std::make_unique<eng::Runtime>(o);
    Scenes::RegisterMainScene();
    eng::SceneManager::LoadScene("Main");
    Frames(2);
  }
  ~Session() {
    runtime_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  /// A lane key press or release, taking effect next frame.
  void Key(eng::KeyCode key, bool down) { runtime_->QueueKey(key, down); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->Step();
  }
  GameManager* gm() { return GameManager::Instance(); }

  /// The mode-0 song with the most notes at hard.
  void StartBusiest(bool autoplay) {
    int best = -1, bestWeek = 0, bestSong = 0;
    for (int w = 0; w < Core::ConfigGameplay::GetWeekLength(0); ++w) {
      for (int s = 0; s < Core::ConfigGameplay::GetSongLength(0, w); ++s) {
        const auto* song = Core::ConfigMod::ConfigSongData(0, w, s);
        auto text = eng::Resources::Load<eng::TextAsset>("Jsons/" + song->nameJson + "-hard");
        std::string error;
        auto chart = text ? Core::ChartParser::Parse(text->text, error) : std::nullopt;
        if (!chart) continue;
        const int notes = static_cast<int>(Core::BuildArrowDataItems(chart->song).size());
        if (notes > best) best = notes, bestWeek = w, bestSong = s;
      }
    }
    gm()->autoPlay = autoplay;
    // As a song card's play button does: the song list is not running behind the battle.
    Core::UIManager::Instance()->HideUI(Core::UIIndex::UISelectWeek);
    gm()->OnSetup(bestSong, 0, bestWeek, Core::Difficult::Hard);
    for (int i = 0; i < 60 * 30 && gm()->gameState != GameState::Playing; ++i) Frames(1);
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<eng::Runtime> runtime_;
};

void BM_BusiestSongAutoplay(benchmark::State& state) {
  double songSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    Session s;
    s.StartBusiest(true);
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
  s.StartBusiest(true);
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
