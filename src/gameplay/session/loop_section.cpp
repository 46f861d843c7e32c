#include "gameplay/session/loop_section.h"

#include <algorithm>
#include <cmath>

namespace Core {

namespace {
// Arrivals come out of float sums: a mark given as a note's printed time still lands on it.
constexpr float kOnNote = 1e-4f;
}  // namespace

std::optional<LoopSection> SnapLoopSection(std::span<const float> arrivals, float markA,
                                           float markB) {
  const float lo = std::min(markA, markB), hi = std::max(markA, markB);
  const bool anyInside = std::any_of(arrivals.begin(), arrivals.end(), [&](float t) {
    return t >= lo - kOnNote && t <= hi + kOnNote;
  });
  if (!anyInside) return std::nullopt;
  // On a tie the note inside the marks wins: the later one for the start, the earlier for the end.
  LoopSection s{arrivals.front(), arrivals.front()};
  for (float t : arrivals) {
    const float dFrom = std::fabs(t - lo), dBest = std::fabs(s.from - lo);
    if (dFrom < dBest || (dFrom == dBest && t > s.from)) s.from = t;
    const float dTo = std::fabs(t - hi), dBestTo = std::fabs(s.to - hi);
    if (dTo < dBestTo || (dTo == dBestTo && t < s.to)) s.to = t;
  }
  return s;
}

}  // namespace Core
