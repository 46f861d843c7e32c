/*
 * Turns advert activity into analytics events. Both show events go through LogShow, which adds the
 * network state at the moment of the call. Both impression events go through CountAndLog, where
 * one string is the preference key as well as the event name, so renaming it would also restart
 * the count.
 */
#include "ads/ads_event_log.h"

#include "platform/analytics.h"
#include "platform/engine/app.h"
#include "platform/engine/prefs.h"

namespace Kestrune::Ads {

namespace {

void LogShow(const char* event, bool hasAds, const std::string& placement) {
  analytics::LogEvent(event, {{"has_ads", std::string(hasAds ? "Yes" : "No")},
                              {"internet_available", AdsEventLog::HasInternet()},
                              {"placement", placement}});
}

// The counter is stored before the event goes out, so it keeps counting across runs even
// when nothing receives the events.
void CountAndLog(const char* key) {
  // A missing key reads as 0, so the first call stores and logs 1; with 4 stored, the next call
  // stores and logs 5.
  const int count = eng::PlayerPrefs::GetInt(key, 0) + 1;
  eng::PlayerPrefs::SetInt(key, count);
  analytics::LogEvent(key, {{"ImpdauPassed", static_cast<int64_t>(count)}});
}

}  // namespace

void AdsEventLog::LogEventShowInterstitial(bool hasAds, const std::string& placement) {
  LogShow(kShowInterstitial, hasAds, placement);
}

void AdsEventLog::LogEventShowReward(bool hasAds, const std::string& placement) {
  LogShow(kShowRewarded, hasAds, placement);
}

void AdsEventLog::LogEventImpdauInterPassed() { CountAndLog(kImpdauInterPassed); }

void AdsEventLog::LogEventImpdauRewardPassed() { CountAndLog(kImpdauRewardPassed); }

std::string AdsEventLog::HasInternet() {
  return eng::Application::internetReachability() == eng::NetworkReachability::NotReachable ? "No"
                                                                                            : "Yes";
}

}  // namespace Kestrune::Ads
