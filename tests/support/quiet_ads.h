#pragma once
// The parts of a test advert adapter that no menus test looks at: start-up and banners.
#include <string>
#include <vector>

#include "ads/custom_ads.h"

namespace tugbeat::test {

class QuietAdsBase : public Kestrune::Ads::ICustomAds {
 public:
  void InitializeAds(const std::vector<Kestrune::Ads::AdvertiserSettings>&, bool, bool,
                     bool) override {}
  void ContinueConsentFlow() override {}
  bool IsInterstitialAvailable() override { return true; }
  bool IsBannerAvailable() override { return false; }
  void ShowBanner(Kestrune::Ads::BannerPosition, Kestrune::Ads::BannerType,
                  std::function<void(bool, Kestrune::Ads::BannerPosition,
                                     Kestrune::Ads::BannerType)>) override {}
  void HideBanner() override {}
};

}  // namespace tugbeat::test
