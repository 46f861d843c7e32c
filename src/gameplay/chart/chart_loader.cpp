/*
 * Turns a catalogue position, a chart name or raw JSON text into a ChartTimeline. Each way in
 * hands on to the next: Load finds the name, LoadByName reads the text asset, and FromText parses
 * it. A failure at any step gives nullopt with no partial timeline. TimeMoveArrow stands apart and
 * scales the arrows' travel time for a difficulty.
 */
#include "gameplay/chart/chart_loader.h"

#include "content/catalogue/config_mod.h"
#include "gameplay/chart/chart_parser.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace Core {

std::string ChartLoader::ResourcePath(std::string_view nameJson, Difficult difficult) {
  return "Jsons/" + std::string(nameJson) + std::string(ChartSuffix(difficult));
}

std::optional<ChartTimeline> ChartLoader::Load(int indexMod, int indexWeek, int indexSong,
                                               Difficult difficult) {
  const auto* week = ConfigMod::ConfigWeekData(indexMod, indexWeek);
  // The order matters: a null week is caught before its song list is touched, and a negative index
  // before the size comparison.
  if (!week || indexSong < 0 || indexSong >= static_cast<int>(week->configSongDatas.size())) {
    eng::Debug::LogError("Chart of mode " + std::to_string(indexMod) + ", week " +
                         std::to_string(indexWeek) + ", song " + std::to_string(indexSong) +
                         ": no such song in the catalogue");
    return std::nullopt;
  }
  return LoadByName(week->configSongDatas[indexSong].nameJson, difficult);
}

std::optional<ChartTimeline> ChartLoader::LoadByName(std::string_view nameJson,
                                                     Difficult difficult) {
  std::string path = ResourcePath(nameJson, difficult);
  auto text = eng::Resources::Load<eng::TextAsset>(path);
  if (!text) {
    eng::Debug::LogError("Chart \"" + path + "\" is missing from the packaged resources (" +
                         eng::Resources::Root() + ")");
    return std::nullopt;
  }
  // The parser gets a view into the asset's text, so `text` has to outlive this call.
  return FromText(text->text, difficult, std::move(path));
}

std::optional<ChartTimeline> ChartLoader::FromText(std::string_view text, Difficult difficult,
                                                   std::string resourcePath) {
  std::string error;
  // The path is held back from the inner call because the error line below still needs it; it
  // moves into the timeline only on success.
  auto timeline = FromText(text, difficult, std::string(), error);
  if (!timeline) {
    eng::Debug::LogError("Chart \"" + resourcePath + "\" is malformed: " + error);
    return std::nullopt;
  }
  timeline->resourcePath = std::move(resourcePath);
  return timeline;
}

std::optional<ChartTimeline> ChartLoader::FromText(std::string_view text, Difficult difficult,
                                                   std::string resourcePath, std::string& error) {
  ChartTimeline timeline;
  // Notes go straight into lsArrowDataItems, already sorted and thinned for `difficult`; the
  // returned root brings only the song.
  auto root = ChartParser::ParseTimeline(text, error, timeline.lsArrowDataItems, difficult);
  if (!root) return std::nullopt;
  timeline.resourcePath = std::move(resourcePath);
  timeline.songJsonItem = std::move(root->song);
  return timeline;
}

float ChartLoader::TimeMoveArrow(float defaultTimeMoveArrow,
                                 const std::vector<DifficultSettingItem>& difficultSettingItems,
                                 Difficult difficult) {
  // Signed, so a negative enum value fails the range check instead of wrapping to a huge index.
  const auto row = static_cast<int32_t>(difficult);
  if (row < 0 || row >= static_cast<int32_t>(difficultSettingItems.size())) {
    eng::Debug::LogError("No difficulty row " + std::to_string(row) + " among " +
                         std::to_string(difficultSettingItems.size()) +
                         "; the arrows keep their default travel time");
    return defaultTimeMoveArrow;
  }
  // A default of 2 s with a deltaSpeedArrow of 0.75 gives 1.5 s, so a smaller multiplier means
  // faster arrows.
  return defaultTimeMoveArrow * difficultSettingItems[row].deltaSpeedArrow;
}

}  // namespace Core
