/*
 * Checks what the advert facade does with rewarded, interstitial and banner requests: whether they
 * reach the adapter, when the caller's callback runs, and which analytics events and stored
 * counters result. The fixture brings analytics up first; tests then set the switches and mostly
 * use InstallScriptedAds, which initialises the facade with an adapter that records requests and
 * holds callbacks until the test closes the advert or earns the reward. Order matters, because an
 * event logged before analytics is ready is lost and a chosen adapter is kept by later Initialize
 * calls.
 */
#include "ads/advertisements.h"

#include <gtest/gtest.h>

#include "ads/notices.h"
#include "analytics/analytics_sdk_manager.h"
#include "analytics/remote_config_manager.h"
#include "platform/engine/app.h"
#include "platform/engine/prefs.h"
#include "scripted_ads.h"
#include "sdk/analytics_recorder.h"
#include "support/engine_fixture.h"

namespace {

using Kestrune::AdsNotAvailable;
using Kestrune::RemoteConfigManager;
using Kestrune::Ads::Advertisements;
using Kestrune::Ads::Advertiser;
using Kestrune::Ads::BannerPosition;
using Kestrune::Ads::BannerType;
using Kestrune::Ads::SupportedAdvertisers;
using Kestrune::Ads::SupportedPlatforms;
using tugbeat::test::LogCapture;
using tugbeat::test::ScriptedAds;

class AdsTest : public tugbeat::test::EngineTest {
 protected:
  // The analytics service is up before the adverts, as at start-up.
  AdsTest() {
    auto* sdk = Kestrune::AnalyticsSdkManager::Instance();
    // Without a remote fetch the service is ready as soon as its dependency check answers, which
    // takes the one frame run below. Skipping that frame would lose the events the tests count.
    sdk->enableRemoteConfig = false;
    sdk->Initialize();
    Frames(1);
  }
  Advertisements& ads() { return *Advertisements::Instance(); }
  // Returns a copy, so a result taken earlier does not grow when more events are recorded.
  const std::vector<analytics::RecordedEvent> Events(const char* name) {
    return analytics::AnalyticsRecorder::Current().EventsNamed(name);
  }
  LogCapture logs;
};

// What the screens read until a remote fetch succeeds.
TEST_F(AdsTest, TheRemoteSwitchesStartAtTheirBuiltInValues) {
  EXPECT_EQ(RemoteConfigManager::interstitialCappingTime(), 0);
  EXPECT_EQ(RemoteConfigManager::interstitialStartLevel(), 2);
  EXPECT_TRUE(RemoteConfigManager::levelRateGamePopUp().empty());
  EXPECT_TRUE(RemoteConfigManager::enableInterAds());
  EXPECT_TRUE(RemoteConfigManager::enablePopUpNewSong());
  // Changes the live value through the returned reference, so the check after Restart shows that
  // the value was reset and not merely never touched.
  RemoteConfigManager::enableInterAds() = false;
  Restart();
  EXPECT_TRUE(RemoteConfigManager::enableInterAds()) << "each run starts from the defaults";
}

TEST_F(AdsTest, WithAdvertsOffRewardsAreGrantedAtOnceAndNothingReachesTheAdapter) {
  ScriptedAds* adapter = tugbeat::test::InstallScriptedAds(ads());
  ASSERT_NE(adapter, nullptr);
  ASSERT_FALSE(Advertisements::enableAdsSetting()) << "adverts start switched off";

  std::vector<bool> rewards;
  // The return value says whether an advert was handed over, not whether the reward was given:
  // here it is false although the callback receives true.
  EXPECT_FALSE(ads().ShowRewardedVideo([&](bool r) { rewards.push_back(r); }, "play_song"));
  EXPECT_EQ(rewards, std::vector<bool>{true});

  int closed = 0;
  ads().ShowInterstitial([&] { ++closed; }, "");
  EXPECT_EQ(closed, 1);

  ads().ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
  EXPECT_TRUE(adapter->rewardPlacements.empty());
  EXPECT_TRUE(adapter->interstitialPlacements.empty());
  EXPECT_TRUE(adapter->banners.empty());
  // Requests made while adverts are off leave no trace in analytics either, so they cannot distort
  // the show counts.
  EXPECT_TRUE(analytics::AnalyticsRecorder::Current().events().empty());
}

TEST_F(AdsTest, WithoutAdapterRewardedShowsTheNoticeAndNeverCompletes) {
  Advertisements::enableAdsSetting() = true;
  ads().Initialize();  // the default network has no adapter yet
  ASSERT_TRUE(ads().initialized);
  ASSERT_EQ(ads().selectedAdvertiser, nullptr);

  bool rewarded = false;
  EXPECT_FALSE(ads().ShowRewardedVideo([&](bool) { rewarded = true; }, "play_song"));
  // Leaves plenty of frames for a late callback. The player gets no reward without an advert,
  // whereas the interstitial below completes at once so that its caller can go on.
  Frames(120);
  EXPECT_FALSE(rewarded);
  EXPECT_FALSE(ads().IsRewardVideoAvailable());

  int closed = 0;
  ads().ShowInterstitial([&] { ++closed; }, "restart");
  EXPECT_EQ(closed, 1);
  ads().ShowInterstitial(nullptr, "");  // no callback is fine

  ads().ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
  EXPECT_TRUE(logs.Contains("No Banners Available"));
  EXPECT_TRUE(analytics::AnalyticsRecorder::Current().events().empty())
      << "nothing reached an adapter, so nothing is recorded";
}

TEST_F(AdsTest, TheNoAdvertNoticeShowsForARewardedRequestWithoutAdapter) {
  Advertisements::enableAdsSetting() = true;
  ads().ShowRewardedVideo(nullptr, "");
  EXPECT_TRUE(AdsNotAvailable::Instance()->IsVisible());
}

// One combination of the two switches and what should still reach the adapter. Rewarded videos
// have no column because they must pass in all four rows.
struct GateCase {
  const char* name;
  bool removeAds;
  bool enableInter;
  bool interstitialForwarded;
  bool bannerRequested;
};

class AdsGateTest : public AdsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(AdsGateTest, RemoveAdsAndTheRemoteSwitchGateOnlyWhatTheyShould) {
  const GateCase& c = GetParam();
  Advertisements::enableAdsSetting() = true;
  if (c.removeAds) eng::PlayerPrefs::SetInt("REMOVE_ADS", 1);
  RemoteConfigManager::enableInterAds() = c.enableInter;
  ScriptedAds* adapter = tugbeat::test::InstallScriptedAds(ads());

