#pragma once
// The advert events the facade records, and the impression counters kept in preferences.
#include <string>

namespace Kestrune::Ads {

class AdsEventLog {
 public:
  static constexpr const char* kShowInterstitial = "show_interstitial_ads";
  static constexpr const char* kShowRewarded = "show_rewarded_ads";
  static constexpr const char* kImpdauInterPassed = "impdau_inter_passed";
  static constexpr const char* kImpdauRewardPassed = "impdau_reward_passed";

  /// "show_interstitial_ads" with "has_ads", "internet_available" and "placement".
  static void LogEventShowInterstitial(bool hasAds, const std::string& placement);
  /// "show_rewarded_ads", same parameters.
  static void LogEventShowReward(bool hasAds, const std::string& placement);
  /// Counts up "impdau_inter_passed" in the preferences, then logs it as "ImpdauPassed".
  static void LogEventImpdauInterPassed();
  /// Counts up "impdau_reward_passed" in the preferences, then logs it as "ImpdauPassed".
  static void LogEventImpdauRewardPassed();
  /// "Yes" while the device reports any network reachability, else "No".
  static std::string HasInternet();
};

}  // namespace Kestrune::Ads
