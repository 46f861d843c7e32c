#pragma once
// Where a practice loop starts and ends: the two marks a player or the driver gives, each moved
// to the nearest note's arrival.
#include <optional>
#include <span>

namespace Core {

struct LoopSection {
  float from = 0, to = 0;  // arrivals of the section's first and last row, music seconds
};

/// `arrivals` are the player's notes' arrivals (any order; a chord's notes share one). The
/// marks may come in either order; nullopt when no note lies between them, or none at all.
std::optional<LoopSection> SnapLoopSection(std::span<const float> arrivals, float markA,
                                           float markB);

}  // namespace Core
