/*
 * Records the haptic calls in a service of the current runtime: a pop changes the count and length
 * only while the switch is on, whereas a cancel is counted either way.
 */
#include "sdk/haptics_standin.h"

namespace haptics {

namespace {
constexpr int kPopMilliseconds = 50;
}

HapticsStandIn& HapticsStandIn::Current() {
  return eng::Runtime::Current().Service<HapticsStandIn>();
}

void Init() { HapticsStandIn::Current().initialized = true; }

void Pop() {
  auto& h = HapticsStandIn::Current();
  if (!h.enabled) return;
  ++h.pops;
  h.lastPopMs = kPopMilliseconds;
}

void Cancel() { ++HapticsStandIn::Current().cancels; }

void SetEnabled(bool on) { HapticsStandIn::Current().enabled = on; }
bool Enabled() { return HapticsStandIn::Current().enabled; }

}  // namespace haptics
