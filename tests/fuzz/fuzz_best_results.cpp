// best-results.json: what reads as a results table writes back, and that text reads and
// writes back to the same bytes and the same table.
#include "content/save/best_results.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Core::BestResults;
  auto first = BestResults::Decode(fuzz::Text(data, size));
  if (!first) return 0;  // kept aside by the reader
  const std::string once = BestResults::Encode(*first);
  auto second = BestResults::Decode(once);
  if (!second || *second != *first) __builtin_trap();
  if (BestResults::Encode(*second) != once) __builtin_trap();
  return 0;
}
