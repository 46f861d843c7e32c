// The chart steps of the session set-up: travel time, events and the note timeline.
#include "gameplay/chart/chart_parser.h"
#include "gameplay/session/game_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace Core {

// Reads configSongData without a check, so OnSetup must have chosen a song first. songJsonItem is
// replaced only after a successful parse; on false it still holds the previous chart, and
// OnSetupGameplayUI abandons the battle.
bool GameManager::LoadChart() {
  const int row = difficult == Difficult::Normal ? 1
                  : difficult == Difficult::Hard ? 2
                                                 : static_cast<int>(difficult);
  if (row < 0 || row >= static_cast<int>(difficultSettingItems.size())) return false;
  // The factor scales travel time, not speed: 1.8 s with a factor of 0.5 gives 0.9 s, a faster
  // arrow.
  timeMoveArrow = defaultTimeMoveArrow * difficultSettingItems[row].deltaSpeedArrow;
  const std::string path =
      "Jsons/" + configSongData->nameJson + std::string(ChartSuffix(difficult));
  auto text = eng::Resources::Load<eng::TextAsset>(path);
  if (!text) {
    eng::Debug::LogError("chart missing: " + path);
    return false;
  }
  std::string error;
  auto chart = ChartParser::Parse(text->text, error);
  if (!chart) {
    eng::Debug::LogError("chart " + path + ": " + error);
    return false;
  }
  songJsonItem = std::move(chart->song);
  return true;
}

void GameManager::BuildChartEvents() {
  for (const MyEvent& e : songJsonItem.myEvent) {
    // The name is copied into the callback because the next LoadChart replaces songJsonItem.
    // Update walks this list in order, so an event also waits for those placed before it.
    eventTime.push_back(
        {e.time, [name = e.nameEvent] { GameManager::Instance()->InvokeActionName(name); }});
  }
}

void GameManager::BuildTimeline() { lsArrowDataItems = BuildArrowDataItems(songJsonItem); }

// Sorting comes first because Optimize measures each note against the previous kept one on its
// lane, and the spawner stops at the first note not yet due.
void GameManager::SortAndThinTimeline() {
  SortArrowDataItems(lsArrowDataItems);
  Optimize(lsArrowDataItems, difficult);
}

}  // namespace Core
