/*
 * Turns what the readers gathered into a finished chart and derives its figures; FinishChart must
 * run before NotesPerSecond, which takes the first note as the earliest.
 */
#include "content/import/imported_song.h"

#include <algorithm>

#include "content/import/chart_key.h"

namespace Core::Import {

double ImportedChart::NotesPerSecond() const {
  if (notes.size() < 2) return 0;
  const double span = LastEnd() - notes.front().time;
  return span > 0 ? static_cast<double>(notes.size()) / span : 0;
}

double ImportedChart::LastEnd() const {
  double last = 0;
  // Scans every note: sorted by start, an early hold from 1 s to 5 s still outlasts a last tap at
  // 2 s.
  for (const auto& n : notes) last = std::max(last, n.end);
  return last;
}

std::vector<int32_t> LanesForKeys(int32_t keys) {
  switch (keys) {
    case 1:
      return {1};
    case 2:
      return {0, 3};
    case 3:
      return {0, 1, 3};
    case 4:
      return {0, 1, 2, 3};
    default:
      return {};
  }
}

void FinishChart(ImportedChart& chart) {
  std::stable_sort(chart.notes.begin(), chart.notes.end(),
                   [](const ImportedNote& a, const ImportedNote& b) {
                     return a.time != b.time ? a.time < b.time : a.lane < b.lane;
                   });
  chart.holds = static_cast<int32_t>(
      std::count_if(chart.notes.begin(), chart.notes.end(), [](auto& n) { return n.IsHold(); }));
  // Taken last, so the key comes from the notes in their final order.
  chart.key = ChartKey(chart);
}

}  // namespace Core::Import
