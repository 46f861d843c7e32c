/*
 * Picks one app-open adapter at start-up and asks it for an advert on two occasions: while a
 * loading screen polls, and when the game returns from the background. Both go through
 * ShowAppOpenAd, which needs Initialize to have run unless the switch is off.
 */
#include "ads/app_open_ad_manager.h"

#include <algorithm>

#include "ads/custom_app_open_ads.h"
#include "framework/run_state.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace Kestrune::Ads {

namespace {
struct AppOpenRunSettings : eng::RuntimeService {
  bool enableAppOpenAd = false;
  AppOpenAdManager::AdapterFactory factory;
};
AppOpenRunSettings& AppOpenSettings() { return detail::RunState<AppOpenRunSettings>(); }
}  // namespace

bool& AppOpenAdManager::enableAppOpenAdSetting() { return AppOpenSettings().enableAppOpenAd; }
AppOpenAdManager::AdapterFactory& AppOpenAdManager::adapterFactory() {
  return AppOpenSettings().factory;
}

void AppOpenAdManager::Initialize() {
  eng::Debug::Log(std::string("Initialize ") + kTypeName);
  if (initialized) return;
  auto entry = std::find_if(
      appOpenAdvertiserSettings.begin(), appOpenAdvertiserSettings.end(),
      [](const AppOpenAdvertiserSettings& s) { return s.platform == SupportedPlatforms::Android; });
  // Without an Android entry the adapter starts with default settings, whose ids are empty
  // strings.
  const AppOpenAdvertiserSettings settings =
      entry != appOpenAdvertiserSettings.end() ? *entry : AppOpenAdvertiserSettings();
  switch (typeAdvertiser) {
    case SupportedAdvertisers::DisplayNetwork: {
      auto& factory = adapterFactory();
      ICustomAppOpenAds* adapter =
          factory ? factory(gameObject()) : gameObject().AddComponent<CustomAppOpenAds>();
      advertiser = AppOpenAdvertiser(adapter, settings);
      break;
    }
    case SupportedAdvertisers::AltMediation:
      break;
    default:
      eng::Debug::LogWarning("Kestrune - Failed to Set up AOA Ads - UnKnow type Advertiser");
      break;
  }
  if (advertiser.advertiserScript) {
    selectedAdvertiser = advertiser.advertiserScript;
    selectedAdvertiser->InitializeAds(settings, isTestAds);
  }
  initialized = true;
}

bool AppOpenAdManager::IsAppOpenAdAvailable() const {
  return selectedAdvertiser && selectedAdvertiser->IsAppOpenAdAvailable();
}

bool AppOpenAdManager::ShowAppOpenAd(std::function<void()> closed) {
  if (!enableAppOpenAdSetting()) {
    if (closed) closed();
    return true;
  }
  // With the switch on but no adapter, the answer is false and the callback never runs, so the
  // caller must carry on by itself.
  if (!initialized || !selectedAdvertiser) return false;
  eng::Debug::Log("AOA loaded from " + selectedAdvertiser->ToString());
  return selectedAdvertiser->ShowAppOpenAd(std::move(closed));
}

void AppOpenAdManager::ShowAOAIfLoadedInLoadingTime() {
  const float now = static_cast<float>(eng::Time::time());
  // The interval counts from the last attempt, not the last call. With lastCheck at 0, a call at
  // 5.2 s tries, one at 5.4 s is skipped, and one at 5.8 s tries again if the first returned
  // false.
  if (now <= 5 || didShowAoALoadingTime || now - lastCheck < 0.5f) return;
  lastCheck = now;
  // With the switch off the answer is true, so polling ends after one attempt although no advert
  // was shown.
  didShowAoALoadingTime = ShowAppOpenAd(nullptr);
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
  if (!paused && !ResumeFromAds && enableAppOpenAdSetting()) ShowAppOpenAd(nullptr);
}

}  // namespace Kestrune::Ads
