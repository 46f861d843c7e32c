#include "gameplay/judging/hit_windows.h"

namespace Core {

namespace {
using namespace hit_geometry;

constexpr HitWindows Derive(float travelTime) {
  const float speed = kTravel / travelTime;  // world units per second
  return {(kArrowBox + kTargetBox) / 2 / speed, (kHoldLead + kTargetBox / 2) / speed,
          kTailUnitsPerSecond / speed};
}

// Easy 162 ms, normal 135 ms, hard 108 ms either side of a tap's arrival.
constexpr HitWindows kWindows[3] = {Derive(kTravelTime[0]), Derive(kTravelTime[1]),
                                    Derive(kTravelTime[2])};
}  // namespace

HitWindows HitWindows::For(Difficult difficult) {
  switch (difficult) {
    case Difficult::Normal:
      return kWindows[1];
    case Difficult::Hard:
      return kWindows[2];
    default:
      return kWindows[0];
  }
}

HitWindows HitWindows::AtRate(double rate) const {
  const auto r = static_cast<float>(rate);
  return {tap * r, holdHead * r, tailPerHoldSecond * r};
}

}  // namespace Core
