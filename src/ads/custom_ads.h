#pragma once
// The interface of an advert adapter and the enumerations of the advert settings.
#include <functional>
#include <string>
#include <vector>

namespace Kestrune::Ads {

enum class SupportedAdvertisers { None = 0, DisplayNetwork = 1, AltMediation = 2, Mediation = 3 };
enum class SupportedPlatforms { Android = 0, IOS = 1, Windows = 2 };
enum class BannerPosition { TOP = 0, BOTTOM = 1 };
enum class BannerType { Banner = 0, SmartBanner = 1, Adaptive = 2 };

/// Per-platform keys of one network (scene settings).
struct AdvertiserSettings {
  SupportedPlatforms platform = SupportedPlatforms::Android;
  std::string appId;
  std::string idBanner;
  std::string idInterstitial;
  std::string idRewarded;
};

/// An advert network adapter. Completion callbacks run on the main thread.
class ICustomAds {
 public:
  virtual ~ICustomAds() = default;
  virtual void InitializeAds(const std::vector<AdvertiserSettings>& platformSettings,
                             bool enableTestAd, bool enableDebugger, bool enableConsent) = 0;
  virtual void ContinueConsentFlow() = 0;
  virtual bool IsRewardVideoAvailable() = 0;
  /// True when the advert was handed to the SDK for display.
  virtual bool ShowRewardVideo(std::function<void(bool)> completeMethod,
                               const std::string& placement) = 0;
  virtual bool IsInterstitialAvailable() = 0;
  /// True when the advert was handed to the SDK. The adapter runs `interstitialClosed` itself.
  virtual bool ShowInterstitial(std::function<void()> interstitialClosed,
                                const std::string& placement, bool autoDisableLoading) = 0;
  virtual bool IsBannerAvailable() = 0;
  virtual void ShowBanner(BannerPosition position, BannerType bannerType,
                          std::function<void(bool, BannerPosition, BannerType)> displayResult) = 0;
  virtual void HideBanner() = 0;
  /// The adapter's text form, used in the facade's log lines.
  virtual std::string ToString() const = 0;
};

}  // namespace Kestrune::Ads
