#pragma once
// The analytics and remote-configuration service: checks the SDK's dependencies, starts it,
// fetches remote configuration and lets events and user properties through only once ready.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/remote_config_manager.h"
#include "framework/i_service.h"
#include "framework/singleton.h"
#include "platform/analytics.h"

namespace Kestrune {

class AnalyticsSdkManager : public Singleton<AnalyticsSdkManager>, public IService {
 public:
  /// Scene setting: also fetch remote configuration, and count ready only once it settled.
  bool enableRemoteConfig = true;
  /// The dependencies were found available and the SDK was started.
  bool isLoaded = false;
  analytics::DependencyStatus dependencyStatus = analytics::DependencyStatus::UnavailableOther;
  std::unique_ptr<RemoteConfigManager> remoteConfigManager;

  /// The remote-configuration fetch succeeded.
  bool IsRemoteConfigReady() const { return isRemoteConfigReady_; }
  /// The fetch failed and the last good values (or the defaults) were put in force instead,
  /// so the start-up never waits on a fetch that will not come.
  bool IsRemoteConfigFallback() const { return isRemoteConfigFallback_; }
  /// The dependency check has answered (available or not).
  bool IsDependencyChecked() const { return dependencyChecked_; }

  void Initialize() override;
  bool IsSdkReady() const;

  void LogAnalyticsEvent(std::string_view eventName,
                         std::span<const analytics::Parameter> parameters);
  void LogAnalyticsEvent(std::string_view eventName,
                         std::initializer_list<analytics::Parameter> parameters) {
    LogAnalyticsEvent(eventName,
                      std::span<const analytics::Parameter>(parameters.begin(), parameters.size()));
  }
  void LogAnalyticsEvent(std::string_view eventName);
  void LogAnalyticsEvent(std::string_view eventName, std::string_view parameterName, double value);
  /// Sent at once when ready; set while the started SDK waits for its remote answer, it is
  /// kept (the last value per name) and sent when the answer or its fallback is in.
  void SetUserProperty(std::string_view propertyName, std::string_view property);
  void FetchData(std::function<void()> successCallback);
  static analytics::remote::ConfigValue GetConfigValue(std::string_view key);

 private:
  void StartSdk();
  void OnFetchSuccess();
  void OnFetchFailed();
  void SendHeldUserProperties();
  std::vector<std::pair<std::string, std::string>> heldUserProperties_;
  bool isRemoteConfigReady_ = false;
  bool isRemoteConfigFallback_ = false;
  bool dependencyChecked_ = false;
};

}  // namespace Kestrune
