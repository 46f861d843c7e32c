#pragma once
// A community chart as the game's own chart records, and the session's timeline of it.
#include <string>
#include <vector>

#include "content/import/imported_song.h"
#include "gameplay/chart/chart_records.h"

namespace Core {

/// One section of player notes: appear time and hold length in milliseconds (chart units at
/// the default 1000 a second), lanes as imported.
RootJsonItem ImportedChartRecords(const Import::ImportedChart& chart);

/// The records in the chart file format, for the converted copy kept beside the song.
std::string ChartRecordsText(const RootJsonItem& records);

/// The notes of the records, sorted and never thinned: thinning close notes and the minimum
/// tail length are for generated charts, and would strip a dense community chart of hundreds
/// of notes and turn its short holds into taps.
std::vector<ArrowDataItem> ImportedTimeline(const RootJsonItem& records);

}  // namespace Core