  int closed = 0;
  ads().ShowInterstitial([&] { ++closed; }, "go_to_home");
  EXPECT_EQ(adapter->interstitialPlacements.size(), c.interstitialForwarded ? 1u : 0u);
  // A forwarded request leaves the callback waiting in the adapter, so the count is still 0; a
  // stopped one has to run it here or the caller would wait for an advert that never comes.
  EXPECT_EQ(closed, c.interstitialForwarded ? 0 : 1) << "a stopped request completes at once";
  if (c.interstitialForwarded) {
    adapter->CloseInterstitial();
    EXPECT_EQ(closed, 1);
  }

  ads().ShowBanner(BannerPosition::BOTTOM, BannerType::SmartBanner);
  EXPECT_EQ(adapter->banners.size(), c.bannerRequested ? 1u : 0u);

  EXPECT_TRUE(ads().IsRewardVideoAvailable());
  EXPECT_TRUE(ads().ShowRewardedVideo(nullptr, "OnX5Click")) << "rewarded videos are never gated";
  EXPECT_EQ(adapter->rewardPlacements, std::vector<std::string>{"OnX5Click"});
  // CanShowAds follows the removal flag alone: in the RemoteInterOff row it stays true although
  // interstitials are stopped.
  EXPECT_EQ(Advertisements::CanShowAds(), !c.removeAds);
}

// RemoteInterOff is the row that separates the switches: it stops the interstitial but still lets
// the banner through, while the removal flag stops both.
INSTANTIATE_TEST_SUITE_P(Gates, AdsGateTest,
                         ::testing::Values(GateCase{"AllAllowed", false, true, true, true},
                                           GateCase{"RemoveAds", true, true, false, false},
                                           GateCase{"RemoteInterOff", false, false, false, true},
                                           GateCase{"Both", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Makes two requests, one shown and one refused by the adapter. Both are logged as show events,
// but only the first raises the impression counter.
TEST_F(AdsTest, AnInterstitialHandedToTheSdkIsLoggedAndCounted) {
  Advertisements::enableAdsSetting() = true;
  ScriptedAds* adapter = tugbeat::test::InstallScriptedAds(ads());

  int closed = 0;
  ads().ShowInterstitial([&] { ++closed; }, "restart");
  EXPECT_TRUE(logs.Contains("Interstitial loaded from ScriptedAds"));
  EXPECT_EQ(closed, 0) << "the caller waits for the advert to close";
  adapter->CloseInterstitial();
  EXPECT_EQ(closed, 1);

  // Going offline changes only the internet_available value recorded for the second request; the
  // refusal itself comes from the adapter flag set next.
  runtime_->SetReachability(eng::NetworkReachability::NotReachable);
  adapter->showsInterstitial = false;  // the adapter has none: it completes at once itself
  ads().ShowInterstitial([&] { ++closed; }, "");
  // ScriptedAds has already run the callback itself, so a facade that ran it again would bring the
  // count to 3.
  EXPECT_EQ(closed, 2);

  const auto shows = Events("show_interstitial_ads");
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(shows[0].Param("has_ads"), "Yes");
  EXPECT_EQ(shows[0].Param("internet_available"), "Yes");
  EXPECT_EQ(shows[0].Param("placement"), "restart");
  EXPECT_EQ(shows[1].Param("has_ads"), "No");
  EXPECT_EQ(shows[1].Param("internet_available"), "No");
  // The placement was empty, and the parameter must still be sent.
  EXPECT_TRUE(shows[1].Has("placement"));

  const auto counted = Events("impdau_inter_passed");
  ASSERT_EQ(counted.size(), 1u) << "only the shown advert counts";
  EXPECT_EQ(counted[0].Param("ImpdauPassed"), "1");
  // The stored counter and the event parameter have to agree; the event carries the number as
  // text.
  EXPECT_EQ(eng::PlayerPrefs::GetInt("impdau_inter_passed"), 1);
}

TEST_F(AdsTest, RewardedReturnsTrueOnlyWhenHandedOverAndCompletesOnlyOnTheReward) {
  Advertisements::enableAdsSetting() = true;
  // Starting from 4 shows that the counter continues from storage: the one advert shown below
  // makes it 5, where a counter kept only for this run would give 1.
  eng::PlayerPrefs::SetInt("impdau_reward_passed", 4);  // earlier runs
  ScriptedAds* adapter = tugbeat::test::InstallScriptedAds(ads());

  std::vector<bool> rewards;
  EXPECT_TRUE(ads().ShowRewardedVideo([&](bool r) { rewards.push_back(r); }, "click_ads_skin"));
  EXPECT_TRUE(logs.Contains("Rewarded video loaded from ScriptedAds"));
  // Being handed over is not enough for a reward. The callback stays in the adapter until
  // EarnReward passes it true.
  EXPECT_TRUE(rewards.empty());
  adapter->EarnReward();
  EXPECT_EQ(rewards, std::vector<bool>{true});

  adapter->showsReward = false;
  EXPECT_FALSE(ads().ShowRewardedVideo([&](bool r) { rewards.push_back(r); }, "play_song"));
  // A refused request leaves the callback alone, so the list keeps its single entry from the first
  // advert.
  EXPECT_EQ(rewards.size(), 1u);

  const auto shows = Events("show_rewarded_ads");
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(shows[0].Param("has_ads"), "Yes");
  EXPECT_EQ(shows[0].Param("placement"), "click_ads_skin");
  EXPECT_EQ(shows[1].Param("has_ads"), "No");
  const auto counted = Events("impdau_reward_passed");
  ASSERT_EQ(counted.size(), 1u);
  EXPECT_EQ(counted[0].Param("ImpdauPassed"), "5");
  EXPECT_EQ(eng::PlayerPrefs::GetInt("impdau_reward_passed"), 5);
}

// Describes one configured network type: whether the advertiser list holds a mediation entry,
// whether an adapter should end up selected, and whether the unknown-type message should be
// logged.
struct SelectionCase {
  const char* name;
  SupportedAdvertisers type;
  bool withMediationEntry;
  bool selected;
  bool warns;
};

class AdsSelectionTest : public AdsTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(AdsSelectionTest, SelectsTheMediationAdapterWithTheMediationSettings) {
  const SelectionCase& c = GetParam();
  ScriptedAds* made = nullptr;
  Advertisements::mediationAdapterFactory() = [&](eng::GameObject& go) {
    // Assigning while returning lets the test inspect the adapter even when the facade creates one
    // but does not select it.
    return made = go.AddComponent<ScriptedAds>();
  };
  ads().typeAdvertiser = c.type;
  ads().isTestAds = true;
  ads().enableConsentFlow = true;
  // The two entries carry different keys, so the later appId check proves that the settings came
  // from the mediation entry and not simply from the first in the list.
  ads().advertisers = {Advertiser(nullptr, SupportedAdvertisers::DisplayNetwork,
                                  {{SupportedPlatforms::Android, "display-key", "", "", ""}})};
  if (c.withMediationEntry)
    ads().advertisers.push_back(
        Advertiser(nullptr, SupportedAdvertisers::Mediation,
                   {{SupportedPlatforms::Android, "mediation-key", "", "", ""}}));
  // Drops what the fixture's start-up logged, so the message checks see only this Initialize.
  logs.Clear();
  ads().Initialize();

  EXPECT_TRUE(ads().initialized);
  EXPECT_TRUE(logs.Contains("Initialize Kestrune.Ads.Advertisements"));
  EXPECT_EQ(logs.Contains("Kestrune - Failed to Set up Mobile Ads - UnKnow type Advertiser"),
            c.warns);
  EXPECT_EQ(ads().selectedAdvertiser != nullptr, c.selected);
  if (c.selected) {
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ads().selectedAdvertiser, made);
    EXPECT_EQ(made->initializeCalls, 1);
    ASSERT_EQ(made->settings.size(), 1u);
    EXPECT_EQ(made->settings[0].appId, "mediation-key");
    EXPECT_TRUE(made->testAds);
    EXPECT_TRUE(made->consent);
    // The test leaves the debugger option alone, so this also shows that the test and consent
    // flags are not passed in its place.
    EXPECT_FALSE(made->debugger);
    // Holds for the AltMediation row too: that type also ends up with the entry listed under
    // Mediation.
    EXPECT_EQ(ads().advertiser.advertiser, SupportedAdvertisers::Mediation);
  } else if (made) {
    // The facade may or may not create an adapter when nothing is selected; if it does,
    // InitializeAds must not have been called.
    EXPECT_EQ(made->initializeCalls, 0) << "an unconfigured adapter is never started";
  }
}

// Having no adapter is not in itself worth a warning: NoMediationEntry and DisplayNetwork select
// nothing quietly, and only the None type logs the failure.
INSTANTIATE_TEST_SUITE_P(
    Networks, AdsSelectionTest,
    ::testing::Values(
        SelectionCase{"Mediation", SupportedAdvertisers::Mediation, true, true, false},
        SelectionCase{"AltMediation", SupportedAdvertisers::AltMediation, true, true, false},
        SelectionCase{"NoMediationEntry", SupportedAdvertisers::Mediation, false, false, false},
        SelectionCase{"DisplayNetwork", SupportedAdvertisers::DisplayNetwork, true, false, false},
        SelectionCase{"Unknown", SupportedAdvertisers::None, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ASecondInitializeOnlyLogs) {
  ScriptedAds* adapter = tugbeat::test::InstallScriptedAds(ads());
  // InstallScriptedAds has already initialised the facade. Changing the type now would lead a
  // repeated selection to a different result, so an unchanged adapter proves that selection was
  // skipped.
  ads().typeAdvertiser = SupportedAdvertisers::DisplayNetwork;
  logs.Clear();
  ads().Initialize();
  EXPECT_TRUE(logs.Contains("Initialize Kestrune.Ads.Advertisements"));
  EXPECT_EQ(ads().selectedAdvertiser, adapter);
  EXPECT_EQ(adapter->initializeCalls, 1);
  // A second component on the facade's object would mean that the factory ran again.
  EXPECT_EQ(ads().gameObject().GetComponents<ScriptedAds>().size(), 1u);

  // The consent call must reach the adapter kept from the first initialisation.
  ads().ContinueConsentFlow();
  EXPECT_EQ(adapter->consentContinued, 1);
}

}  // namespace
