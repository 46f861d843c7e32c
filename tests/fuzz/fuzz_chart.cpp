// Charts: any text is a timeline or one "bad file" line, never a crash.
#include "fuzz_support.h"
#include "gameplay/chart/chart_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Run();
  for (auto d : {Core::Difficult::Easy, Core::Difficult::Hard}) {
    auto timeline = Core::ChartLoader::FromText(fuzz::Text(data, size), d, "Jsons/fuzz");
    if (timeline)
      for (const auto& item : timeline->lsArrowDataItems)
        if (item.indexArrow < -3 || item.indexArrow > 3) __builtin_trap();
  }
  return 0;
}
