// The haptics library in the browser: the phone's own vibration (navigator.vibrate, where the
// browser has it), counted as the stand-in counts so the driver sees the same figures.
#include <emscripten.h>

#include "sdk/haptics_standin.h"

namespace haptics {

namespace {
constexpr int kPopMilliseconds = 50;

// The page may leave vibration out (navigator.vibrate missing, or refused without a gesture).
// (No "!==" in here: the formatter takes the script for C++ and splits it.)
EM_JS(void, WebVibrate, (int ms), {
  try {
    if (typeof navigator != 'undefined' && navigator.vibrate) navigator.vibrate(ms);
  } catch (e) {
  }
});
}  // namespace

HapticsStandIn& HapticsStandIn::Current() {
  return eng::Runtime::Current().Service<HapticsStandIn>();
}

void Init() { HapticsStandIn::Current().initialized = true; }

void Pop() {
  auto& h = HapticsStandIn::Current();
  if (!h.enabled) return;
  ++h.pops;
  h.lastPopMs = kPopMilliseconds;
  WebVibrate(kPopMilliseconds);
}

void Cancel() {
  ++HapticsStandIn::Current().cancels;
  WebVibrate(0);
}

void SetEnabled(bool on) { HapticsStandIn::Current().enabled = on; }
bool Enabled() { return HapticsStandIn::Current().enabled; }

}  // namespace haptics
