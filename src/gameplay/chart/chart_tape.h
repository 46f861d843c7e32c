#pragma once
// The quick read of a parsed chart: straight over simdjson's tape (the document's words in
// order, laid out as simdjson documents it), skipping the element interface's checks. It
// takes what the element walk of ChartParser takes, and declines (returns false) at anything
// else, valid or not; the element walk then reads the chart and names its faults.
#include <simdjson.h>

#include <vector>

#include "gameplay/chart/chart_records.h"

namespace Core::chart_tape {

/// Fills `root`, and either `items` (the notes in chart order, sections left without notes)
/// or, with `items` null, each section's notes. False: the chart is for the element walk.
bool Read(const simdjson::dom::document& doc, RootJsonItem& root,
          std::vector<ArrowDataItem>* items);

enum class Order {
  Declined,    // the chart is for the element walk
  ChartOrder,  // `items` holds the notes in chart order: some are out of time order
  Timeline,    // `items` is the timeline: in time order, thinned by the threshold
};

/// Read, with the thinning of Optimize done on the way when the chart is written in time
/// order (as charts mostly are); otherwise the notes in chart order, for the sort.
Order ReadTimeline(const simdjson::dom::document& doc, RootJsonItem& root,
                   std::vector<ArrowDataItem>& items, float threshold);

}  // namespace Core::chart_tape
