#pragma once
// The haptics stand-in: counts what a phone would have felt.
#include "platform/engine/runtime.h"
#include "platform/haptics.h"

namespace haptics {

class HapticsStandIn : public eng::RuntimeService {
 public:
  static HapticsStandIn& Current();
  bool initialized = false;
  /// The global switch; pops while off are not felt (nor counted).
  bool enabled = true;
  int pops = 0;
  int cancels = 0;
  /// Length of the last pop in milliseconds.
  int lastPopMs = 0;
};

}  // namespace haptics
