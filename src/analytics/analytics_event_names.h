/*
 * Gathers the texts under which adverts and days of play are reported, so the code that logs them
 * shares one spelling.
 */
#pragma once

namespace Kestrune {

/// Event and user-property names of the reporting contract.
struct AnalyticsEventNames {
  // CountAndLog also uses this text as the preference key of its counter, so changing it restarts
  // the stored count.
  static constexpr const char* impdau_inter_passed = "impdau_inter_passed";
  static constexpr const char* impdau_reward_passed = "impdau_reward_passed";
  static constexpr const char* show_interstitial_ads = "show_interstitial_ads";
  static constexpr const char* ad_click_interstitial = "ad_click_interstitial";
  static constexpr const char* show_rewarded_ads = "show_rewarded_ads";
  static constexpr const char* ad_click_reward = "ad_click_reward";
  static constexpr const char* ad_click_banner = "ad_click_banner";
  static constexpr const char* daysPlaying = "days_playing";
  static constexpr const char* ad_click_AOA = "ad_OnAdDidRecordImpression_aoa";
};

}  // namespace Kestrune
