#include "gameplay/chart/note_timeline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Core {

int32_t FoldLane(float lane) {
  // The cast would be undefined outside the range; such a lane cannot name one of four.
  if (!(lane >= -2147483648.0f && lane < 2147483648.0f)) return -1;
  return static_cast<int32_t>(lane) % 4;
}

std::vector<ArrowDataItem> BuildArrowDataItems(const SongJsonItem& song) {
  size_t count = 0;
  for (const auto& section : song.notes) count += section.sectionNotes.size();
  std::vector<ArrowDataItem> items;
  items.reserve(count);
  for (const auto& section : song.notes)
    for (const auto& n : section.sectionNotes)
      items.emplace_back(n[0], FoldLane(n[1]), n[2], section.mustHitSection);
  return items;
}

int32_t SortByTimeAppear(const ArrowDataItem& a, const ArrowDataItem& b) {
  const float x = a.timerAppear, y = b.timerAppear;
  if (x < y) return -1;
  if (x > y) return 1;
  if (x == y) return 0;
  // At least one is NaN: NaN equals NaN and comes before every number.
  const bool xn = std::isnan(x), yn = std::isnan(y);
  if (xn && yn) return 0;
  return xn ? -1 : 1;
}

void SortArrowDataItems(std::vector<ArrowDataItem>& items) {
  auto less = [](const ArrowDataItem& a, const ArrowDataItem& b) {
    return SortByTimeAppear(a, b) < 0;
  };
  // Charts are written section by section, so the notes are nearly in order and an insertion
  // sort finishes in a few steps per note. The budget keeps a chart in random order from
  // going quadratic: once spent, the general sort takes over.
  size_t budget = 8 * items.size() + 64;
  for (size_t i = 1; i < items.size(); ++i) {
    if (!less(items[i], items[i - 1])) continue;
    const ArrowDataItem item = items[i];
    size_t j = i;
    do {
      items[j] = items[j - 1];
      --j;
    } while (j > 0 && less(item, items[j - 1]) && --budget > 0);
    items[j] = item;
    if (budget == 0) {
      std::sort(items.begin(), items.end(), less);
      return;
    }
  }
}

float ThinningThreshold(Difficult difficult) {
  switch (difficult) {
    case Difficult::Hard:
      return 50.0f;
    case Difficult::Normal:
      return 100.0f;
    default:
      return 200.0f;
  }
}

void Optimize(std::vector<ArrowDataItem>& sortedItems, Difficult difficult) {
  const float threshold = ThinningThreshold(difficult);
  std::array<float, 4> last{0, 0, 0, 0};
  // Compacting in one pass keeps the order of the survivors, as removing the marked notes
  // from the back would.
  auto out = sortedItems.begin();
  for (auto it = sortedItems.begin(); it != sortedItems.end(); ++it) {
    bool drop = false;
    if (it->mustHit && it->indexArrow >= 0) {
      float& lastKept = last[static_cast<size_t>(it->indexArrow) % 4];
      if (it->timerAppear - lastKept < threshold)
        drop = true;
      else
        lastKept = it->timerAppear;
    }
    if (!drop) *out++ = *it;
  }
  sortedItems.erase(out, sortedItems.end());
}

}  // namespace Core
