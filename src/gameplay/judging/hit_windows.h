#pragma once
// How wide a hit window is, in seconds of music, per difficulty. This is the one place that
// says it; docs/ARCHITECTURE.md prints the table.
//
// The numbers keep the windows the lanes have always had. An arrow counted while its box
// overlapped the target's: a tap's box is 1.25 world units drawn at 1.08 (a 16:9 screen), a
// held note's box starts 0.125 units ahead of its head and runs back over its tail, the
// target's box is 1.32 units tall, and an arrow covers the 17.8 units from its spawn point to
// its target in its travel time (1.8 s times 1.2, 1.0 or 0.8). So a tap counts while its head
// is within (1.35 + 1.32) / 2 = 1.335 units of the target, a held note from 0.795 units before
// it until its tail's end is as far past it.
#include "gameplay/chart/difficult.h"

namespace Core {

struct HitWindows {
  /// Grows whenever the numbers below change, so a replay judged with other windows is known.
  static constexpr int kVersion = 1;

  /// A tap counts this long either side of its arrival.
  float tap = 0;
  /// A held note counts from this long before its arrival ...
  float holdHead = 0;
  /// ... until its tail has passed plus holdHead: the tail passes in this many seconds for
  /// each second of hold (its drawn length over the arrow's speed).
  float tailPerHoldSecond = 0;

  /// The windows of a difficulty; a value outside the three names is Easy, as for charts.
  static HitWindows For(Difficult difficult);
  /// The same windows in music seconds for music played at `rate` (2.0: twice as fast), so
  /// they stay as wide in real time; the arrows' travel stays as long in real time too, so a
  /// held note's tail takes as long to pass.
  HitWindows AtRate(double rate) const;
};

/// The geometry the windows come from; the scene test checks the scene still has it.
namespace hit_geometry {
constexpr float kArrowBox = 1.25f * 1.08f;   // a tap's box as drawn, world units
constexpr float kHoldLead = 0.125f * 1.08f;  // a held note's box ahead of its head
constexpr float kTargetBox = 1.32f;
constexpr float kTravel = 17.8f;  // spawn point to target
constexpr float kTailUnitsPerSecond = 10.0f * 1.08f;
constexpr float kTravelTime[3] = {1.8f * 1.2f, 1.8f, 1.8f * 0.8f};
}  // namespace hit_geometry

}  // namespace Core
