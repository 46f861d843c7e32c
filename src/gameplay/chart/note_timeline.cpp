#include "gameplay/chart/note_timeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Core {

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

namespace {

/// An integer that orders as SortByTimeAppear does: NaN lowest (0), -0 as 0, then the
/// float's order.
uint32_t OrderKey(float x) {
  if (std::isnan(x)) return 0;
  if (x == 0) x = 0;
  uint32_t bits;  // memcpy: the web build's library has no std::bit_cast
  std::memcpy(&bits, &x, sizeof bits);
  return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

/// Sorts each block of kBlock items by rank, keeping equal times in their order: counting
/// compares without branches, where an insertion sort of notes written out of order within
/// their section would mispredict on almost every step.
constexpr size_t kBlock = 16;
static_assert(std::is_trivially_copyable_v<ArrowDataItem>);
void SortBlocks(std::vector<ArrowDataItem>& items) {
  uint32_t keys[kBlock];
  ArrowDataItem* at = items.data();
  for (size_t start = 0; start < items.size(); start += kBlock, at += kBlock) {
    const size_t k = std::min(kBlock, items.size() - start);
    bool sorted = true;
    for (size_t i = 0; i < k; ++i) {
      keys[i] = OrderKey(at[i].timerAppear);
      sorted &= i == 0 || keys[i - 1] <= keys[i];
    }
    if (sorted) continue;
    alignas(ArrowDataItem) std::byte block[kBlock * sizeof(ArrowDataItem)];
    for (size_t i = 0; i < k; ++i) {
      size_t rank = 0;  // the items before it, equal times in their order
      for (size_t j = 0; j < i; ++j) rank += keys[j] <= keys[i];
      for (size_t j = i + 1; j < k; ++j) rank += keys[j] < keys[i];
      std::memcpy(block + rank * sizeof(ArrowDataItem), &at[i], sizeof(ArrowDataItem));
    }
    std::memcpy(at, block, k * sizeof(ArrowDataItem));
  }
}
}  // namespace

void SortArrowDataItems(std::vector<ArrowDataItem>& items) {
  auto less = [](const ArrowDataItem& a, const ArrowDataItem& b) {
    return SortByTimeAppear(a, b) < 0;
  };
  if (std::is_sorted(items.begin(), items.end(), less)) return;  // as charts mostly are
  SortBlocks(items);
  // Charts are written section by section, so once each block is in order the notes are
  // nearly in order and an insertion sort finishes in a few steps per note. The budget keeps a
  // chart in random order from going quadratic: once spent, the general sort takes over.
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
    if (drop) continue;
    // Not onto itself: that copy would wait on its own fresh stores, which costs more than
    // the rest of the loop.
    if (out != it) *out = *it;
    ++out;
  }
  sortedItems.erase(out, sortedItems.end());
}

}  // namespace Core
