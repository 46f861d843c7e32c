// The --settings file: any text is either a set of known keys with texts, which writes back
// and reads again the same, or refused with a message.
#include <nlohmann/json.hpp>

#include "framework/build_settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Kestrune::BuildSettings;
  std::string error;
  auto values = BuildSettings::Parse(fuzz::Text(data, size), error);
  if (!values) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const std::string text = nlohmann::json(*values).dump();
  auto again = BuildSettings::Parse(text, error);
  if (!again || *again != *values) __builtin_trap();
  return 0;
}
