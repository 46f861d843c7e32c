#pragma once
// The app-open adapter over the app-open SDK: loads from three unit tiers in order of
// preference, keeps one advert for at most four hours and reloads after every show.
#include <memory>
#include <string>

#include "ads/app_open_ad_manager.h"
#include "platform/app_open_ads.h"
#include "platform/engine/object.h"
#include "platform/wall_clock.h"

namespace Kestrune::Ads {

class CustomAppOpenAds : public eng::Component, public ICustomAppOpenAds {
 public:
  std::string appId, ID_TIER_1, ID_TIER_2, ID_TIER_3, ID_TEST;
  bool isShowingAd = false;
  int tierIndex = 1;
  bool enableTestAd = false;
  /// An advert has been loaded at least once.
  bool initialized = false;
  std::function<void()> appOpenAdClosed;
  std::shared_ptr<appopen::AppOpenAd> ad;
  /// When `ad` was loaded, in UTC seconds (a daylight-saving change must not age it).
  double loadTime = 0;

  /// Adverts older than this are never shown.
  static constexpr double kMaxAgeSeconds = 4 * 3600;

  void InitializeAds(const AppOpenAdvertiserSettings& settings, bool enableTestAd) override;
  bool IsAppOpenAdAvailable() override;
  void LoadAppOpenAd(std::function<void()> actionLoadDone) override;
  bool ShowAppOpenAd(std::function<void()> closed) override;
  std::string ToString() const override { return "CustomAppOpenAds"; }
  bool IsShowingAd() const override { return isShowingAd; }

 private:
  void OnAppStateChanged(bool foreground);
  std::string UnitId() const;
};

}  // namespace Kestrune::Ads
