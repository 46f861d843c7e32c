/*
 * Asks the analytics SDK to check its dependencies and logs the answer when it comes; the callback
 * captures nothing, so no object has to outlive the check.
 */
#include "analytics/analytics_sdk_init.h"

#include <string>

#include "platform/analytics.h"
#include "platform/engine/log.h"

namespace Kestrune {

void AnalyticsSdkInit::Init() {
  analytics::CheckAndFixDependenciesAsync([](analytics::DependencyStatus status) {
    if (status == analytics::DependencyStatus::Available)
      eng::Debug::Log("Analytics SDK dependencies are available");
    else
      eng::Debug::LogError(std::string("Could not resolve all analytics SDK dependencies: ") +
                           analytics::ToString(status));
  });
}

}  // namespace Kestrune
