/*
 * Brings the analytics SDK up and gates its traffic on IsSdkReady. Control runs from Initialize
 * through the dependency answer to StartSdk and, with remote configuration on, a fetch that ends
 * in OnFetchSuccess or OnFetchFailed. Either ending opens the gate and sends the user properties
 * held so far. Until the gate opens, events are dropped, while properties set after the SDK has
 * started are kept.
 */
#include "analytics/analytics_sdk_manager.h"

#include <utility>

#include "analytics/analytics_manager.h"
#include "framework/game_messages.h"
#include "framework/game_utils.h"
#include "platform/engine/log.h"

namespace Kestrune {

void AnalyticsSdkManager::Initialize() {
  eng::Debug::Log("Initialize " + eng::TypeNameOf<AnalyticsSdkManager>());
  if (!remoteConfigManager) remoteConfigManager = std::make_unique<RemoteConfigManager>();
  eng::Handle<AnalyticsSdkManager> self = this;
  analytics::CheckAndFixDependenciesAsync([self](analytics::DependencyStatus status) {
    AnalyticsSdkManager* me = self.get();
    if (!me) return;
    me->dependencyStatus = status;
    // Set before the status is judged, so a failed check also counts as answered.
    me->dependencyChecked_ = true;
    if (status != analytics::DependencyStatus::Available) {
      eng::Debug::LogError(std::string("Could not resolve all analytics SDK dependencies: ") +
                           analytics::ToString(status));
      // isLoaded stays false here, so the gate stays shut and later events are dropped.
      return;
    }
    me->StartSdk();
    // Must follow StartSdk: SetUserProperty discards values while isLoaded is false, and the day
    // counter offers its value only once per new day.
    AnalyticsManager::SetUserPropertyDayPlaying();
    eng::Debug::Log(std::string("Analytics SDK dependency status: ") + analytics::ToString(status));
  });
}

void AnalyticsSdkManager::StartSdk() {
  isLoaded = true;
  analytics::Initialize();
  if (!enableRemoteConfig) return;
  RemoteConfigManager::SetupDefaultConfigs();
  eng::Handle<AnalyticsSdkManager> self = this;
  // Installed before the fetch begins, so that even an immediate failure finds its handler.
  remoteConfigManager->onFetchFailed = [self] {
    if (auto* me = self.get()) me->OnFetchFailed();
  };
  FetchData([self] {
    if (auto* me = self.get()) me->OnFetchSuccess();
  });
}

void AnalyticsSdkManager::OnFetchSuccess() {
  eng::Debug::Log("Fetch Success");
  // Raised before the held properties are sent, because SendHeldUserProperties does nothing while
  // the gate is shut.
  isRemoteConfigReady_ = true;
  SendHeldUserProperties();
  GameMessages::RemoteConfigMessage message;
  message.RemoteConfigMessageAction = GameMessages::RemoteConfigAction::Initialized;
  GameUtils::RaiseMessage(message);
  analytics::remote::ActivateAsync([](bool) {});
}

// Left not ready, the start-up would wait for ever on an offline start: the values last
// fetched (kept by the SDK) or the defaults are put in force and the service goes on.
void AnalyticsSdkManager::OnFetchFailed() {
  // A failure reported after a success must not replace the fetched state with the fallback.
  if (isRemoteConfigReady_) return;
  isRemoteConfigFallback_ = true;
  eng::Debug::LogWarning("Remote configuration not fetched: using the last good values");
  RemoteConfigManager::SetupRemoteConfigs();
  SendHeldUserProperties();
}

bool AnalyticsSdkManager::IsSdkReady() const {
  // With remote configuration off, isLoaded alone is enough; with it on, a started SDK still reads
  // as not ready until one of the two fetch flags is set.
  return isLoaded && (!enableRemoteConfig || isRemoteConfigReady_ || isRemoteConfigFallback_);
}

void AnalyticsSdkManager::LogAnalyticsEvent(std::string_view eventName,
                                            std::span<const analytics::Parameter> parameters) {
  if (!IsSdkReady()) {
    eng::Debug::Log("Analytics SDK is not ready: dropped " + std::string(eventName));
    return;
  }
  analytics::LogEvent(eventName, parameters);
}

void AnalyticsSdkManager::LogAnalyticsEvent(std::string_view eventName) {
  if (IsSdkReady()) analytics::LogEvent(eventName);
}

void AnalyticsSdkManager::LogAnalyticsEvent(std::string_view eventName,
                                            std::string_view parameterName, double value) {
  if (IsSdkReady()) analytics::LogEvent(eventName, {{parameterName, value}});
}

void AnalyticsSdkManager::SetUserProperty(std::string_view propertyName,
                                          std::string_view property) {
  if (IsSdkReady()) {
    analytics::SetUserProperty(propertyName, property);
    return;
  }
  if (!isLoaded) return;  // an SDK that never started sends nothing
  // A property is a state, not an event: the latest value is what the answer will carry.
  std::erase_if(heldUserProperties_, [&](const auto& p) { return p.first == propertyName; });
  // Copied into owned strings, since the views may not outlive this call. Setting "2" and then "3"
  // for one name leaves a single entry, "3".
  heldUserProperties_.emplace_back(std::string(propertyName), std::string(property));
}

void AnalyticsSdkManager::SendHeldUserProperties() {
  if (!IsSdkReady()) return;
  // The exchange empties the list before sending, so a success that follows a fallback does not
  // send the same values twice.
  for (const auto& [name, value] : std::exchange(heldUserProperties_, {}))
    analytics::SetUserProperty(name, value);
}

void AnalyticsSdkManager::FetchData(std::function<void()> successCallback) {
  // FetchData is public and may run before Initialize has made the manager.
  if (!remoteConfigManager) remoteConfigManager = std::make_unique<RemoteConfigManager>();
  remoteConfigManager->FetchData(std::move(successCallback));
}

analytics::remote::ConfigValue AnalyticsSdkManager::GetConfigValue(std::string_view key) {
  return RemoteConfigManager::GetValues(key);
}

}  // namespace Kestrune
