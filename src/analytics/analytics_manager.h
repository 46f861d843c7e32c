#pragma once
// One operation per analytics event of the game: each builds the event's parameters and hands
// it to the analytics service (behind its readiness gate) and, for some, to attribution too.
#include <string>

namespace Kestrune {

class AnalyticsManager {
 public:
  /// Preference keys of the impression and day counters.
  static constexpr const char* kDaysPlayedKey = "days_played";
  static constexpr const char* kLatestDayKey = "latest_day";

  static void LogEventShowInterstitial(bool hasAds, const std::string& placement);
  /// Counts "impdau_inter_passed" up (kept even when nothing can be sent), then reports it.
  static void LogEventImpdauInterPassed();
  static void LogEventShowReward(bool hasAds, const std::string& placement);
  static void LogEventImpdauRewardPassed();
  static void LogEventClickInterAds();
  static void LogEventClickRewardedVideoAds();
  static void LogEventClickBannerAds();
  static void LogEventClickAOAAds();
  /// Counts distinct days of play and sets "days_playing" once per new day of the year.
  static void SetUserPropertyDayPlaying();
  /// "Yes" while the device reports any network reachability, else "No".
  static std::string HasInternet();
};

}  // namespace Kestrune
