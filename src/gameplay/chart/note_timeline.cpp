#include "gameplay/chart/note_timeline.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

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
inline uint32_t OrderKey(float x) {
  const float zeroed = x + 0.0f;  // -0 + 0 is 0; selects below, no branches
  uint32_t bits;                  // memcpy: the web build's library has no std::bit_cast
  std::memcpy(&bits, &zeroed, sizeof bits);
  const uint32_t negative = 0u - (bits >> 31);
  const uint32_t key = bits ^ (negative | 0x80000000u);
  return x != x ? 0 : key;  // NaN
}

bool InOrder(const std::vector<ArrowDataItem>& items) {
  uint32_t last = 0;
  for (const ArrowDataItem& item : items) {
    const uint32_t key = OrderKey(item.timerAppear);
    if (key < last) return false;
    last = key;
  }
  return true;
}

/// The items' positions in time order, equal times in their order: each entry is the item's
/// key above its index, sorted by a least-significant-digit radix sort on the key (stable, and
/// linear however the chart is written). Returns the buffer that holds the result.
constexpr int kDigitBits = 11;
constexpr size_t kBuckets = size_t{1} << kDigitBits;
constexpr int kDigits = (32 + kDigitBits - 1) / kDigitBits;

std::vector<uint64_t>& SortedOrder(const std::vector<ArrowDataItem>& items) {
  // Kept between charts: a chart's set-up allocates nothing for its sort after the first.
  thread_local std::vector<uint64_t> order, spare;
  const size_t n = items.size();
  order.resize(n);
  spare.resize(n);
  std::array<std::array<uint32_t, kBuckets>, kDigits> count{};
  for (size_t i = 0; i < n; ++i) {
    const uint32_t key = OrderKey(items[i].timerAppear);
    order[i] = (uint64_t{key} << 32) | i;
    for (int d = 0; d < kDigits; ++d) ++count[d][(key >> (d * kDigitBits)) & (kBuckets - 1)];
  }
  std::vector<uint64_t>* from = &order;
  std::vector<uint64_t>* to = &spare;
  for (int d = 0; d < kDigits; ++d) {
    auto& c = count[d];
    const int shift = 32 + d * kDigitBits;
    // A digit all keys share leaves the order as it is.
    if (c[((*from)[0] >> shift) & (kBuckets - 1)] == n) continue;
    uint32_t sum = 0;
    for (uint32_t& b : c) sum += std::exchange(b, sum);
    const uint64_t* src = from->data();
    uint64_t* dst = to->data();
    for (size_t i = 0; i < n; ++i) dst[c[(src[i] >> shift) & (kBuckets - 1)]++] = src[i];
    std::swap(from, to);
  }
  return *from;
}

/// Whether the thinning keeps `item`; moves its lane's last kept time when it does.
inline bool Keep(const ArrowDataItem& item, std::array<float, 4>& last, float threshold) {
  if (!item.mustHit || item.indexArrow < 0) return true;
  float& lastKept = last[static_cast<size_t>(item.indexArrow) % 4];
  if (item.timerAppear - lastKept < threshold) return false;
  lastKept = item.timerAppear;
  return true;
}

void Thin(std::vector<ArrowDataItem>& sortedItems, float threshold) {
  std::array<float, 4> last{0, 0, 0, 0};
  // Compacting in one pass keeps the order of the survivors, as removing the marked notes
  // from the back would.
  auto out = sortedItems.begin();
  for (auto it = sortedItems.begin(); it != sortedItems.end(); ++it) {
    if (!Keep(*it, last, threshold)) continue;
    // Not onto itself: that copy would wait on its own fresh stores, which costs more than
    // the rest of the loop.
    if (out != it) *out = *it;
    ++out;
  }
  sortedItems.erase(out, sortedItems.end());
}

