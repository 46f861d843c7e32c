// Key-mode beatmaps: any text is one chart, one refusal or an error, never a crash.
#include <cmath>

#include "content/import/osu_map_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto song = Core::Import::ReadManiaMap(fuzz::Text(data, size), "fuzz");
  if (song.charts.size() + song.refused.size() > 1) __builtin_trap();
  for (const auto& chart : song.charts)
    for (const auto& n : chart.notes)
      if (n.lane < 0 || n.lane > 3 || !(n.end >= n.time) || !std::isfinite(n.end)) __builtin_trap();
  return 0;
}
