// Charts: any text is a timeline or one "bad file" line, never a crash; the quick read of
// the tape takes exactly what the element walk takes, with the same notes.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gameplay/chart/chart_loader.h"
#include "gameplay/chart/chart_parser.h"
#include "gameplay/chart/note_timeline.h"

namespace {
// Bit for bit: -0 against 0 and NaN against NaN count as different.
bool Same(const Core::ArrowDataItem& a, const Core::ArrowDataItem& b) {
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  return bits(a.timerAppear) == bits(b.timerAppear) && a.indexArrow == b.indexArrow &&
         bits(a.timerTail) == bits(b.timerTail) && a.mustHit == b.mustHit;
}
bool Same(const Core::SongJsonItem& a, const Core::SongJsonItem& b) {
  if (a.notes.size() != b.notes.size() || a.myEvent.size() != b.myEvent.size()) return false;
  for (size_t i = 0; i < a.notes.size(); ++i)
    if (a.notes[i].mustHitSection != b.notes[i].mustHitSection ||
        a.notes[i].lengthInStep != b.notes[i].lengthInStep ||
        a.notes[i].sectionNotes.size() != b.notes[i].sectionNotes.size())
      return false;
  for (size_t i = 0; i < a.myEvent.size(); ++i)
    if (a.myEvent[i].nameEvent != b.myEvent[i].nameEvent ||
        std::bit_cast<uint32_t>(a.myEvent[i].time) != std::bit_cast<uint32_t>(b.myEvent[i].time))
      return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Run();
  {
    const std::string_view text = fuzz::Text(data, size);
    std::string quickError, referenceError;
    std::vector<Core::ArrowDataItem> quick, reference;
    const auto q = Core::ChartParser::Parse(text, quickError, quick);
    const auto r = Core::ChartParser::ParseByElements(text, referenceError, reference);
    if (q.has_value() != r.has_value() || quickError != referenceError) __builtin_trap();
    if (q && !Same(q->song, r->song)) __builtin_trap();
    if (quick.size() != reference.size()) __builtin_trap();
    for (size_t i = 0; i < quick.size(); ++i)
      if (!Same(quick[i], reference[i])) __builtin_trap();
  }
  // The timeline, thinned on the way or sorted after, is the element walk's notes stably
  // sorted and thinned.
  for (auto d : {Core::Difficult::Easy, Core::Difficult::Hard}) {
    auto timeline = Core::ChartLoader::FromText(fuzz::Text(data, size), d, "Jsons/fuzz");
    std::string error;
    std::vector<Core::ArrowDataItem> reference;
    const bool read =
        Core::ChartParser::ParseByElements(fuzz::Text(data, size), error, reference).has_value();
    if (timeline.has_value() != read) __builtin_trap();
    if (!timeline) continue;
    std::stable_sort(reference.begin(), reference.end(),
                     [](const auto& a, const auto& b) { return Core::SortByTimeAppear(a, b) < 0; });
    Core::Optimize(reference, d);
    const auto& items = timeline->lsArrowDataItems;
    if (items.size() != reference.size()) __builtin_trap();
    for (size_t i = 0; i < items.size(); ++i) {
      if (!Same(items[i], reference[i])) __builtin_trap();
      if (items[i].indexArrow < -3 || items[i].indexArrow > 3) __builtin_trap();
    }
  }
  return 0;
}
