#pragma once
// The one door through which the game asks for adverts: interstitials between screens,
// rewarded videos that unlock something, and the bottom banner. It decides whether a request
// may go ahead and forwards it to the adapter chosen at start-up.
#include <functional>
#include <string>
#include <vector>

#include "ads/custom_ads.h"
#include "framework/i_service.h"
#include "framework/singleton.h"
#include "platform/engine/object.h"

namespace Kestrune::Ads {

/// One candidate network configuration.
struct Advertiser {
  ICustomAds* advertiserScript = nullptr;
  SupportedAdvertisers advertiser = SupportedAdvertisers::None;
  std::vector<AdvertiserSettings> advertiserSettings;

  Advertiser() = default;
  Advertiser(ICustomAds* script, SupportedAdvertisers type,
             std::vector<AdvertiserSettings> settings)
      : advertiserScript(script), advertiser(type), advertiserSettings(std::move(settings)) {}
};

class Advertisements : public Singleton<Advertisements>, public IService {
 public:
  using InterstitialClosed = std::function<void()>;
  using CompleteMethod = std::function<void(bool)>;

  bool initialized = false;
  bool isTestAds = false;
  bool enableConsentFlow = false;
  bool enableDebugger = false;
  SupportedAdvertisers typeAdvertiser = SupportedAdvertisers::Mediation;
  std::vector<Advertiser> advertisers;
  /// The configuration chosen at start-up; empty (no script, type None) if none.
  Advertiser advertiser;
  ICustomAds* selectedAdvertiser = nullptr;

  /// The start-up sequence's global advert switch. Until that sequence exists it is a per-run
  /// setting, off by default: rewarded requests are then granted at once.
  static bool& enableAdsSetting();
  /// Makes the mediation adapter on the facade's object when a mediation network is chosen.
  /// Per run; when empty the facade adds a CustomMediationAds. Tests install scripted
  /// adapters here.
  using AdapterFactory = std::function<ICustomAds*(eng::GameObject&)>;
  static AdapterFactory& mediationAdapterFactory();

  /// Canvas units at the bottom of the screen that a shown banner covers (0 without one); the
  /// screens keep their bottom controls above it. Per run, set by the adapter.
  static float& bannerReservedHeight();

  /// Logs, then selects and starts the adapter once (a second call only logs).
  void Initialize() override;
  /// Forwards to the selected adapter, if any.
  void ContinueConsentFlow();

  /// Shows an interstitial if allowed. `closed` runs when the advert has closed, or at once
  /// when none can show.
  void ShowInterstitial(InterstitialClosed closed, const std::string& placement,
                        bool autoDisableLoading = true);
  /// Shows a rewarded video. With adverts switched off the reward is granted at once (and the
  /// result is false); without an adapter the no-advert notice shows and `complete` never
  /// runs. True only when the adapter handed the advert to the SDK. `complete` runs only when
  /// the reward was earned: a missing call means no reward.
  bool ShowRewardedVideo(CompleteMethod complete, const std::string& placement);
  /// The adapter's answer; false without one. Not affected by the remove-ads flag.
  bool IsRewardVideoAvailable() const;
  /// Requests a banner if adverts are on and not removed.
  void ShowBanner(BannerPosition position, BannerType bannerType);
  /// True unless the "REMOVE_ADS" preference is set to non-zero.
  static bool CanShowAds();

  /// "Kestrune.Ads.Advertisements", the name the start-up log uses.
  static constexpr const char* kTypeName = "Kestrune.Ads.Advertisements";

 private:
  void SelectAdapter();
  void LoadBanner(BannerPosition position, BannerType bannerType);
};

}  // namespace Kestrune::Ads
