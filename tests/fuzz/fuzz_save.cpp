// The save: what reads as a save writes back, and that text reads and writes back to the same
// bytes.
#include "content/save/game_save.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Core::GameSave first;
  try {
    first = Core::GameSave::FromJson(fuzz::Text(data, size));
  } catch (const std::exception&) {
    return 0;  // a bad file: kept aside by the save manager
  }
  const std::string once = first.ToJson();
  const std::string twice = Core::GameSave::FromJson(once).ToJson();
  if (once != twice) __builtin_trap();
  return 0;
}
