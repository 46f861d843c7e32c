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

namespace {

// Whether a start-up SDK has answered its Initialize.
template <class T>
bool Answered(const T& sdk) {
  return sdk.initialized;
}
bool Answered(const AnalyticsSdkManager& sdk) { return sdk.IsSdkReady(); }

// Asks the SDK manager T to start; the handle is empty when there is none.
template <class T>
eng::Handle<T> StartSdk() {
  T* sdk = T::Instance();
  if (sdk) sdk->Initialize();
  return eng::Handle<T>(sdk);
}

// The longest wait of one start-up step, in real time from now. The waits are written as plain
// loops: lambdas holding shared state inside a co_await are not safe with our compiler.
class StepDeadline {
 public:
  StepDeadline(const char* step, float bound)
      : step_(step), bound_(bound), until_(eng::Time::unscaledTime() + bound) {}
  // True (with a warning) once the bound has run out.
  bool Passed() const {
    if (eng::Time::unscaledTime() < until_) return false;
    eng::Debug::LogWarning(std::string("=== Step ") + step_ + " gave no answer within " +
                           std::to_string(static_cast<int>(bound_)) +
                           " s: going on without it ===");
    return true;
  }

 private:
  const char* step_;
  float bound_;
  double until_;
};

}  // namespace

void SdkAutoInitializer::Awake() {
  Singleton<SdkAutoInitializer>::Awake();
  // The rest of the advertising layer reads the switches for the whole run.
  Advertisements::enableAdsSetting() = enableAds;
  AppOpenAdManager::enableAppOpenAdSetting() = enableAppOpenAd;
}

// The routine begins here rather than in Awake, so the global switches are already set when it
// initializes the managers that read them.
void SdkAutoInitializer::Start() { StartCoroutine(StartRoutine()); }

// The samplers and the tween run outside the coroutine, so they are stopped here before the base
// class cleans up.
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

eng::Routine SdkAutoInitializer::StartRoutine() {
  eng::Screen::setSleepTimeout(eng::Screen::NeverSleep);
  eng::Application::setTargetFrameRate(60);
  eng::Debug::SetEnabled(enableDebugLog);
  if (withFirstScreen) {
    StartNetworkCheck();
    StartProgressBar();
  }

  EnterStep("ATT", "=== Step ATT ===");
  if (enableAppTrackingTransparency) {
    const StepDeadline deadline("ATT", bounds.tracking);
    for (auto h = StartSdk<ATT::AppTrackingTransparency>();
         h && !Answered(*h) && !deadline.Passed();)
      co_await eng::NextFrame{};
  }

  EnterStep("Attribution", "=== Step Attribution SDK ===");
  {
    const StepDeadline deadline("Attribution", bounds.attribution);
    for (auto h = StartSdk<AttributionManager>(); h && !Answered(*h) && !deadline.Passed();)
      co_await eng::NextFrame{};
  }

  EnterStep("LoadSceneAsync", "=== Step LoadSceneAsync ===");
  if (withFirstScreen) {
    load_ =
        eng::SceneManager::LoadSceneAsync(ToString(sceneNameToLoad), eng::LoadSceneMode::Single);
    if (load_) load_->allowSceneActivation = false;
  }

  EnterStep("Analytics", "=== Step Analytics SDK ===");
  if (enableAnalyticsSdk) {
    const StepDeadline deadline("Analytics", bounds.analytics);
    for (auto h = StartSdk<AnalyticsSdkManager>(); h && !Answered(*h) && !deadline.Passed();)
      co_await eng::NextFrame{};
  }

  EnterStep("AOA", "=== Step AOA ===");
  if (enableAppOpenAd) {
    const StepDeadline deadline("AOA", bounds.appOpen);
    for (auto h = StartSdk<AppOpenAdManager>(); h && !Answered(*h) && !deadline.Passed();)
      co_await eng::NextFrame{};
  }

  EnterStep("Ads", "=== Step Ads ===");
  if (enableAds) {
    const StepDeadline deadline("Ads", bounds.ads);
    for (auto h = StartSdk<Advertisements>(); h && !Answered(*h) && !deadline.Passed();)
      co_await eng::NextFrame{};
  }

  EnterStep("LoadSceneAsync Done", "=== Step LoadSceneAsync Done ===");
  {
    const StepDeadline deadline("LoadSceneAsync", bounds.sceneLoad);
    while (load_ && !load_->isDone() && load_->progress() < 0.9f && !deadline.Passed())
      co_await eng::NextFrame{};
  }

  if (!withFirstScreen) {
    Finish();
    co_return;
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
  // The no-network overlay belongs to the first screen: past it, menus and lanes stay free.
  offlineSampler_.Dispose();
  onlineSampler_.Dispose();
  // Taken down without a message: the network has not come back.
  if (InternetNotAvailable::IsExist())
    if (auto& overlay = InternetNotAvailable::Instance()->obj) overlay->SetActive(false);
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
      // Taken down without a message: the network has not come back.
      if (InternetNotAvailable::IsExist())
        if (auto& overlay = InternetNotAvailable::Instance()->obj) overlay->SetActive(false);
  });
}

void SdkAutoInitializer::StartProgressBar() {
  // A slider set in the scene wins over the search. None may be found, so each later use checks
  // the handle.
  if (!progressBar) progressBar = eng::FindObjectOfType<eng::Slider>();
  progressValue_ = 0;
  progressBarDone_ = false;
  tween_.Kill();
  eng::Handle<SdkAutoInitializer> self(this);
  // Linear and on real time, so a stopped game clock does not stall the bar: with 8 s to fill, it
  // stands at 0.25 after 2 s.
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
  // The tween is stopped first so that it cannot write an older value over the full bar. The final
  // state is then set outright, whatever the tween had reached.
  tween_.Kill(true);
  progressValue_ = 1;
  progressBarDone_ = true;
  if (progressBar) progressBar->setValue(1);
}

}  // namespace Kestrune
