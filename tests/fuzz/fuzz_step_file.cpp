// Step files: any text is a song with charts in order or a reason, never a crash; every kept
// note sits on one of the four lanes and ends no earlier than it starts.
#include <cmath>

#include "content/import/step_chart_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool newFormat : {false, true}) {
    const auto song = Core::Import::ReadStepFile(fuzz::Text(data, size), newFormat, "fuzz");
    for (const auto& chart : song.charts)
      for (const auto& n : chart.notes)
        if (n.lane < 0 || n.lane > 3 || !(n.end >= n.time) || !std::isfinite(n.end))
          __builtin_trap();
  }
  return 0;
}
