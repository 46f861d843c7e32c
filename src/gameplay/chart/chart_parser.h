#pragma once
// Reads the chart file format: fields matched by name, unknown fields ignored.
#include <optional>
#include <string>
#include <string_view>

#include "gameplay/chart/chart_records.h"

namespace Core {

class ChartParser {
 public:
  /// The chart, or nothing with `error` set to one line saying what is wrong and where
  /// (for example "song.notes[3].sectionNotes[0]: needs at least 3 numbers, has 2").
  static std::optional<RootJsonItem> Parse(std::string_view text, std::string& error);
};

}  // namespace Core
