#pragma once
// Settings of the build that are not code: store and privacy links, the advert networks' keys
// and the names the measurement SDKs know the mediation platform by. They are packaged with
// the content ("Configs/Build Settings") and a file given with --settings overrides them key by
// key. Values are texts; a key the game does not know is refused, so a misspelt one is a fault
// rather than a setting silently ignored.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrune {

class BuildSettings {
 public:
  static constexpr const char* kResourcePath = "Configs/Build Settings";

  // Keys of the packaged file.
  static constexpr const char* kStoreLink = "store_link";
  static constexpr const char* kPrivacyPolicyLink = "privacy_policy_link";
  static constexpr const char* kMediationAppKey = "mediation_app_key";
  static constexpr const char* kMediationTestAppKey = "mediation_test_app_key";
  static constexpr const char* kMediationPlatform = "mediation_platform";
  static constexpr const char* kAttributionMediationName = "attribution_mediation_name";
  static constexpr const char* kAdQualityMediationName = "ad_quality_mediation_name";
  static constexpr const char* kAppOpenAppId = "app_open_app_id";
  static constexpr const char* kAppOpenTier1 = "app_open_unit_tier1";
  static constexpr const char* kAppOpenTier2 = "app_open_unit_tier2";
  static constexpr const char* kAppOpenTier3 = "app_open_unit_tier3";
  static constexpr const char* kAppOpenTestUnit = "app_open_test_unit";
  static constexpr const char* kAnalyticsUrl = "analytics_url";
  static constexpr const char* kConfigUrl = "config_url";

  using Values = std::map<std::string, std::string, std::less<>>;

  /// A settings text: one JSON object of known keys whose values are all texts. On a fault
  /// returns nothing and says what is wrong in `error`.
  static std::optional<Values> Parse(std::string_view text, std::string& error);
  /// Reads and parses a file; the error names the file.
  static std::optional<Values> ReadFile(const std::string& path, std::string& error);

  /// Lays `overrides` over the packaged values for the rest of the current run.
  static void Override(Values overrides);
  /// The current run's value of `key` ("" when no file sets it).
  static std::string Get(std::string_view key);
};

}  // namespace Kestrune
