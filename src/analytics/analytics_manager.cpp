#include "analytics/analytics_manager.h"

#include "analytics/analytics_event_names.h"
#include "analytics/analytics_sdk_manager.h"
#include "framework/run_state.h"
#include "platform/attribution.h"
#include "platform/engine/app.h"
#include "platform/engine/prefs.h"
#include "platform/wall_clock.h"

namespace Kestrune {

namespace {

struct SdkHandle : eng::RuntimeService {
  eng::Handle<AnalyticsSdkManager> manager;
};

// The manager is absent only while the application quits; asking then must not make one.
// Held in a handle: the instance lookup builds its type name, which events must not pay for.
AnalyticsSdkManager* Sdk() {
  auto& cached = detail::RunState<SdkHandle>().manager;
  if (!cached && AnalyticsSdkManager::IsExist()) cached = AnalyticsSdkManager::Instance();
  return cached.get();
}

void LogShow(const char* event, bool hasAds, const std::string& placement) {
  if (auto* sdk = Sdk()) {
    const std::string internet = AnalyticsManager::HasInternet();
    sdk->LogAnalyticsEvent(event, {{"has_ads", hasAds ? "Yes" : "No"},
                                   {"internet_available", internet},
                                   {"placement", placement}});
  }
  attribution::SendEvent(event, {});
}

// The counter is stored before anything is sent, so it keeps counting across runs even when
// the analytics service never becomes ready.
void CountAndLog(const char* key) {
  const int count = eng::PlayerPrefs::GetInt(key, 0) + 1;
  eng::PlayerPrefs::SetInt(key, count);
  if (auto* sdk = Sdk()) sdk->LogAnalyticsEvent(key, {{"ImpdauPassed", int64_t{count}}});
  attribution::SendEvent(key, {{"ImpdauPassed", std::to_string(count)}});
}

void LogPlain(const char* event) {
  if (auto* sdk = Sdk()) sdk->LogAnalyticsEvent(event);
}

}  // namespace

void AnalyticsManager::LogEventShowInterstitial(bool hasAds, const std::string& placement) {
  LogShow(AnalyticsEventNames::show_interstitial_ads, hasAds, placement);
}

void AnalyticsManager::LogEventImpdauInterPassed() {
  CountAndLog(AnalyticsEventNames::impdau_inter_passed);
}

void AnalyticsManager::LogEventShowReward(bool hasAds, const std::string& placement) {
  LogShow(AnalyticsEventNames::show_rewarded_ads, hasAds, placement);
}

void AnalyticsManager::LogEventImpdauRewardPassed() {
  CountAndLog(AnalyticsEventNames::impdau_reward_passed);
}

void AnalyticsManager::LogEventClickInterAds() {
  LogPlain(AnalyticsEventNames::ad_click_interstitial);
}
void AnalyticsManager::LogEventClickRewardedVideoAds() {
  LogPlain(AnalyticsEventNames::ad_click_reward);
}
void AnalyticsManager::LogEventClickBannerAds() { LogPlain(AnalyticsEventNames::ad_click_banner); }
void AnalyticsManager::LogEventClickAOAAds() { LogPlain(AnalyticsEventNames::ad_click_AOA); }

void AnalyticsManager::SetUserPropertyDayPlaying() {
  int days = eng::PlayerPrefs::GetInt(kDaysPlayedKey, 0);
  const int latest = eng::PlayerPrefs::GetInt(kLatestDayKey, -1);
  const int today = wallclock::DayOfYear();
  // Only the day of the year is compared: a start a year later on the same day is not new.
  if (latest == today) return;
  ++days;
  eng::PlayerPrefs::SetInt(kDaysPlayedKey, days);
  eng::PlayerPrefs::SetInt(kLatestDayKey, today);
  if (auto* sdk = Sdk())
    sdk->SetUserProperty(AnalyticsEventNames::daysPlaying, std::to_string(days));
}

std::string AnalyticsManager::HasInternet() {
  return eng::Application::internetReachability() == eng::NetworkReachability::NotReachable ? "No"
                                                                                            : "Yes";
}

}  // namespace Kestrune
