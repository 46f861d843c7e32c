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
  ++h.pops;
  h.lastPopMs = kPopMilliseconds;
}

void Cancel() { ++HapticsStandIn::Current().cancels; }

}  // namespace haptics
