#pragma once
// Turning a parsed chart into the session's note timeline: one ArrowDataItem per note, sorted
// by time, with player notes that crowd the previous one on their lane thinned out.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gameplay/chart/chart_records.h"

namespace Core {

/// The lane of a note: the integer part (toward zero) of the chart's number, then the
/// remainder by 4 with the dividend's sign: -1 stays -1, 5 gives 1, 6.7 gives 2, -5 gives -1.
/// A number beyond the 32-bit range gives -1 (no arrow).
inline int32_t FoldLane(float lane) {
  // The cast would be undefined outside the range; such a lane cannot name one of four.
  if (!(lane >= -2147483648.0f && lane < 2147483648.0f)) return -1;
  return static_cast<int32_t>(lane) % 4;
}

/// One item per note, sections and notes in chart order.
std::vector<ArrowDataItem> BuildArrowDataItems(const SongJsonItem& song);

/// Three-way comparison of the appear times (NaN before every number).
int32_t SortByTimeAppear(const ArrowDataItem& a, const ArrowDataItem& b);

/// Ascending by SortByTimeAppear; notes with equal times keep their order.
void SortArrowDataItems(std::vector<ArrowDataItem>& items);

/// The most items SortFew puts in order.
inline constexpr size_t kFewNotes = 32;

/// Sorts `count` items in place as SortArrowDataItems would, when there are at most
/// kFewNotes of them (false, and untouched, when there are more).
bool SortFew(ArrowDataItem* items, size_t count);

/// Smallest gap in chart units between kept player notes on one lane: 50 on Hard,
/// 100 on Normal, 200 otherwise.
float ThinningThreshold(Difficult difficult);

/// Removes each player note closer than the threshold to the previous kept player note on
/// its lane (the first kept time of each lane counts from 0). Opponent notes and notes
/// without an arrow are never removed and do not move the lane's last kept time.
void Optimize(std::vector<ArrowDataItem>& sortedItems, Difficult difficult);

/// SortArrowDataItems, then Optimize, in one pass over the sorted notes.
void SortAndOptimize(std::vector<ArrowDataItem>& items, Difficult difficult);

}  // namespace Core
