// The converted copy kept beside a player's chart file: any text is a set of songs whose
// notes a reader could have made, or no copy at all, never a crash.
#include <cmath>

#include "content/import/chart_cache.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto songs = Core::Import::DecodeCachedSongs(fuzz::Text(data, size), "fuzz.sm", "");
  if (!songs) return 0;
  for (const auto& song : *songs)
    for (const auto& chart : song.charts)
      for (const auto& n : chart.notes)
        if (n.lane < 0 || n.lane > 3 || !(n.end >= n.time) || !std::isfinite(n.end))
          __builtin_trap();
  return 0;
}
