/*
 * Runs banners, interstitials and rewarded videos through the mediation SDK. InitializeAds settles
 * consent first, either from the stored answer or by showing the dialog and waiting for
 * ContinueConsentFlow; WaitingConsent then configures and starts the SDK, and its completion event
 * installs the handlers and requests the first adverts. A show call stores the caller's callback,
 * and the SDK's events later take it out and run it. Full-screen adverts share two switches, the
 * time scale and ResumeFromAds, which the show paths set and the close and failure handlers
 * restore.
 */
#include "ads/custom_mediation_ads.h"

#include <algorithm>
#include <cctype>

#include "ads/advertisements.h"
#include "ads/app_open_ad_manager.h"
#include "ads/notices.h"
#include "analytics/analytics_manager.h"
#include "analytics/consent_dialog.h"
#include "analytics/remote_config_manager.h"
#include "framework/build_settings.h"
#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/time.h"

namespace Kestrune::Ads {

namespace {
void Log(const std::string& line) { eng::Debug::Log("[Mediation] " + line); }
std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char may hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
}  // namespace

// The overlay carries its own fixed caption, so the text passed in is not displayed.
void BaseAds::ShowMessage(const std::string&) {
  if (auto* notice = AdsNotAvailable::Instance()) notice->Show();
}
void BaseAds::OnInterstitialAvailable() {
  eng::Debug::Log(gameObject().name() + "OnInterstitialAvailable()");
}
void BaseAds::OnInterstitialFailedToShow(const std::string& err) {
  eng::Debug::Log(gameObject().name() + "LogEventInterstitialFailToShow() - " + err);
}
void BaseAds::OnRewardVideoAvailable() {
  eng::Debug::Log(gameObject().name() + "OnRewardVideoAvailable()");
}
void BaseAds::OnRewardVideoFailedToShow(const std::string& err) {
  eng::Debug::Log(gameObject().name() + "LogEventRewardVideoFailToShow() - " + err);
}
void BaseAds::OnRewardVideoCompleted() {
  eng::Debug::Log(gameObject().name() + "LogEventRewardAdComplete()");
}

void CustomMediationAds::SetResumeFromAds(bool value) {
  if (auto* aoa = AppOpenAdManager::Instance()) aoa->ResumeFromAds = value;
}

// Both parameters are taken by value so that they live in the coroutine's own frame; a reference
// to the caller's lambda would dangle after the wait.
eng::Routine CustomMediationAds::AfterGameSeconds(float seconds, std::function<void()> then) {
  co_await eng::WaitForSeconds{seconds};
  then();
}

void CustomMediationAds::InitializeAds(const std::vector<AdvertiserSettings>& platformSettings,
                                       bool isTestAd, bool debugger, bool consentFlow) {
  // This flag is set only when the SDK reports completion, not when the start is requested.
  if (initialized) return;
  Log("Start initialising");
  auto android = std::find_if(
      platformSettings.begin(), platformSettings.end(),
      [](const AdvertiserSettings& s) { return s.platform == SupportedPlatforms::Android; });
  if (android == platformSettings.end()) {
    eng::Debug::LogError("[Mediation] no Android settings: the SDK cannot start");
    return;
  }
  ID_TEST_APP = BuildSettings::Get(BuildSettings::kMediationTestAppKey);
  appKey = isTestAd ? ID_TEST_APP : android->appId;
  enableConsent = consentFlow;
  enableDebugger = debugger;
  // Without the consent flow the value stays true but is never sent, because WaitingConsent calls
  // SetConsent only when enableConsent is set.
  bool consent = true;
  if (enableConsent) {
    // -1 means no answer is stored yet, 0 a refusal and a positive value acceptance.
    const int stored = eng::PlayerPrefs::GetInt(ConsentDialog::kAcceptConsent, -1);
    if (stored < 0) {
      if (auto* dialog = ConsentDialog::Setup()) dialog->Show();
      // The SDK stays unstarted here. The dialog's answer reaches ContinueConsentFlow, which
      // starts it using the appKey and flags stored above.
      return;
    }
    consent = stored != 0;
  }
  StartCoroutine(WaitingConsent(consent));
}

void CustomMediationAds::ContinueConsentFlow() {
  // Reads the answer back from the preferences, so it must be stored before this call. Both 0 and
  // a missing value count as a refusal.
  StartCoroutine(WaitingConsent(eng::PlayerPrefs::GetInt(ConsentDialog::kAcceptConsent, -1) > 0));
}

// Everything is configured before Init: the SDK learns the consent value before it starts, and the
// completion handler is in place before it can fire.
eng::Routine CustomMediationAds::WaitingConsent(bool consent) {
  co_await eng::WaitForSeconds{1};
  admediation::SetClientSideCallbacks(true);
  admediation::SetNetworkStateTracking(true);
  if (enableDebugger) {
    Log("plug-in " + admediation::PluginVersion() + ", advertiser id " +
        admediation::AdvertiserId());
    admediation::ValidateIntegration();
  }
  if (enableConsent) {
    admediation::SetConsent(consent);
    Log(std::string("consent ") + (consent ? "true" : "false"));
  }
  eng::Handle<CustomMediationAds> self(this);
  admediation::events().onInitializationCompleted = [self] {
    if (self) self->SdkInitializationCompletedEvent();
  };
  admediation::Init(appKey);
}

// The handlers go in before the first load, so no early banner event is missed. Each one holds a
// handle and checks it, because the SDK's event table can outlive this component.
void CustomMediationAds::SdkInitializationCompletedEvent() {
  eng::Handle<CustomMediationAds> self(this);
  auto& ev = admediation::events();
  ev.onImpressionDataReady = [self](const admediation::ImpressionData& d) {
    if (self) self->OnImpression(d);
  };
  ev.onBannerLoaded = [self] {
    Log("Banner loaded");
    // Only a bottom banner takes room from the layout; one at the top reserves 0.
    if (self)
      Advertisements::bannerReservedHeight() =
          self->bannerBottom_ ? admediation::BannerHeight() : 0;
  };
  ev.onBannerLoadFailed = [self](int code, const std::string& description) {
    if (!self) return;
    Log("Banner failed to load " + std::to_string(code) + "-" + description);
    self->bannerLoaded = false;
    // Banner reloads have no retry limit, unlike interstitials: each failure schedules another
    // attempt one second later.
    self->StartCoroutine(self->AfterGameSeconds(1, [self] {
      if (self) self->LoadBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
    }));
  };
  ev.onBannerClicked = [] { AnalyticsManager::LogEventClickBannerAds(); };
  // Must be set before LoadBanner, which returns early while it is false.
  initialized = true;
  if (Advertisements::CanShowAds()) {
    LoadBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
    InitInterstitial();
  }
  // Outside the CanShowAds check, so rewarded videos stay available to players who see no banners
  // or interstitials.
  InitRewardVideo();
  Log("Initialisation complete");
}

void CustomMediationAds::InitInterstitial() {
  // The flag keeps a repeated call from installing the handlers and requesting an advert again. It
  // is set only after CanShowAds passes, so a call refused for that reason can succeed later.
  if (!Advertisements::CanShowAds() || isInitedInterstitial) return;
  isInitedInterstitial = true;
  eng::Handle<CustomMediationAds> self(this);
  auto& ev = admediation::events();
  ev.onInterstitialReady = [self] {
    if (!self) return;
    Log("Interstitial ready");
    // A successful load ends the run of failures, so the next one gets the full number of retries.
    self->currentRetryInterstitial = 0;
    self->OnInterstitialAvailable();
  };
  ev.onInterstitialLoadFailed = [self](int code, const std::string& description) {
    if (!self) return;
    Log(self->ToString() + " Interstitial Failed To Load " + std::to_string(code) + "-" +
        description);
    self->RetryInterstitial();
  };
  ev.onInterstitialShowSucceeded = [self] {
    Log("Interstitial shown");
    if (self) self->currentRetryInterstitial = 0;
  };
  ev.onInterstitialShowFailed = [self](int code, const std::string& description) {
    if (!self) return;
    Log(self->ToString() + " Interstitial Failed To Show " + std::to_string(code) + "-" +
        description);
    // Undoes what ShowInterstitial set up: the stopped clock, the loading overlay and the
    // ResumeFromAds flag.
    eng::Time::setTimeScale(1);
    if (auto* loading = LoadingAdsCanvas::Instance()) loading->HideLoading();
    self->SetResumeFromAds(false);
    self->OnInterstitialFailedToShow(description);
    self->RetryInterstitial();
    // The caller waits for this to leave its screen (home, restart, the next song): a failed
    // advert must not keep it there.
    if (auto closed = std::move(self->OnInterstitialClosed)) {
      // A moved-from std::function has an unspecified value, hence the explicit clear. It comes
      // before the call so that a callback which starts another interstitial keeps the one it has
      // just stored.
      self->OnInterstitialClosed = nullptr;
      closed();
    }
  };
  ev.onInterstitialClicked = [] {
    Log("Interstitial clicked");
    AnalyticsManager::LogEventClickInterAds();
  };
  ev.onInterstitialClosed = [self] {
    if (!self) return;
    Log("Interstitial closed");
    eng::Time::setTimeScale(1);
    // Capping counts from the close, not from the show: closed at game time 100 with a capping
    // time of 30, the next interstitial is allowed from 130.
    self->interstitialReadyTime =
        static_cast<float>(eng::Time::time()) +
        static_cast<float>(RemoteConfigManager::interstitialCappingTime());
    // ResumeFromAds stays set for one more second, so a return to the foreground that comes with
    // the close does not open an app-open advert. The caller's callback waits for the same delay.
    self->StartCoroutine(self->AfterGameSeconds(1, [self] {
      if (!self) return;
      self->SetResumeFromAds(false);
      if (auto closed = std::move(self->OnInterstitialClosed)) closed();
      self->OnInterstitialClosed = nullptr;
      self->LoadInterstitial();
      if (self->autoDisableLoadingInter)
        if (auto* loading = LoadingAdsCanvas::Instance()) loading->HideLoading();
    }));
  };
  LoadInterstitial();
}

// Allows ten retries in a row, each reloadTime after its failure. Load and show failures share the
// counter; an advert becoming ready or being shown resets it, and at the limit no further retry is
// scheduled.
void CustomMediationAds::RetryInterstitial() {
  if (currentRetryInterstitial >= maxRetryCount) return;
  ++currentRetryInterstitial;
  Log("Retry interstitial " + std::to_string(currentRetryInterstitial));
  eng::Handle<CustomMediationAds> self(this);
  StartCoroutine(AfterGameSeconds(reloadTime, [self] {
    if (self) self->LoadInterstitial();
  }));
}

void CustomMediationAds::InitRewardVideo() {
  if (isInitedRewardVideo) return;
  isInitedRewardVideo = true;
  eng::Handle<CustomMediationAds> self(this);
  auto& ev = admediation::events();
  ev.onRewardedVideoRewarded = [self](int amount) {
    if (!self) return;
    Log("Rewarded " + std::to_string(amount));
    eng::Time::setTimeScale(1);
    self->StartCoroutine(self->RewardCompletion());
  };
  // Closing alone does not run the caller's callback; only the rewarded event does, so a video
  // closed early pays nothing.
  ev.onRewardedVideoClosed = [self] {
    Log("Rewarded video closed");
    eng::Time::setTimeScale(1);
    if (self) self->SetResumeFromAds(false);
  };
  ev.onRewardedVideoShowFailed = [self](int code, const std::string& description) {
    eng::Debug::LogError("[Mediation] Rewarded video failed to show " + std::to_string(code) + "-" +
                         description);
    eng::Time::setTimeScale(1);
    if (!self) return;
    self->SetResumeFromAds(false);
    self->OnRewardVideoFailedToShow(description);
  };
  ev.onRewardedVideoReady = [self] {
    Log("Rewarded video ready");
    if (self) self->OnRewardVideoAvailable();
  };
  ev.onRewardedVideoClicked = [](const std::string& reward) {
    Log("Rewarded video clicked " + reward);
    AnalyticsManager::LogEventClickRewardedVideoAds();
  };
}

// Hands out the reward one frame after the SDK's event, then keeps ResumeFromAds set for another
// second.
eng::Routine CustomMediationAds::RewardCompletion() {
  co_await eng::NextFrame{};
  if (auto complete = std::move(OnRewardVideoCompleteMethod)) {
    // Cleared before the call, so a second rewarded event for the same video finds no callback and
    // cannot pay twice.
    OnRewardVideoCompleteMethod = nullptr;
    complete(true);
    OnRewardVideoCompleted();
  }
  co_await eng::WaitForSeconds{1};
  SetResumeFromAds(false);
}

bool CustomMediationAds::IsRewardVideoAvailable() {
  return initialized && admediation::IsRewardedVideoAvailable();
}

// On false the callback is neither stored nor run, and the player sees the notice instead. On true
// it runs later, and only if the reward is earned.
bool CustomMediationAds::ShowRewardVideo(std::function<void(bool)> completeMethod,
                                         const std::string& placement) {
  if (!IsRewardVideoAvailable()) {
    ShowMessage("Ads not ready yet!");
    return false;
  }
  OnRewardVideoCompleteMethod = std::move(completeMethod);
  // Set before the SDK takes over the screen, so the foreground check in the app-open adapter
  // already sees it.
  SetResumeFromAds(true);
  eng::Time::setTimeScale(0);
  admediation::ShowRewardedVideo(placement);
  return true;
}

bool CustomMediationAds::IsInterstitialAvailable() {
  const bool ready = admediation::IsInterstitialReady();
  Log(std::string("IsInterstitialAvailable initialized=") + (initialized ? "true" : "false") +
      " ready=" + (ready ? "true" : "false"));
  return initialized && ready;
}

bool CustomMediationAds::ShowInterstitial(std::function<void()> interstitialClosed,
                                          const std::string& placement, bool autoDisableLoading) {
  // The comparison includes equality: with a ready time of 130, a request at exactly 130 goes
  // through.
  if (IsInterstitialAvailable() && interstitialReadyTime <= eng::Time::time()) {
    OnInterstitialClosed = std::move(interstitialClosed);
    autoDisableLoadingInter = autoDisableLoading;
    if (auto* loading = LoadingAdsCanvas::Instance()) loading->ShowLoading();
    // Drops a show still pending from an earlier call, so two quick requests do not both reach the
    // SDK.
    obInter.Dispose();
    eng::Handle<CustomMediationAds> self(this);
    // The half-second delay leaves the loading overlay on screen before the advert covers it. The
    // placement is captured by value because the caller's string may be gone by then.
    obInter = eng::rx::Timer(0.5, true).Subscribe([self, placement](const int64_t&) {
      if (!self) return;
      self->SetResumeFromAds(true);
      admediation::ShowInterstitial(placement);
      eng::Time::setTimeScale(0);
    });
    obInter.AddTo(this);
    // True is returned before the SDK call is made; a later failure arrives through
    // onInterstitialShowFailed, which still runs the callback.
    return true;
  }
  Log("Interstitial not available or not ready Capping-Time");
  // On refusal the callback runs at once, before false is returned, so the caller must not run its
  // own continuation as well.
  if (interstitialClosed) interstitialClosed();
  LoadInterstitial();
  return false;
}

void CustomMediationAds::LoadInterstitial() {
  Log("Load interstitial");
  admediation::LoadInterstitial();
}

void CustomMediationAds::ShowBanner(BannerPosition position, BannerType type,
                                    std::function<void(bool, BannerPosition, BannerType)>) {
  LoadBanner(position, type);
}

void CustomMediationAds::LoadBanner(BannerPosition position, BannerType) {
  // Before the SDK is up its banner events have no handlers, so the bars would never make room
  // for the strip; the SDK's start loads the bottom banner itself.
  if (!initialized) {
    Log("Banner waits for the SDK to start");
    return;
  }
  Log("Load banner");
  // Recorded before the request because onBannerLoaded reads it to decide whether to reserve
  // height.
  bannerBottom_ = position == BannerPosition::BOTTOM;
  admediation::LoadBanner(position == BannerPosition::BOTTOM ? admediation::BannerPosition::Bottom
                                                             : admediation::BannerPosition::Top);
}

void CustomMediationAds::HideBanner() {
  Log("Hide banner");
  // The banner is destroyed, not just hidden, so showing it again needs a new load. The reserved
  // height is released with it.
  admediation::DestroyBanner();
  Advertisements::bannerReservedHeight() = 0;
}

void CustomMediationAds::OnImpression(const admediation::ImpressionData& d) {
  Log(d.ToString() + " " + d.AllData() + " Ad revenue paid");
  // The fields are filled by position, so this order must follow the struct's declaration. As
  // written, auctionId is reported as ad_unit_name and adUnit as ad_format.
  ImpressionData data{d.country, d.adNetwork, d.auctionId, d.placement, d.revenue, d.adUnit};
  const std::string platform = BuildSettings::Get(BuildSettings::kMediationPlatform);
  // Only the event name uses the lower-case form: a platform of "Abc" logs "ad_Impression_abc"
  // with ad_platform "Abc".
  analytics::LogEvent("ad_Impression_" + Lower(platform), {{"ad_platform", platform},
                                                           {"ad_source", data.NetworkName},
                                                           {"ad_unit_name", data.AdUnitIdentifier},
                                                           {"currency", std::string("USD")},
                                                           {"value", data.Revenue},
                                                           {"placement", data.Placement},
                                                           {"country_code", data.CountryCode},
                                                           {"ad_format", data.AdFormat}});
  // Reports the same revenue a second time, to attribution; both reports name the currency as USD.
  attribution::LogAdRevenue(
      {data.NetworkName, BuildSettings::Get(BuildSettings::kAttributionMediationName), "USD",
       data.Revenue},
      {{"country", d.country},
       {"ad_unit", d.adUnit},
       {"ad_type", d.instanceName},
       {"placement", d.placement},
       {"ecpm_payload", d.encryptedCpm}});
}

void CustomMediationAds::OnApplicationPause(bool paused) {
  admediation::OnApplicationPause(paused);
}

}  // namespace Kestrune::Ads