/// Puts the items in time order, equal times in their order; with `threshold`, thins them
/// as Optimize does in the same pass.
void Arrange(std::vector<ArrowDataItem>& items, const float* threshold) {
  if (items.size() < 2 || InOrder(items)) {  // charts are mostly written in order
    if (threshold) Thin(items, *threshold);
    return;
  }
  if (items.size() > UINT32_MAX) {  // past what an entry's index holds
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
      return OrderKey(a.timerAppear) < OrderKey(b.timerAppear);
    });
    if (threshold) Thin(items, *threshold);
    return;
  }
  const std::vector<uint64_t>& order = SortedOrder(items);
  // Swapped with the timeline below, so the buffer of one chart takes the next one's notes.
  thread_local std::vector<ArrowDataItem> sorted;
  sorted.clear();
  sorted.reserve(items.size());
  std::array<float, 4> last{0, 0, 0, 0};
  for (const uint64_t entry : order) {
    const ArrowDataItem& item = items[static_cast<uint32_t>(entry)];
    if (!threshold || Keep(item, last, *threshold)) sorted.push_back(item);
  }
  items.swap(sorted);
}

using Keys = int32_t __attribute__((vector_size(16)));
// The few-note sort moves items as bytes.
static_assert(std::is_trivially_copyable_v<ArrowDataItem>);

/// Puts each of the `count` items (at most 4 * Groups) at its rank: the items with smaller
/// keys plus the equal ones before it. Four ranks are counted at once, against one key at a
/// time (no branch on the data to mispredict).
template <size_t Groups>
void PlaceByRank(const ArrowDataItem* items, size_t count, const Keys* keys,
                 ArrowDataItem* sorted) {
  Keys below[Groups] = {};
  for (size_t j = 0; j < count; ++j) {
    const Keys other = Keys{} + keys[j / 4][j % 4];
    const Keys at = Keys{} + static_cast<int32_t>(j);
#pragma GCC unroll 8
    for (size_t g = 0; g < Groups; ++g) {
      const Keys lanes = {static_cast<int32_t>(4 * g), static_cast<int32_t>(4 * g + 1),
                          static_cast<int32_t>(4 * g + 2), static_cast<int32_t>(4 * g + 3)};
      // An equal key before the item counts as smaller: the bound is one more there
      // (keys are below INT32_MAX, padding aside, so +1 cannot overflow).
      below[g] -= keys[g] - (lanes > at) > other;
    }
  }
  for (size_t i = 0; i < count; ++i)
    std::memcpy(static_cast<void*>(sorted + below[i / 4][i % 4]), items + i, sizeof(ArrowDataItem));
}

}  // namespace

bool SortFew(ArrowDataItem* items, size_t count) {
  if (count > kFewNotes) return false;
  // Keys are compared signed, with the top bit flipped; padding sorts after every key.
  constexpr size_t kGroups = kFewNotes / 4;
  Keys keys[kGroups];
  const size_t groups = (count + 3) / 4;
  for (size_t g = 0; g < groups; ++g)
    for (size_t k = 0; k < 4; ++k) {
      const size_t i = 4 * g + k;
      keys[g][k] = i < count ? static_cast<int32_t>(OrderKey(items[i].timerAppear) ^ 0x80000000u)
                             : INT32_MAX;
    }
  ArrowDataItem sorted[kFewNotes];
  switch (groups) {
    case 0:
      return true;
    case 1:
      PlaceByRank<1>(items, count, keys, sorted);
      break;
    case 2:
      PlaceByRank<2>(items, count, keys, sorted);
      break;
    case 3:
      PlaceByRank<3>(items, count, keys, sorted);
      break;
    case 4:
      PlaceByRank<4>(items, count, keys, sorted);
      break;
    default:
      PlaceByRank<kGroups>(items, count, keys, sorted);
      break;
  }
  // Item by item: a string copy's start-up costs more than a section's few items.
  for (size_t i = 0; i < count; ++i)
    std::memcpy(static_cast<void*>(items + i), sorted + i, sizeof(ArrowDataItem));
  return true;
}

void SortArrowDataItems(std::vector<ArrowDataItem>& items) { Arrange(items, nullptr); }

void SortAndOptimize(std::vector<ArrowDataItem>& items, Difficult difficult) {
  const float threshold = ThinningThreshold(difficult);
  Arrange(items, &threshold);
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
  Thin(sortedItems, ThinningThreshold(difficult));
}

}  // namespace Core
