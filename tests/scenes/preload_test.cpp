// The first screen as a player sees it: the bar, the SDK steps in order, the app-open advert,
// the no-network overlay, a stalled SDK, then the game scene.
#include <gtest/gtest.h>

#include "ads/app_open_ad_manager.h"
#include "ads/notices.h"
#include "analytics/consent_dialog.h"
#include "gameplay/session/game_manager.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "support/startup_fixture.h"
#include "ui_manager/ui_manager.h"

namespace tugbeat::test {
namespace {

// Start-up is played through the fixture: each test sets the switches, the SDK behaviour or the
// network first, calls Launch(), then moves time on with Seconds(), Frames() or one of the
// RunUntil helpers. Results are read from the scene name, the bar's progress, the current step,
// the log and the advert on screen. Tests that need a quiet start turn all five switches off here
// and put back just the ones they are about.
void AllSwitches(Scenes::PreloadSwitches& sw, bool on) {
  sw.tracking = sw.appOpenAds = sw.ads = sw.analytics = sw.consentFlow = on;
}

// Gives the first captured line that contains the text, or -1. The closing "===" in the searched
// text matters: "=== Step LoadSceneAsync ===" does not match the later "=== Step LoadSceneAsync
// Done ===".
int IndexOf(const LogCapture& log, std::string_view line) {
  for (size_t i = 0; i < log.lines().size(); ++i)
    if (log.lines()[i].find(line) != std::string::npos) return static_cast<int>(i);
  return -1;
}

TEST_F(StartupTest, AllSwitchesOffTheBarRunsItsEightSecondsThenTheGameSceneWithoutABanner) {
  AllSwitches(switches(), false);
  LogCapture log;
  Launch();
  EXPECT_EQ(Scene(), "Preload");
  Seconds(4);
  // Four of the bar's eight seconds make one half.
  EXPECT_NEAR(init()->progressValue(), 0.5f, 0.05f);
  Seconds(3.5);
  EXPECT_EQ(Scene(), "Preload") << "the bar holds the game scene back";
  // The wait may run to 9.5 s in total; the time check after it narrows the arrival to 7.8 to 8.2
  // s.
  ASSERT_TRUE(RunUntilMain(2));
  EXPECT_NEAR(eng::Time::unscaledTime(), 8, 0.2);
  EXPECT_EQ(init()->currentStep(), "Done");
  EXPECT_FALSE(sdk::CurrentHouseBanner().shown) << "adverts are off";
  EXPECT_FALSE(sdk::CurrentHouseAd());
  // Starting at -1 with a strict comparison makes a missing first step fail too, since IndexOf
  // then also gives -1.
  int last = -1;
  for (const char* step :
       {"=== Step ATT ===", "=== Step Attribution SDK ===", "=== Step LoadSceneAsync ===",
        "=== Step Analytics SDK ===", "=== Step AOA ===", "=== Step Ads ===",
        "=== Step LoadSceneAsync Done ===", "=== Step Show AOA ==="}) {
    const int at = IndexOf(log, step);
    EXPECT_GT(at, last) << step;
    last = at;
  }
  Frames(2);
  EXPECT_TRUE(Core::UIManager::Instance()->IsShown(Core::UIIndex::UISelectWeek));
  EXPECT_TRUE(init()) << "the start-up object outlives its scene";
}

TEST_F(StartupTest, AnAppOpenAdvertReadyAtOnceCutsTheBarShortWhenItCloses) {
  switches().consentFlow = false;
  sdk().appOpen.loadSeconds = 0.2;
  sdk().appOpen.closableAfter = 1;
  Launch();
  ASSERT_TRUE(RunUntilAdvert(4));
  EXPECT_EQ(sdk::CurrentHouseAd()->kind, "app_open");
  EXPECT_LT(eng::Time::unscaledTime(), 3);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "app-open adverts leave the clock alone";
  EXPECT_FALSE(CloseAdvert()) << "not closable in its first second";
  Seconds(1.1);
  ASSERT_TRUE(CloseAdvert()) << lastWhy;
  // The advert was up before 3 s, so with 1.1 s of waiting and at most 0.5 s here the game scene
  // comes by about 4.6 s, well short of the full eight.
  ASSERT_TRUE(RunUntilMain(0.5));
  EXPECT_LT(eng::Time::unscaledTime(), 5) << "the bar did not run to its end";
  EXPECT_FLOAT_EQ(init()->progressValue(), 1);
}

TEST_F(StartupTest, AnAppOpenAdvertReadyOnlyDuringTheBarShowsWhenTheBarHasEnded) {
  switches().consentFlow = false;
  // Too late to cut the bar short, unlike the 0.2 s load in the test above, yet well before the
  // bar ends at 8 s.
  sdk().appOpen.loadSeconds = 4;
  Launch();
  Seconds(7.5);
  EXPECT_FALSE(sdk::CurrentHouseAd()) << "ready by now, but the bar has not ended";
  ASSERT_TRUE(RunUntilAdvert(1));
  EXPECT_NEAR(eng::Time::unscaledTime(), 8, 0.2);
  EXPECT_EQ(Scene(), "Preload");
  Seconds(sdk().appOpen.closableAfter);
  ASSERT_TRUE(CloseAdvert()) << lastWhy;
  ASSERT_TRUE(RunUntilMain(0.5));
}

TEST_F(StartupTest, NoNetworkShowsTheOverlayWithinASecondAndItGoesWhenTheNetworkReturns) {
  AllSwitches(switches(), false);
  runtime_->SetReachability(eng::NetworkReachability::NotReachable);
  Launch();
  // This pointer is used again after the game scene has loaded, so the overlay object has to
  // outlive the first screen.
  auto* overlay = Kestrune::InternetNotAvailable::Instance();
  Seconds(1.05);
  EXPECT_TRUE(overlay->IsVisible());
  runtime_->SetReachability(eng::NetworkReachability::ReachableViaCarrierDataNetwork);
  Seconds(1.05);
  EXPECT_FALSE(overlay->IsVisible());
  // Offline again before the scene changes; with the network still up, a hidden overlay at the end
  // would prove nothing.
  runtime_->SetReachability(eng::NetworkReachability::NotReachable);
  ASSERT_TRUE(RunUntilMain());
  Seconds(1.05);
  EXPECT_FALSE(overlay->IsVisible()) << "the overlay belongs to the first screen";
  ASSERT_TRUE(Tap("Canvas/UINotyNewSong/imgPanel/btnClose")) << "the song list stays free offline";
}

// Offline on the very first run: the consent question still takes its answer above the
// overlay, and the game goes on to the song list.
TEST_F(StartupTest, AnOfflineFirstRunAnswersTheConsentAndReachesTheGame) {
  AllSwitches(switches(), false);
  // Consent is put back so that its dialog opens while the overlay is up.
  switches().ads = switches().consentFlow = true;
  runtime_->SetReachability(eng::NetworkReachability::NotReachable);
  Launch();
  auto* overlay = Kestrune::InternetNotAvailable::Instance();
  Seconds(2);
  ASSERT_TRUE(overlay->IsVisible());
  ASSERT_NE(eng::FindObjectOfType<Kestrune::ConsentDialog>(), nullptr);
  ASSERT_TRUE(Tap("ConsentDialog/imgPanel/btnYes")) << lastWhy;
  ASSERT_TRUE(RunUntilMain(10)) << "held at " << init()->currentStep();
  Frames(40);
  EXPECT_FALSE(overlay->IsVisible());
  EXPECT_TRUE(Tap("Canvas/UINotyNewSong/imgPanel/btnClose")) << lastWhy;
}

TEST_F(StartupTest, AnSdkThatNeverAnswersIsLeftBehindAtItsBound) {
  AllSwitches(switches(), false);
  // Tracking is the one step left on, so a hold-up can come from nowhere else.
  switches().tracking = true;
  sdk().trackingNeverAnswers = true;
  LogCapture log;
  Launch();
  // Just inside the 5 s bound, so the step must still be waiting.
  Seconds(4.9);
  EXPECT_EQ(init()->currentStep(), "ATT");
  ASSERT_TRUE(RunUntilMain(6));
  EXPECT_TRUE(log.Contains("=== Step ATT gave no answer within 5 s: going on without it ==="));
}

TEST_F(StartupTest, TheGameSceneCanBeLoadedAgainWithItsPanelsWired) {
  AllSwitches(switches(), false);
  Launch();
  ASSERT_TRUE(RunUntilMain());
  Frames(2);
  // Loads the game scene a second time without passing through the first screen; a manager left
  // over beside a new one would make the count below 2.
  eng::SceneManager::LoadScene("Main");
  Frames(2);
  EXPECT_EQ(eng::FindObjectsOfType<Core::GameManager>().size(), 1u);
  auto* gm = Core::GameManager::Instance();
  ASSERT_TRUE(gm->Scene().uiGameplay) << "the controller's panel links point into the new scene";
  EXPECT_TRUE(gm->Scene().imgFade);
  EXPECT_TRUE(Core::UIManager::Instance()->IsShown(Core::UIIndex::UISelectWeek));
  ASSERT_TRUE(Tap("Canvas/UISelectWeek/listSongs/Content/SongItem0/goPlay/btnPlay")) << lastWhy;
  // Stops as soon as play begins and gives up after 1200 frames, so a song that never starts fails
  // the check below instead of hanging.
  for (int i = 0; i < 60 * 20 && gm->State() != Core::GameState::Playing; ++i) Frames(1);
  EXPECT_EQ(gm->State(), Core::GameState::Playing);
}

}  // namespace
}  // namespace tugbeat::test
