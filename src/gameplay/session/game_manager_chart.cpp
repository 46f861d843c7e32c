// The chart step of the session set-up: the difficulty's arrow travel and the song's chart.
#include "content/catalogue/mod_records.h"
#include "gameplay/chart/chart_loader.h"
#include "gameplay/session/game_manager.h"
#include "platform/engine/resources.h"

namespace Core {

bool GameManager::LoadChart() {
  const Difficult difficult = song_.difficult;
  const int row = difficult == Difficult::Normal ? 1
                  : difficult == Difficult::Hard ? 2
                                                 : static_cast<int>(difficult);
  if (row < 0 || row >= static_cast<int>(scene_.difficultSettingItems.size())) {
    AbandonSetup("no settings for the difficulty of " + song_.currentLevelName);
    return false;
  }
  // The arrows take as long in real time at any rate: more of the music at a faster one.
  spawner_.SetTravel(defaultTimeMoveArrow * scene_.difficultSettingItems[row].deltaSpeedArrow *
                     static_cast<float>(rate_.Factor()));
  if (song_.imported) {
    LoadImportedChart();
    return true;
  }
  std::string path = ChartLoader::ResourcePath(song_.configSongData->nameJson, difficult);
  auto text = eng::Resources::Load<eng::TextAsset>(path);
  if (!text) {
    load_.FilesUnreadable("chart missing: " + path);
    return false;
  }
  std::string error;
  auto chart = ChartLoader::FromText(text->text, difficult, path, error);
  if (!chart) {
    load_.FilesUnreadable("chart " + path + " is malformed: " + error);
    return false;
  }
  chart_ = std::move(*chart);
  return true;
}

}  // namespace Core
