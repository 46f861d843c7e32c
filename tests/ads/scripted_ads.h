#pragma once
// An advert adapter that does what the test tells it and records what it was asked.
#include <functional>
#include <string>
#include <vector>

#include "ads/advertisements.h"
#include "platform/engine/object.h"

namespace tugbeat::test {

class ScriptedAds : public eng::Component, public Kestrune::Ads::ICustomAds {
 public:
  // What the adapter answers.
  bool rewardReady = true;
  bool showsReward = true;        // ShowRewardVideo hands the advert over
  bool showsInterstitial = true;  // ShowInterstitial hands the advert over

  // What it was asked.
  int initializeCalls = 0;
  std::vector<Kestrune::Ads::AdvertiserSettings> settings;
  bool testAds = false, debugger = false, consent = false;
  int consentContinued = 0;
  std::vector<std::string> rewardPlacements, interstitialPlacements;
  std::vector<Kestrune::Ads::BannerPosition> banners;
  std::function<void(bool)> pendingReward;
  std::function<void()> pendingClose;

  void InitializeAds(const std::vector<Kestrune::Ads::AdvertiserSettings>& s, bool test, bool debug,
                     bool withConsent) override {
    ++initializeCalls;
    settings = s;
    testAds = test;
    debugger = debug;
    consent = withConsent;
  }
  void ContinueConsentFlow() override { ++consentContinued; }
  bool IsRewardVideoAvailable() override { return rewardReady; }
  bool ShowRewardVideo(std::function<void(bool)> complete, const std::string& placement) override {
    rewardPlacements.push_back(placement);
    if (showsReward) pendingReward = std::move(complete);
    return showsReward;
  }
  bool IsInterstitialAvailable() override { return showsInterstitial; }
  bool ShowInterstitial(std::function<void()> closed, const std::string& placement, bool) override {
    interstitialPlacements.push_back(placement);
    if (showsInterstitial) {
      pendingClose = std::move(closed);
    } else if (closed) {
      closed();  // nothing to show: the adapter completes at once
    }
    return showsInterstitial;
  }
  bool IsBannerAvailable() override { return true; }
  void ShowBanner(Kestrune::Ads::BannerPosition position, Kestrune::Ads::BannerType,
                  std::function<void(bool, Kestrune::Ads::BannerPosition,
                                     Kestrune::Ads::BannerType)>) override {
    banners.push_back(position);
  }
  void HideBanner() override {}
  std::string ToString() const override { return "ScriptedAds"; }

  /// The advert closes / the reward is earned now.
  void CloseInterstitial() {
    if (auto f = std::move(pendingClose)) f();
  }
  void EarnReward() {
    if (auto f = std::move(pendingReward)) f(true);
  }
};

/// Makes the facade pick a ScriptedAds adapter when it selects the mediation network.
inline ScriptedAds* InstallScriptedAds(Kestrune::Ads::Advertisements& ads) {
  ScriptedAds* made = nullptr;
  Kestrune::Ads::Advertisements::mediationAdapterFactory() = [&made](eng::GameObject& go) {
    made = go.AddComponent<ScriptedAds>();
    return made;
  };
  ads.typeAdvertiser = Kestrune::Ads::SupportedAdvertisers::Mediation;
  ads.advertisers = {Kestrune::Ads::Advertiser(
      nullptr, Kestrune::Ads::SupportedAdvertisers::Mediation,
      {{Kestrune::Ads::SupportedPlatforms::Android, "app-key", "", "", ""}})};
  ads.Initialize();
  Kestrune::Ads::Advertisements::mediationAdapterFactory() = nullptr;
  return made;
}

}  // namespace tugbeat::test
