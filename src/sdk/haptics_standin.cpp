/*
 * Free functions that keep their switch and counters in a service of the current runtime and pass
 * vibrations on to the device.
 */
#include "sdk/haptics_standin.h"

#include "sdk/haptics_device.h"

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
  DeviceVibrate(kPopMilliseconds);
}

// A cancel is counted and reaches the device even while pops are switched off.
void Cancel() {
  ++HapticsStandIn::Current().cancels;
  DeviceVibrate(0);
}

void SetEnabled(bool on) { HapticsStandIn::Current().enabled = on; }
bool Enabled() { return HapticsStandIn::Current().enabled; }

}  // namespace haptics
