#pragma once
// The advert adapter over the ad-mediation SDK, with the game's rules around it: consent
// before the SDK starts, a capping time between interstitials, a short loading overlay before
// one, the game clock stopped while a full-screen advert is up, reloads and retries, the
// reward handed to the caller only when earned, and revenue reported for every impression.
#include <functional>
#include <string>
#include <vector>

#include "ads/custom_ads.h"
#include "platform/ad_mediation.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/rx.h"

namespace Kestrune::Ads {

/// State every adapter shares.
class BaseAds : public eng::Component {
 public:
  bool initialized = false;
  std::function<void(bool, BannerPosition, BannerType)> DisplayResult;
  std::function<void()> OnInterstitialClosed;
  std::function<void(bool)> OnRewardVideoCompleteMethod;
  std::string bannerId, interstitialId, rewardedVideoId;
  BannerPosition bannerPosition = BannerPosition::TOP;
  BannerType bannerType = BannerType::Banner;
  int currentRetryInterstitial = 0;
  bool autoDisableLoadingInter = false;
  /// Earliest game time for the next interstitial.
  float interstitialReadyTime = 0;
  eng::rx::Disposable obInter;
  static constexpr int maxRetryCount = 10;
  bool enableConsent = false;

  void Start() override { interstitialReadyTime = 0; }

 protected:
  void ShowMessage(const std::string& msg);
  void OnInterstitialAvailable();
  void OnInterstitialFailedToShow(const std::string& err);
  void OnRewardVideoAvailable();
  void OnRewardVideoFailedToShow(const std::string& err);
  void OnRewardVideoCompleted();
};

struct ImpressionData {
  std::string CountryCode, NetworkName, AdUnitIdentifier, Placement;
  double Revenue = 0;
  std::string AdFormat;
};

class CustomMediationAds : public BaseAds, public ICustomAds {
 public:
  bool bannerLoaded = false;
  static constexpr float reloadTime = 2.0f;
  bool enableDebugger = false;
  std::string appKey;
  /// The key used when test adverts are asked for (a build setting).
  std::string ID_TEST_APP;
  bool isInitedInterstitial = false, isInitedRewardVideo = false;

  void InitializeAds(const std::vector<AdvertiserSettings>& platformSettings, bool isTestAd,
                     bool enableDebugger, bool enableConsent) override;
  void ContinueConsentFlow() override;
  bool IsRewardVideoAvailable() override;
  bool ShowRewardVideo(std::function<void(bool)> completeMethod,
                       const std::string& placement) override;
  bool IsInterstitialAvailable() override;
  bool ShowInterstitial(std::function<void()> interstitialClosed, const std::string& placement,
                        bool autoDisableLoading) override;
  bool IsBannerAvailable() override { return true; }
  void ShowBanner(BannerPosition position, BannerType bannerType,
                  std::function<void(bool, BannerPosition, BannerType)> displayResult) override;
  void HideBanner() override;
  std::string ToString() const override { return "CustomMediationAds"; }

  void OnApplicationPause(bool paused) override;

 private:
  eng::Routine WaitingConsent(bool consent);
  void SdkInitializationCompletedEvent();
  void InitInterstitial();
  void InitRewardVideo();
  void LoadInterstitial();
  void LoadBanner(BannerPosition position, BannerType bannerType);
  void RetryInterstitial();
  void OnImpression(const admediation::ImpressionData& data);
  eng::Routine AfterGameSeconds(float seconds, std::function<void()> then);
  eng::Routine RewardCompletion();
  void SetResumeFromAds(bool value);
  bool bannerBottom_ = true;
};

}  // namespace Kestrune::Ads
