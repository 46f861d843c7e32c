#pragma once
#include <cstdint>
#include <string_view>

namespace Core {

/// The chosen difficulty. Stored as a 32-bit integer; values outside the three names are
/// treated as `Easy` where a chart suffix or threshold is picked.
enum class Difficult : int32_t { Easy = 0, Normal = 1, Hard = 2 };

/// "-easy", "-normal" or "-hard": the chart file suffix.
constexpr std::string_view ChartSuffix(Difficult d) {
  switch (d) {
    case Difficult::Normal:
      return "-normal";
    case Difficult::Hard:
      return "-hard";
    default:
      return "-easy";
  }
}

}  // namespace Core
