#pragma once
// The first screen's start-up of the outside SDKs: each step waits for the one before, while
// an eight-second bar fills and the game scene loads behind it with its activation held.
// Every wait on an SDK has a bound: one that never answers is logged and left behind, so the
// first screen always ends. Its switches are the advertising layer's global ones.
#include <memory>
#include <string>

#include "framework/scene_name.h"
#include "framework/singleton.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"
#include "platform/rx.h"
#include "platform/tween.h"

namespace Kestrune {

class SdkAutoInitializer : public Kestrune::Singleton<SdkAutoInitializer> {
 public:
  bool enableAppTrackingTransparency = true;
  bool enableAppOpenAd = true;
  bool enableAds = true;
  bool enableAnalyticsSdk = true;
  bool enableDebugLog = true;
  SceneName sceneNameToLoad = SceneName::Main;
  /// Seconds of real time the bar takes to fill.
  float timeLoading = 8;
  eng::Handle<eng::Slider> progressBar;
  /// False when the game starts past the first screen: the SDKs start in the same order and
  /// the banner comes when they are up, without the bar, the scene load, the network overlay
  /// or the first app-open advert.
  bool withFirstScreen = true;

  /// Longest waits, in seconds of real time, before a step that has not answered is left
  /// behind: tracking, attribution, analytics (with its remote fetch), the app-open manager,
  /// the ads facade, the held scene load, and an app-open advert that never comes on screen.
  struct Bounds {
    float tracking = 5, attribution = 5, analytics = 6, appOpen = 3, ads = 3, sceneLoad = 15,
          advertOnScreen = 5;
  } bounds;

  /// The step the routine is in ("ATT", "Attribution", ..., "Done"), for the driver.
  const std::string& currentStep() const { return step_; }
  bool progressBarDone() const { return progressBarDone_; }
  float progressValue() const { return progressValue_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine StartRoutine();
  void StartNetworkCheck();
  void StartProgressBar();
  void CompleteProgressBar();
  void Finish();
  void EnterStep(const char* step, const std::string& line);

  std::string step_ = "None";
  float progressValue_ = 0;
  bool progressBarDone_ = false;
  bool finished_ = false;
  eng::tween::Tween tween_;
  std::shared_ptr<eng::AsyncOperation> load_;
  eng::rx::Disposable offlineSampler_, onlineSampler_;
};

}  // namespace Kestrune
