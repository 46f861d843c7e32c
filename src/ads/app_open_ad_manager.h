#pragma once
// App-open adverts: shown at the end of the first screen and when the player comes back to the
// game, never over another full-screen advert or the consent dialog (`ResumeFromAds`).
#include <functional>
#include <string>
#include <vector>

#include "ads/custom_ads.h"
#include "framework/i_service.h"
#include "framework/singleton.h"

namespace Kestrune::Ads {

/// Per-platform app-open settings (scene values).
struct AppOpenAdvertiserSettings {
  SupportedPlatforms platform = SupportedPlatforms::Android;
  std::string appId, ID_TIER_1, ID_TIER_2, ID_TIER_3;
  AppOpenAdvertiserSettings() = default;
  AppOpenAdvertiserSettings(SupportedPlatforms p, std::string app, std::string t1, std::string t2,
                            std::string t3)
      : platform(p),
        appId(std::move(app)),
        ID_TIER_1(std::move(t1)),
        ID_TIER_2(std::move(t2)),
        ID_TIER_3(std::move(t3)) {}
};

/// An app-open advert adapter.
class ICustomAppOpenAds {
 public:
  virtual ~ICustomAppOpenAds() = default;
  virtual void InitializeAds(const AppOpenAdvertiserSettings& settings, bool enableTestAd) = 0;
  virtual bool IsAppOpenAdAvailable() = 0;
  virtual void LoadAppOpenAd(std::function<void()> actionLoadDone) = 0;
  /// True when the advert was handed over for display.
  virtual bool ShowAppOpenAd(std::function<void()> appOpenAdClosed) = 0;
  /// The adapter's text form, for log lines.
  virtual std::string ToString() const = 0;
  /// An advert is on screen now.
  virtual bool IsShowingAd() const = 0;
};

struct AppOpenAdvertiser {
  ICustomAppOpenAds* advertiserScript = nullptr;
  AppOpenAdvertiserSettings appOpenAdvertiserSettings;
  AppOpenAdvertiser() = default;
  AppOpenAdvertiser(ICustomAppOpenAds* script, AppOpenAdvertiserSettings settings)
      : advertiserScript(script), appOpenAdvertiserSettings(std::move(settings)) {}
};

class AppOpenAdManager : public Kestrune::Singleton<AppOpenAdManager>, public IService {
 public:
  bool isTestAds = false;
  SupportedAdvertisers typeAdvertiser = SupportedAdvertisers::DisplayNetwork;
  std::vector<AppOpenAdvertiserSettings> appOpenAdvertiserSettings;
  /// Another full-screen advert or the consent dialog is up: no app-open advert on return.
  bool ResumeFromAds = false;
  bool initialized = false;
  AppOpenAdvertiser advertiser;
  ICustomAppOpenAds* selectedAdvertiser = nullptr;
  bool didShowAoALoadingTime = false;
  float lastCheck = 0;

  /// The start-up sequence's app-open switch, per run (off until the first screen sets it).
  static bool& enableAppOpenAdSetting();
  /// Makes the app-open adapter on the manager's object (per run; tests install their own).
  using AdapterFactory = std::function<ICustomAppOpenAds*(eng::GameObject&)>;
  static AdapterFactory& adapterFactory();

  void Initialize() override;
  bool IsAppOpenAdAvailable() const;
  /// With the switch off: `closed` runs at once and the answer is true.
  bool ShowAppOpenAd(std::function<void()> closed);
  /// For a splash screen's loading bar: at most every 0.5 s after the first 5 s, until shown.
  void ShowAOAIfLoadedInLoadingTime();
  /// Coming back from the background shows an advert unless another one is up.
  void OnApplicationPause(bool paused) override;

  static constexpr const char* kTypeName = "Kestrune.Ads.AppOpenAdManager";
};

}  // namespace Kestrune::Ads
