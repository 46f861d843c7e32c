/*
 * Checks whether a request for an interstitial, a rewarded video or a banner may go ahead, then
 * hands it to a single adapter. Initialize picks that adapter through SelectAdapter and keeps it
 * in selectedAdvertiser, which the show methods test before use, so a request made earlier takes
 * the no-adapter path. The switch, the adapter factory and the banner height live in one per-run
 * settings object, so a value written through an accessor affects later calls.
 */
#include "ads/advertisements.h"

#include <algorithm>

#include "ads/consent_link.h"
#include "ads/custom_mediation_ads.h"
#include "ads/notices.h"
#include "analytics/analytics_manager.h"
#include "analytics/remote_config_manager.h"
#include "framework/run_state.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/routine.h"

namespace Kestrune::Ads {

namespace {

struct AdsRunSettings : eng::RuntimeService {
  bool enableAds = false;
  Advertisements::AdapterFactory mediationFactory;
  float bannerReserved = 0;
};

AdsRunSettings& Settings() { return detail::RunState<AdsRunSettings>(); }

bool AdsEnabled() { return Advertisements::enableAdsSetting(); }

}  // namespace

bool& Advertisements::enableAdsSetting() { return Settings().enableAds; }

Advertisements::AdapterFactory& Advertisements::mediationAdapterFactory() {
  return Settings().mediationFactory;
}

float& Advertisements::bannerReservedHeight() { return Settings().bannerReserved; }

// A missing preference reads as 0, so adverts stay allowed until REMOVE_ADS is stored as non-zero.
bool Advertisements::CanShowAds() { return eng::PlayerPrefs::GetInt("REMOVE_ADS", 0) == 0; }

void Advertisements::Initialize() {
  eng::Debug::Log(std::string("Initialize ") + kTypeName);
  if (initialized) return;
  InstallConsentLink();
  // The selection runs inside this call: a routine runs up to its first suspension at once.
  auto selection = [](Advertisements* self) -> eng::Routine {
    self->SelectAdapter();
    // The co_await is what makes this lambda a coroutine. The object comes in as a parameter, not
    // a capture, because parameters are copied into the coroutine's frame, while captures would
    // die with the lambda when Initialize returns.
    co_await eng::NextFrame{};
  };
  if (gameObject().activeInHierarchy())
    StartCoroutine(selection(this));
  else
    SelectAdapter();
}

void Advertisements::SelectAdapter() {
  switch (typeAdvertiser) {
    case SupportedAdvertisers::DisplayNetwork:
      break;  // that network serves only app-open adverts
    case SupportedAdvertisers::AltMediation:
    case SupportedAdvertisers::Mediation: {
      auto& factory = mediationAdapterFactory();
      ICustomAds* adapter =
          factory ? factory(gameObject()) : gameObject().AddComponent<CustomMediationAds>();
      // AltMediation looks up the Mediation entry too, so both types run with the same settings.
      // Without such an entry advertiser keeps its earlier value, by default type None, and the
      // adapter just made is not selected.
      auto entry = std::find_if(advertisers.begin(), advertisers.end(), [](const Advertiser& a) {
        return a.advertiser == SupportedAdvertisers::Mediation;
      });
      if (entry != advertisers.end())
        advertiser =
            Advertiser(adapter, SupportedAdvertisers::Mediation, entry->advertiserSettings);
      break;
    }
    default:
      eng::Debug::LogWarning("Kestrune - Failed to Set up Mobile Ads - UnKnow type Advertiser");
      break;
  }
  if (advertiser.advertiser != SupportedAdvertisers::None) {
    selectedAdvertiser = advertiser.advertiserScript;
    if (selectedAdvertiser)
      selectedAdvertiser->InitializeAds(advertiser.advertiserSettings, isTestAds, enableDebugger,
                                        enableConsentFlow);
  } else {
    selectedAdvertiser = nullptr;
  }
  // Set even when no adapter was selected, so a later Initialize does not try again.
  initialized = true;
}

void Advertisements::ContinueConsentFlow() {
  if (selectedAdvertiser) selectedAdvertiser->ContinueConsentFlow();
}

void Advertisements::ShowInterstitial(InterstitialClosed closed, const std::string& placement,
                                      bool autoDisableLoading) {
  const bool allowed = AdsEnabled() && RemoteConfigManager::enableInterAds() && CanShowAds();
  if (!allowed || !selectedAdvertiser) {
    if (closed) closed();
    return;
  }
  eng::Debug::Log("Interstitial loaded from " + selectedAdvertiser->ToString());
  // The callback is moved away here, so from this point only the adapter can run it. A refusal is
  // still logged, with shown false, but not counted as an impression.
  const bool shown =
      selectedAdvertiser->ShowInterstitial(std::move(closed), placement, autoDisableLoading);
  AnalyticsManager::LogEventShowInterstitial(shown, placement);
  if (shown) AnalyticsManager::LogEventImpdauInterPassed();
}

// REMOVE_ADS is not consulted here, so a player who removed adverts can still ask for rewarded
// videos.
bool Advertisements::ShowRewardedVideo(CompleteMethod complete, const std::string& placement) {
  if (!AdsEnabled()) {
    if (complete) complete(true);
    return false;
  }
  if (!selectedAdvertiser) {
    if (auto* notice = AdsNotAvailable::Instance()) notice->Show();
    return false;
  }
  eng::Debug::Log("Rewarded video loaded from " + selectedAdvertiser->ToString());
  const bool shown = selectedAdvertiser->ShowRewardVideo(std::move(complete), placement);
  AnalyticsManager::LogEventShowReward(shown, placement);
  if (!shown) return false;
  AnalyticsManager::LogEventImpdauRewardPassed();
  return true;
}

// Ignores the advert switch: with adverts off and no adapter it answers false, although
// ShowRewardedVideo would then grant the reward at once.
bool Advertisements::IsRewardVideoAvailable() const {
  if (!advertiser.advertiserScript) return false;
  return advertiser.advertiserScript->IsRewardVideoAvailable();
}

void Advertisements::ShowBanner(BannerPosition position, BannerType bannerType) {
  if (AdsEnabled() && CanShowAds()) LoadBanner(position, bannerType);
}

void Advertisements::LoadBanner(BannerPosition position, BannerType bannerType) {
  if (!selectedAdvertiser) {
    eng::Debug::LogError("No Banners Available");
    return;
  }
  eng::Debug::Log("Banner loaded from " + selectedAdvertiser->ToString());
  // The empty callback drops whatever outcome the adapter reports for the banner.
  selectedAdvertiser->ShowBanner(position, bannerType, [](bool, BannerPosition, BannerType) {});
}

}  // namespace Kestrune::Ads
