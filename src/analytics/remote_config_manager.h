#pragma once
// Feature switches and advert timings from remote configuration, with built-in defaults.
// The values are class-wide but live per run (one Runtime is one launch of the app).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"

namespace Kestrune {

/// Remote-configuration key texts.
struct Keys {
  static constexpr const char* ConfigAdCappingTime = "ad_capping_time";
  static constexpr const char* ConfigIntersStartLevel = "inters_start_level";
  static constexpr const char* ConfigPopupRateUsLevel = "popup_rate_us_level";
  static constexpr const char* EnableInterAds = "zyntra2_enable_inter";
  static constexpr const char* EnablePopUpNewSong = "zyntra2_enable_new_song";
};

class RemoteConfigManager {
 public:
  /// Minimum game time in seconds between an interstitial's close and the next one (0).
  static int& interstitialCappingTime();
  /// Fetched and kept; no rule reads it (2).
  static int& interstitialStartLevel();
  /// Levels for the rating popup, from a comma-separated text; empty before a fetch.
  static std::vector<int>& levelRateGamePopUp();
  /// Interstitials allowed at the ads facade (true).
  static bool& enableInterAds();
  /// The hot-new-song popup may show (true).
  static bool& enablePopUpNewSong();

  /// Registers the built-in defaults with the SDK.
  static void SetupDefaultConfigs();
  /// Hands `defaults` (when given) to the SDK; failures are swallowed.
  static void SetupDefaultConfigs(const analytics::remote::Defaults* defaults);
  /// Copies the values in force into the static fields ("popup_rate_us_level" parsed last).
  static void SetupRemoteConfigs();
  static analytics::remote::ConfigValue GetValues(std::string_view key);
  /// Why `value` cannot stand for `key` (a wrong type or out of range); empty when it can,
  /// for keys the game does not read and for the rating levels (read up to their first wrong
  /// piece). The SDK checks every fetched value with it.
  static std::string CheckValue(std::string_view key, const analytics::remote::ConfigValue& value);

  /// Fetches with no cache; `fetchSuccessCallback` runs when the fetch succeeded.
  void FetchData(std::function<void()> fetchSuccessCallback);
  void FetchComplete(analytics::remote::TaskStatus task);

  RemoteConfigManager() = default;
  RemoteConfigManager(const RemoteConfigManager&) = delete;
  RemoteConfigManager& operator=(const RemoteConfigManager&) = delete;

  std::function<void()> mFetchSuccessCallback;
  /// Runs when a fetch ends without success (the service decides what to do then).
  std::function<void()> onFetchFailed;

 private:
  // A completion that arrives after this manager is gone is dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Kestrune
