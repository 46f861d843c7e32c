#pragma once
// Reads the chart file format: fields matched by name, unknown fields ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/chart/chart_records.h"

namespace Core {

class ChartParser {
 public:
  /// The chart, or nothing with `error` set to one line saying what is wrong and where
  /// (for example "song.notes[3].sectionNotes[0]: needs at least 3 numbers, has 2").
  static std::optional<RootJsonItem> Parse(std::string_view text, std::string& error);
  /// The same walk, with each note put straight into `items` (one ArrowDataItem per note,
  /// sections and notes in chart order, as BuildArrowDataItems makes them) instead of its
  /// section: the sections come back with empty note lists. `items` is empty on a fault.
  static std::optional<RootJsonItem> Parse(std::string_view text, std::string& error,
                                           std::vector<ArrowDataItem>& items);
  /// The same, with `items` the session's timeline: sorted by SortArrowDataItems and thinned
  /// by Optimize for `difficult`, while the notes are read when the chart is in time order.
  static std::optional<RootJsonItem> ParseTimeline(std::string_view text, std::string& error,
                                                   std::vector<ArrowDataItem>& items,
                                                   Difficult difficult);
  /// The same as Parse with items, always through simdjson's element interface (the walk that names
  /// faults), never the quick read of the tape: the reference the tests and the fuzz target hold
  /// the quick read to.
  static std::optional<RootJsonItem> ParseByElements(std::string_view text, std::string& error,
                                                     std::vector<ArrowDataItem>& items);
};

}  // namespace Core
