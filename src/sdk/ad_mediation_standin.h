#pragma once
// What the ad-mediation stand-in was told, for tests and the driver.
#include <optional>
#include <string>

#include "platform/ad_mediation.h"

namespace admediation {

struct StandInReport {
  int initCalls = 0;
  std::string appKey;
  bool initialized = false;
  /// Unset until the game passes a consent answer.
  std::optional<bool> consent;
  bool clientSideCallbacks = false;
  int interstitialLoads = 0;
  int impressions = 0;
};
StandInReport& Report();

}  // namespace admediation
