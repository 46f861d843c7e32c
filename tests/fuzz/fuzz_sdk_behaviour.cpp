// The --sdk file: any text is either read into settings within their ranges or refused with
// a message, never a crash.
#include "fuzz_support.h"
#include "sdk/sdk_behaviour.h"

namespace {
bool Within(const sdk::AdKind& k) {
  const auto rate = [](double v) { return v >= 0 && v <= 1; };
  const auto secs = [](double v) { return v >= 0 && v <= 3600; };
  return rate(k.fill) && rate(k.loadFailureRate) && rate(k.showFailureRate) &&
         secs(k.loadSeconds) && secs(k.length) && secs(k.closableAfter);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Run();
  sdk::SdkBehaviour out;
  std::string error;
  if (!sdk::ParseSdkBehaviour(fuzz::Text(data, size), out, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (!error.empty()) __builtin_trap();
  if (!Within(out.interstitial) || !Within(out.rewarded) || !Within(out.banner) ||
      !Within(out.appOpen))
    __builtin_trap();
  for (const auto& [from, to] : out.offline)
    if (!(from >= 0 && from < to)) __builtin_trap();
  (void)out.OnlineAt(1.0);
  return 0;
}
