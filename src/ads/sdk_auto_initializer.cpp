#include "ads/sdk_auto_initializer.h"

#include "ads/advertisements.h"
#include "ads/app_open_ad_manager.h"
#include "ads/notices.h"
#include "analytics/analytics_sdk_manager.h"
#include "analytics/app_tracking_transparency.h"
#include "analytics/attribution_manager.h"
#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"

namespace Kestrune {

using Ads::Advertisements;
using Ads::AppOpenAdManager;

void SdkAutoInitializer::Awake() {
  Singleton<SdkAutoInitializer>::Awake();
  // The rest of the advertising layer reads the switches for the whole run.
  Advertisements::enableAdsSetting() = enableAds;
  AppOpenAdManager::enableAppOpenAdSetting() = enableAppOpenAd;
}

void SdkAutoInitializer::Start() { StartCoroutine(StartRoutine()); }

void SdkAutoInitializer::OnDestroy() {
  offlineSampler_.Dispose();
  onlineSampler_.Dispose();
  tween_.Kill();
  Singleton<SdkAutoInitializer>::OnDestroy();
}

void SdkAutoInitializer::EnterStep(const char* step, const std::string& line) {
  step_ = step;
  eng::Debug::Log(line);
}

bool SdkAutoInitializer::TimedOut(double until, const char* step, float bound) const {
  if (eng::Time::unscaledTime() < until) return false;
  eng::Debug::LogWarning(std::string("=== Step ") + step + " gave no answer within " +
                         std::to_string(static_cast<int>(bound)) + " s: going on without it ===");
  return true;
}

eng::Routine SdkAutoInitializer::StartRoutine() {
  eng::Screen::setSleepTimeout(eng::Screen::NeverSleep);
  eng::Application::setTargetFrameRate(60);
  eng::Debug::SetEnabled(enableDebugLog);
  StartNetworkCheck();
  StartProgressBar();

  EnterStep("ATT", "=== Step ATT ===");
  if (enableAppTrackingTransparency) {
    if (auto* att = ATT::AppTrackingTransparency::Instance()) {
      att->Initialize();
      eng::Handle<ATT::AppTrackingTransparency> h(att);
      const double until = eng::Time::unscaledTime() + bounds.tracking;
      while (h && !h->initialized && !TimedOut(until, "ATT", bounds.tracking))
        co_await eng::NextFrame{};
    }
  }

  EnterStep("Attribution", "=== Step Attribution SDK ===");
  if (auto* attribution = AttributionManager::Instance()) {
    attribution->Initialize();
    eng::Handle<AttributionManager> h(attribution);
    const double until = eng::Time::unscaledTime() + bounds.attribution;
    while (h && !h->initialized && !TimedOut(until, "Attribution", bounds.attribution))
      co_await eng::NextFrame{};
  }

  EnterStep("LoadSceneAsync", "=== Step LoadSceneAsync ===");
  load_ = eng::SceneManager::LoadSceneAsync(ToString(sceneNameToLoad), eng::LoadSceneMode::Single);
  if (load_) load_->allowSceneActivation = false;

  EnterStep("Analytics", "=== Step Analytics SDK ===");
  if (enableAnalyticsSdk) {
    if (auto* sdk = AnalyticsSdkManager::Instance()) {
      sdk->Initialize();
      eng::Handle<AnalyticsSdkManager> h(sdk);
      const double until = eng::Time::unscaledTime() + bounds.analytics;
      while (h && !h->IsSdkReady() && !TimedOut(until, "Analytics", bounds.analytics))
        co_await eng::NextFrame{};
    }
  }

  EnterStep("AOA", "=== Step AOA ===");
  if (enableAppOpenAd) {
    if (auto* aoa = AppOpenAdManager::Instance()) {
      aoa->Initialize();
      eng::Handle<AppOpenAdManager> h(aoa);
      const double until = eng::Time::unscaledTime() + bounds.appOpen;
      while (h && !h->initialized && !TimedOut(until, "AOA", bounds.appOpen))
        co_await eng::NextFrame{};
    }
  }

  EnterStep("Ads", "=== Step Ads ===");
  if (enableAds) {
    if (auto* ads = Advertisements::Instance()) {
      ads->Initialize();
      eng::Handle<Advertisements> h(ads);
      const double until = eng::Time::unscaledTime() + bounds.ads;
      while (h && !h->initialized && !TimedOut(until, "Ads", bounds.ads)) co_await eng::NextFrame{};
    }
  }

  EnterStep("LoadSceneAsync Done", "=== Step LoadSceneAsync Done ===");
  {
    const double until = eng::Time::unscaledTime() + bounds.sceneLoad;
    while (load_ && !load_->isDone() && load_->progress() < 0.9f &&
           !TimedOut(until, "LoadSceneAsync", bounds.sceneLoad))
      co_await eng::NextFrame{};
  }

  EnterStep("Show AOA", "=== Step Show AOA ===");
  // Game time: the consent dialog stops the clock, and the game scene waits for its answer.
  co_await eng::WaitForSeconds{1};

  eng::Handle<SdkAutoInitializer> self(this);
  auto* aoa = AppOpenAdManager::IsExist() ? AppOpenAdManager::Instance() : nullptr;
  bool showing = false;
  if (aoa && aoa->IsAppOpenAdAvailable()) {
    showing = aoa->ShowAppOpenAd([self] {
      if (!self) return;
      self->CompleteProgressBar();
      self->Finish();
    });
  } else {
    while (!progressBarDone_) co_await eng::NextFrame{};
    aoa = AppOpenAdManager::IsExist() ? AppOpenAdManager::Instance() : nullptr;
    if (aoa && aoa->IsAppOpenAdAvailable())
      showing = aoa->ShowAppOpenAd([self] {
        if (self) self->Finish();
      });
  }
  if (!showing) {
    Finish();
    co_return;
  }
  // An advert handed over that never comes on screen must not keep the game scene back.
  eng::Handle<AppOpenAdManager> manager(aoa);
  double lastOnScreen = eng::Time::unscaledTime();
  while (!finished_) {
    if (manager && manager->selectedAdvertiser && manager->selectedAdvertiser->IsShowingAd())
      lastOnScreen = eng::Time::unscaledTime();
    else if (eng::Time::unscaledTime() - lastOnScreen >= bounds.advertOnScreen) {
      eng::Debug::LogWarning("=== Step Show AOA: the advert never came on screen: going on ===");
      CompleteProgressBar();
      Finish();
      break;
    }
    co_await eng::NextFrame{};
  }
}

void SdkAutoInitializer::Finish() {
  if (finished_) return;
  finished_ = true;
  step_ = "Done";
  if (auto* ads = Advertisements::Instance())
    ads->ShowBanner(Ads::BannerPosition::BOTTOM, Ads::BannerType::SmartBanner);
  if (load_) load_->allowSceneActivation = true;
}

void SdkAutoInitializer::StartNetworkCheck() {
  auto reachable = [] {
    return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
  };
  offlineSampler_ = eng::rx::Interval(1, true).Subscribe([reachable](const int64_t&) {
    if (!reachable())
      if (auto* overlay = InternetNotAvailable::Instance()) overlay->ShowLoading();
  });
  onlineSampler_ = eng::rx::Interval(1, true).Subscribe([reachable](const int64_t&) {
    if (reachable())
      if (auto* overlay = InternetNotAvailable::Instance()) overlay->HideLoading();
  });
}

void SdkAutoInitializer::StartProgressBar() {
  if (!progressBar) progressBar = eng::FindObjectOfType<eng::Slider>();
  progressValue_ = 0;
  progressBarDone_ = false;
  tween_.Kill();
  eng::Handle<SdkAutoInitializer> self(this);
  tween_ = eng::tween::To(
               [self](float v) {
                 if (!self) return;
                 self->progressValue_ = v;
                 if (self->progressBar) self->progressBar->setValue(v);
               },
               0, 1, timeLoading, this)
               .SetUpdate(true)
               .SetEase(eng::tween::Ease::Linear)
               .OnComplete([self] {
                 if (!self) return;
                 self->progressBarDone_ = true;
                 if (self->progressBar) self->progressBar->setValue(1);
               });
}

void SdkAutoInitializer::CompleteProgressBar() {
  tween_.Kill(true);
  progressValue_ = 1;
  progressBarDone_ = true;
  if (progressBar) progressBar->setValue(1);
}

}  // namespace Kestrune
