#include "gameplay/chart/note_timeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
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
  if (std::isnan(x)) return 0;
  if (x == 0) x = 0;
  uint32_t bits;  // memcpy: the web build's library has no std::bit_cast
  std::memcpy(&bits, &x, sizeof bits);
  return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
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

}  // namespace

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
