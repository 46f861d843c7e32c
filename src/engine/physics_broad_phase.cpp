// The broad phase of the trigger world: which pairs of boxes are worth the full test.
#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/physics_world.h"

namespace eng::detail {

void PhysicsWorld::Found(const Proxy& p, const Proxy& q) {
  if (p.object == q.object) return;
  if (p.id < q.id)
    found_.push_back({p.id, q.id, p.box, q.box, true});
  else
    found_.push_back({q.id, p.id, q.box, p.box, true});
}

void PhysicsWorld::Place(Proxy& p) {
  p.bounds = BoundsOf(*p.box, p.object->transform());
  p.trigger = p.box->isTrigger;
  p.loose = !std::isfinite(p.bounds.x) || !std::isfinite(p.bounds.x + p.bounds.width);
}

namespace {
constexpr size_t kLookAhead = 4;

/// What the sort needs to know of a layer's boxes, gathered while they are placed rather than
/// in passes of its own.
struct LayerTally {
  float widest = 0;  // of the placed boxes
  bool anyLoose = false;
  void Count(const Rect& bounds, bool loose) {
    if (loose)
      anyLoose = true;
    else
      widest = std::max(widest, bounds.width);
  }
};
}  // namespace

void PhysicsWorld::RefreshLayers() {
  // used_ still has a bit for every list that held boxes last step or got one since.
  uint32_t lists = used_;
  used_ = 0;
  moved_.clear();
  LayerTally tally[kLayers];
  for (uint32_t rest = lists; rest; rest &= rest - 1) {
    const int l = std::countr_zero(rest);
    auto& list = layers_[l].proxies;
    LayerTally counted;
    size_t kept = 0;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      // The boxes and objects lie all over the heap: ask for the ones a few steps ahead.
      if (i + kLookAhead < n) {
        __builtin_prefetch(list[i + kLookAhead].object);
        __builtin_prefetch(list[i + kLookAhead].box);
      }
      if (LayerOf(*list[i].object) != l) {
        moved_.push_back(list[i]);  // its object changed layer: it goes to that layer's list
        continue;
      }
      // Moved before it is placed: copying a box just placed would stall on its fresh stores.
      if (kept != i) list[kept] = list[i];
      Proxy& p = list[kept++];
      Place(p);
      counted.Count(p.bounds, p.loose);
    }
    list.resize(kept);
    tally[l] = counted;
  }
  for (Proxy& p : moved_) {
    Place(p);
    const int l = LayerOf(*p.object);
    layers_[l].proxies.push_back(p);
    tally[l].Count(p.bounds, p.loose);
    lists |= 1u << l;
  }
  for (uint32_t rest = lists; rest; rest &= rest - 1) {
    const int l = std::countr_zero(rest);
    if (layers_[l].proxies.empty()) continue;
    used_ |= 1u << l;
    layers_[l].maxWidth = tally[l].widest;
    SortLayer(layers_[l], tally[l].anyLoose);
  }
}

void PhysicsWorld::SortLayer(Layer& layer, bool anyLoose) {
  auto& list = layer.proxies;
  // Loose boxes (rare) go after the placed ones; each part is then sorted by a total order
  // (ids are unique), so the result never depends on the order the list started in.
  auto placedEnd = list.end();
  if (anyLoose) {
    placedEnd = std::partition(list.begin(), list.end(), [](const Proxy& p) { return !p.loose; });
    std::sort(placedEnd, list.end(), [](const Proxy& a, const Proxy& b) { return a.id < b.id; });
  }
  const auto before = [](const Proxy& a, const Proxy& b) {
    return a.bounds.x != b.bounds.x ? a.bounds.x < b.bounds.x : a.id < b.id;
  };
  // Last step's order is nearly this step's: insertion sort, with a budget so that a list
  // turned upside down goes to the general sort instead of going quadratic.
  const size_t placed = static_cast<size_t>(placedEnd - list.begin());
  size_t budget = 4 * placed + 64;
  for (size_t i = 1; i < placed; ++i) {
    if (!before(list[i], list[i - 1])) continue;
    const Proxy p = list[i];
    size_t j = i;
    do {
      list[j] = list[j - 1];
      --j;
    } while (j > 0 && before(p, list[j - 1]) && --budget > 0);
    list[j] = p;
    if (budget == 0) {
      std::sort(list.begin(), placedEnd, before);
      break;
    }
  }
  layer.placed = placed;
}

void PhysicsWorld::SweepWithin(const Layer& layer) {
  const auto& list = layer.proxies;
  const size_t placed = layer.placed;
  for (size_t i = 0; i < placed; ++i) {
    // Sorted by left edge: the boxes after this one that start before its right edge.
    const float right = list[i].bounds.x + list[i].bounds.width;
    for (size_t j = i + 1; j < placed && list[j].bounds.x < right; ++j) TestPair(list[i], list[j]);
  }
  for (size_t i = placed; i < list.size(); ++i)
    for (size_t j = 0; j < i; ++j) TestPair(list[j], list[i]);
}

void PhysicsWorld::SweepBetween(const Layer& a, const Layer& b) {
  // Each box of the smaller list looks up its stretch of the larger one.
  const Layer& small = a.placed <= b.placed ? a : b;
  const Layer& large = a.placed <= b.placed ? b : a;
  const auto& s = small.proxies;
  const auto& l = large.proxies;
  const auto placedEnd = l.begin() + static_cast<std::ptrdiff_t>(large.placed);
  const float reach = large.maxWidth;
  for (size_t i = 0; i < small.placed; ++i) {
    const Rect& box = s[i].bounds;
    // A box of the large list can touch only if its right edge passes this left edge; no
    // right edge lies further than its left edge plus the widest box, and that sum (rounded
    // as the full test rounds) rises with the left edge, so the candidates start here ...
    auto j = std::partition_point(l.begin(), placedEnd,
                                  [&](const Proxy& q) { return q.bounds.x + reach <= box.x; });
    // ... and end at the first left edge at or past this right edge.
    const float right = box.x + box.width;
    for (; j != placedEnd && j->bounds.x < right; ++j) TestPair(s[i], *j);
  }
  // Loose boxes are tested with everything on the other layer.
  for (size_t i = small.placed; i < s.size(); ++i)
    for (const Proxy& q : l) TestPair(s[i], q);
  for (size_t i = large.placed; i < l.size(); ++i)
    for (size_t k = 0; k < small.placed; ++k) TestPair(s[k], l[i]);
}

}  // namespace eng::detail
