/*
 * Runs the Main scene headless in a temporary storage folder and picks the songs that benchmarks
 * play. The constructor brings up the runtime and loads the scene, and Frames() then advances it
 * one step at a time. The Busiest functions measure hard charts through ChartFigures, and their
 * result goes to Start(), which steps frames until play begins.
 */
#include "bench_session.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "content/bundles/asset_bundle_manager.h"
#include "content/catalogue/config_gameplay.h"
#include "content/catalogue/config_mod.h"
#include "gameplay/chart/chart_parser.h"
#include "gameplay/chart/note_timeline.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "scenes/main_scene.h"
#include "ui_manager/ui_manager.h"

namespace tugbeat::bench {

namespace {
// Notes and the span from the first to the last, of a song's hard chart.
bool ChartFigures(int m, int w, int s, int& notes, double& span) {
  const auto* song = Core::ConfigMod::ConfigSongData(m, w, s);
  if (!song) return false;
  auto text = eng::Resources::Load<eng::TextAsset>("Jsons/" + song->nameJson + "-hard");
  std::string error;
  auto chart = text ? Core::ChartParser::Parse(text->text, error) : std::nullopt;
  if (!chart) return false;
  auto items = Core::BuildArrowDataItems(chart->song);
  notes = static_cast<int>(items.size());
  // Must come before the dereference below: on an empty list minmax_element returns end iterators.
  if (items.empty()) return false;
  auto [lo, hi] = std::minmax_element(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return a.timerAppear < b.timerAppear;
  });
  // Appear times are divided by the song's valueBeat, with a floor of 1 that rules out dividing by
  // zero: times 8 to 248 at valueBeat 2 give a span of 120.
  span = (hi->timerAppear - lo->timerAppear) / std::max(1.0f, song->valueBeat);
  return true;
}
}  // namespace

Session::Session() {
  dir_ = std::filesystem::temp_directory_path() / ("tugbeat-bench-" + std::to_string(::rand()));
  std::filesystem::create_directories(dir_);
  eng::RuntimeOptions o;
  o.storageDir = dir_.string();
  o.assetsDir = TUGBEAT_BENCH_ASSETS;
  eng::Debug::SetEnabled(false);
  runtime_ = std::make_unique<eng::Runtime>(o);
  Core::AssetBundleManager::SetBaseAddress(TUGBEAT_DEFAULT_CONTENT_URL);
  Scenes::RegisterMainScene();
  eng::SceneManager::LoadScene("Main");
  Frames(2);
}

Session::~Session() {
  // The runtime goes first, while its storage folder still exists. The error_code overload then
  // keeps a failed removal from throwing out of the destructor.
  runtime_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void Session::Frames(int n) {
  for (int i = 0; i < n; ++i) runtime_->Step();
}

Core::GameManager* Session::gm() { return Core::GameManager::Instance(); }

SongRef Session::BusiestPackaged() {
  SongRef best;
  int most = -1;
  for (int w = 0; w < Core::ConfigGameplay::GetWeekLength(0); ++w)
    for (int s = 0; s < Core::ConfigGameplay::GetSongLength(0, w); ++s) {
      int notes = 0;
      double span = 0;
      // Strictly greater, so the first of tied songs wins; with no usable chart the result stays
      // {0, 0, 0}.
      if (ChartFigures(0, w, s, notes, span) && notes > most) most = notes, best = {0, w, s};
    }
  return best;
}

SongRef Session::BusiestByDensity() {
  SongRef best;
  double densest = -1;
  for (int m = 0; m < Core::ConfigGameplay::GetModeLength(); ++m)
    for (int w = 0; w < Core::ConfigGameplay::GetWeekLength(m); ++w)
      for (int s = 0; s < Core::ConfigGameplay::GetSongLength(m, w); ++s) {
        int notes = 0;
        double span = 0;
        // A zero span, as from a single note, is skipped before the division. 300 notes over a
        // span of 100 (3.0) beat 400 over 200 (2.0).
        if (ChartFigures(m, w, s, notes, span) && span > 0 && notes / span > densest)
          densest = notes / span, best = {m, w, s};
      }
  return best;
}

void Session::Start(SongRef song, bool autoplay) {
  gm()->SetAutoPlay(autoplay);
  // As a song card's play button does: the song list is not running behind the battle.
  Core::UIManager::Instance()->HideUI(Core::UIIndex::UISelectWeek);
  // OnSetup takes song, mode, week, unlike SongRef's order of mode, week, song.
  gm()->OnSetup(song.song, song.mode, song.week, Core::Difficult::Hard);
  // Gives up after 1800 frames without reporting it, so State() tells whether play began.
  for (int i = 0; i < 60 * 30 && gm()->State() != Core::GameState::Playing; ++i) Frames(1);
}

}  // namespace tugbeat::bench
