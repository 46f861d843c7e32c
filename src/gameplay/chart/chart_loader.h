#pragma once
// Loads the chart of one song at one difficulty and turns it into the session's timeline.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/chart/chart_records.h"

namespace Core {

/// What a session takes from its chart.
struct ChartTimeline {
  std::string resourcePath;   // "Jsons/<nameJson><suffix>"
  SongJsonItem songJsonItem;  // the parsed chart, events in file order; the sections' note
                              // lists are empty (their notes are the timeline's)
  std::vector<ArrowDataItem> lsArrowDataItems;  // sorted by time and thinned
};

class ChartLoader {
 public:
  /// The chart of catalogue song (mode, week, song) of the mode tree. Nothing, with one error
  /// line naming the chart and the fault, when the song is not in the catalogue or its chart
  /// is missing or malformed.
  static std::optional<ChartTimeline> Load(int indexMod, int indexWeek, int indexSong,
                                           Difficult difficult);
  /// The chart "Jsons/" + `nameJson` + the difficulty's suffix.
  static std::optional<ChartTimeline> LoadByName(std::string_view nameJson, Difficult difficult);
  /// The timeline of chart text; `resourcePath` names it in the error line.
  static std::optional<ChartTimeline> FromText(std::string_view text, Difficult difficult,
                                               std::string resourcePath);
  /// The same, with the fault in `error` (as ChartParser words it) instead of the log.
  static std::optional<ChartTimeline> FromText(std::string_view text, Difficult difficult,
                                               std::string resourcePath, std::string& error);

  /// "Jsons/" + `nameJson` + the difficulty's suffix.
  static std::string ResourcePath(std::string_view nameJson, Difficult difficult);
  /// The session's arrow travel time: `defaultTimeMoveArrow` times the row's
  /// `deltaSpeedArrow`, the row picked by the numeric value of `difficult`. A missing row is
  /// logged as an error and counts as a multiplier of 1.
  static float TimeMoveArrow(float defaultTimeMoveArrow,
                             const std::vector<DifficultSettingItem>& difficultSettingItems,
                             Difficult difficult);
};

}  // namespace Core
