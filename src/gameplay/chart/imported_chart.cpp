/*
 * Turns an imported chart into chart records, from which come both the chart-file JSON and the
 * sorted timeline, so the two hold the same notes.
 */
#include "gameplay/chart/imported_chart.h"

#include <nlohmann/json.hpp>

#include "gameplay/chart/note_timeline.h"

namespace Core {

RootJsonItem ImportedChartRecords(const Import::ImportedChart& chart) {
  std::vector<NoteSong::Note> notes;
  notes.reserve(chart.notes.size());
  // The tail is the end less the start: a note from 1.5 to 2.0 becomes time 1500, tail 500, and
  // equal ends give 0, a tap.
  for (const auto& n : chart.notes)
    notes.push_back({static_cast<float>(n.time * 1000.0), static_cast<float>(n.lane),
                     static_cast<float>((n.end - n.time) * 1000.0)});
  RootJsonItem root;
  root.song.notes.emplace_back(std::move(notes), true, 16);
  return root;
}

std::string ChartRecordsText(const RootJsonItem& records) {
  nlohmann::json sections = nlohmann::json::array();
  for (const NoteSong& s : records.song.notes) {
    nlohmann::json notes = nlohmann::json::array();
    // A tap's zero tail is written too, as the chart reader needs three numbers per note.
    for (const auto& n : s.sectionNotes) notes.push_back({n[0], n[1], n[2]});
    sections.push_back({{"sectionNotes", notes},
                        {"mustHitSection", s.mustHitSection},
                        {"lengthInStep", s.lengthInStep}});
  }
  nlohmann::json events = nlohmann::json::array();
  for (const MyEvent& e : records.song.myEvent)
    events.push_back({{"nameEvent", e.nameEvent}, {"time", e.time}});
  return nlohmann::json{{"song", {{"notes", sections}, {"myEvent", events}}}}.dump();
}

std::vector<ArrowDataItem> ImportedTimeline(const RootJsonItem& records) {
  // Lanes are folded only here: 5 stays 5 in the records but becomes 1 on the timeline.
  auto items = BuildArrowDataItems(records.song);
  SortArrowDataItems(items);
  return items;
}

}  // namespace Core
