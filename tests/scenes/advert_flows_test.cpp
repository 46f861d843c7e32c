// Adverts as a player meets them after the first screen: rewarded videos pay only when
// watched to the end, interstitials keep their capping time between songs, and the banner
// takes its strip at the bottom.
#include <gtest/gtest.h>

#include "ads/notices.h"
#include "analytics/remote_config_manager.h"
#include "app/driver.h"
#include "gameplay/session/game_manager.h"
#include "menus/skin/ui_skin.h"
#include "platform/engine/app.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "support/startup_fixture.h"
#include "ui_manager/ui_manager.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

// Each test starts the game from launch and presses its buttons by path. Advert behaviour that
// must hold from launch, such as the fill or the failure rate, is set through sdk() before Open;
// the capping time is set after it.
class AdvertFlowTest : public StartupTest {
 protected:
  // The game with adverts on, past its first screen, on the song list.
  void Open() {
    // With these off, no consent question or app-open advert stands between the launch and the
    // song list.
    switches().tracking = switches().appOpenAds = switches().analytics = switches().consentFlow =
        false;
    // A three-second video gives the tests round times to work with: 1.5 s leaves it half watched,
    // and 1 + 2.1 = 3.1 s runs just past its end.
    sdk().rewarded.length = 3;
    Launch();
    ASSERT_TRUE(RunUntilMain());
    // The frames give the new-song notice time to come up. It is closed only if it did, so Open
    // ends on the bare song list either way.
    Frames(30);
    if (Screens()->IsShown(UIIndex::UINotyNewSong)) {
      ASSERT_TRUE(Tap("Canvas/UINotyNewSong/imgPanel/btnClose")) << lastWhy;
    }
  }
  Core::UIManager* Screens() { return Core::UIManager::Instance(); }
  Core::GameManager* gm() { return Core::GameManager::Instance(); }
  int Coins() { return gm()->Save()->Coin; }
  // A failed ASSERT in a helper ends only the helper; the failure is still recorded, but the
  // calling test runs on from the next line.
  void OpenSkinShop() {
    ASSERT_TRUE(Tap("Canvas/UISelectWeek/bottomBar/btnSkin")) << lastWhy;
    ASSERT_TRUE(Screens()->IsShown(UIIndex::UISkin));
  }
};

TEST_F(AdvertFlowTest, ARewardedVideoWatchedToTheEndPaysOnce) {
  Open();
  OpenSkinShop();
  // Read before the button is tapped, so that any later difference is what the advert paid.
  const int before = Coins();
  ASSERT_TRUE(Tap("Canvas/UISkin/btnAds")) << lastWhy;
  ASSERT_TRUE(sdk::CurrentHouseAd());
  EXPECT_EQ(sdk::CurrentHouseAd()->kind, "rewarded");
  EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the game clock stands still under the advert";
  // Seconds moves the advert along even though the game's time scale is 0: one second off the
  // three leaves two on the countdown.
  Seconds(1);
  EXPECT_NEAR(sdk::CurrentHouseAd()->secondsLeft, 2, 0.05) << "the countdown the player sees";
  EXPECT_EQ(Coins(), before);
  Seconds(2.1);
  ASSERT_TRUE(CloseAdvert()) << lastWhy;
  // The coins are looked for only after the advert has closed, with a few frames for the reward to
  // arrive.
  Frames(3);
  EXPECT_EQ(Coins(), before + Core::UISkin::kCoinsPerAdvert);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  // A second payment that came late would show up within this wait.
  Seconds(2);
  EXPECT_EQ(Coins(), before + Core::UISkin::kCoinsPerAdvert) << "paid once";
}

TEST_F(AdvertFlowTest, ARewardedVideoClosedEarlyPaysNothing) {
  Open();
  OpenSkinShop();
  const int before = Coins();
  ASSERT_TRUE(Tap("Canvas/UISkin/btnAds")) << lastWhy;
  // Half of the three seconds set in Open, so the video is cut short. The wait after closing gives
  // a late reward the chance to show itself.
  Seconds(1.5);
  ASSERT_TRUE(CloseAdvert()) << "a rewarded advert can always be closed, for nothing";
  Seconds(3);
  EXPECT_EQ(Coins(), before);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_FALSE(sdk::CurrentHouseAd());
}

TEST_F(AdvertFlowTest, NoRewardedVideoToShowBringsTheNoticeAndNoCoins) {
  // Has to come before Open, which launches the game, so that a request made during startup finds
  // no video either.
  sdk().rewarded.fill = 0;
  Open();
  OpenSkinShop();
  const int before = Coins();
  ASSERT_TRUE(Tap("Canvas/UISkin/btnAds")) << lastWhy;
  EXPECT_FALSE(sdk::CurrentHouseAd());
  EXPECT_TRUE(Kestrune::AdsNotAvailable::Instance()->IsVisible());
  // Nothing is tapped here: the notice must go away by itself within this time.
  Seconds(1.2);
  EXPECT_FALSE(Kestrune::AdsNotAvailable::Instance()->IsVisible());
  EXPECT_EQ(Coins(), before);
}

TEST_F(AdvertFlowTest, InterstitialsBetweenSongsKeepTheirCappingTime) {
  Open();
  // Twenty seconds is longer than the quick trip back to the song list below, yet short enough for
  // the test to wait out. The call returns a reference, so the assignment changes the live
  // setting.
  Kestrune::RemoteConfigManager::interstitialCappingTime() = 20;
  const std::string play = "Canvas/UISelectWeek/listSongs/Content/SongItem0/goPlay/btnPlay";
  ASSERT_TRUE(Tap(play)) << lastWhy;
  EXPECT_TRUE(Kestrune::LoadingAdsCanvas::Instance()->IsVisible()) << "the overlay comes first";
  ASSERT_TRUE(RunUntilAdvert(1));
  EXPECT_EQ(sdk::CurrentHouseAd()->kind, "interstitial");
  EXPECT_FALSE(CloseAdvert()) << "closable only after a few seconds";
  // The wait is read from the advert's own settings, so the test follows if the closing delay
  // changes.
  Seconds(sdk().interstitial.closableAfter);
  ASSERT_TRUE(CloseAdvert()) << lastWhy;
  // Steps one frame at a time and stops at the first one in which the song plays. The limit is 60
  // * 20 = 1200 frames, or twenty seconds at 60 frames a second; the ASSERT below turns a timeout
  // into a failure.
  for (int i = 0; i < 60 * 20 && gm()->State() != Core::GameState::Playing; ++i) Frames(1);
  ASSERT_EQ(gm()->State(), Core::GameState::Playing) << "the song starts once the advert is gone";
  EXPECT_FALSE(Kestrune::LoadingAdsCanvas::Instance()->IsVisible());

  // Straight back home: within the capping time there is no advert on the way.
  ASSERT_TRUE(Tap("Canvas/UIGameplay/transTop/imgProcess/btnPause")) << lastWhy;
  ASSERT_TRUE(Tap("Canvas/UIPause/btnHome")) << lastWhy;
  // Looking at once would miss an advert still on its way, so the game gets sixty frames to bring
  // one.
  Frames(60);
  EXPECT_FALSE(sdk::CurrentHouseAd());
  EXPECT_TRUE(Screens()->IsShown(UIIndex::UISelectWeek));

  // The time already spent since the first advert comes on top of these 20 seconds, so the total
  // is past the cap.
  Seconds(20);
  ASSERT_TRUE(Tap("Canvas/UINotyNewSong/imgPanel/btnClose")) << "the list's notice is back";
  ASSERT_TRUE(Tap(play)) << lastWhy;
  EXPECT_TRUE(RunUntilAdvert(1)) << "past the capping time the next song brings one again";
}

// Resuming from the pause screen brings an interstitial; the battle waits under it with its
// music paused, and goes on from where it stopped once the advert has closed.
TEST_F(AdvertFlowTest, AnAdvertOnResumeHoldsTheBattleUntilItCloses) {
  Open();
  const std::string play = "Canvas/UISelectWeek/listSongs/Content/SongItem0/goPlay/btnPlay";
  ASSERT_TRUE(Tap(play)) << lastWhy;
  ASSERT_TRUE(RunUntilAdvert(2));
  Seconds(sdk().interstitial.closableAfter);
  ASSERT_TRUE(CloseAdvert()) << lastWhy;
  for (int i = 0; i < 60 * 20 && gm()->State() != Core::GameState::Playing; ++i) Frames(1);
  ASSERT_EQ(gm()->State(), Core::GameState::Playing);
  // Some seconds of play move the music and the timer well away from their starting values, so a
  // battle that restarted on resume would be noticed.
  Seconds(6);
  ASSERT_TRUE(Tap("Canvas/UIGameplay/transTop/imgProcess/btnPause")) << lastWhy;
  // Taken with the pause screen up, these are the values the battle must still hold while the
  // advert runs.
  const double music = gm()->MusicPosition();
  const float timer = gm()->TimerSong();
  const int misses = gm()->Miss();
  ASSERT_TRUE(Tap("Canvas/UIPause/btnResume")) << lastWhy;
  ASSERT_TRUE(RunUntilAdvert(2));
  // Stops a tenth of a second before the advert's full length, so the frozen values are compared
  // after nearly its whole run but with it still covering the lanes.
  Seconds(sdk().interstitial.length - 0.1);
  ASSERT_TRUE(sdk::CurrentHouseAd()) << "still on screen";
  EXPECT_NEAR(gm()->MusicPosition(), music, 0.05) << "the music waits under the advert";
  EXPECT_NEAR(gm()->TimerSong(), timer, 0.05);
  EXPECT_EQ(gm()->Miss(), misses) << "no arrow passes while the lanes are covered";
  ASSERT_TRUE(CloseAdvert()) << lastWhy;
  // The battle need not be back in the same frame the advert closes; it gets up to 180 frames.
  for (int i = 0; i < 60 * 3 && gm()->State() != Core::GameState::Playing; ++i) Frames(1);
  ASSERT_EQ(gm()->State(), Core::GameState::Playing) << "the battle goes on after the advert";
  EXPECT_FALSE(Screens()->IsShown(UIIndex::UIPause));
  Seconds(1);
  EXPECT_GT(gm()->MusicPosition(), music + 0.5);
  // The position rises as the timer falls, so their sum stays the same: one second of play adds 1
  // to the first and takes 1 from the second. A sum off by more than 0.1 means one of them ran
  // without the other.
  EXPECT_NEAR(gm()->MusicPosition() + gm()->TimerSong(), music + timer, 0.1)
      << "the song timer counts down in step with the music";
}

// An interstitial that was ready but fails to show still lets its caller go on: the song
// starts, and home from the loss screen reaches the song list.
TEST_F(AdvertFlowTest, AnInterstitialThatFailsToShowStillLetsTheCallerGoOn) {
  // At a rate of 1 every attempt to show fails, so the outcome doesn't hang on chance.
  sdk().interstitial.showFailureRate = 1;
  Open();
  ASSERT_TRUE(Tap("Canvas/UISelectWeek/listSongs/Content/SongItem0/goPlay/btnPlay")) << lastWhy;
  for (int i = 0; i < 60 * 10 && gm()->State() != Core::GameState::Playing; ++i) Frames(1);
  ASSERT_EQ(gm()->State(), Core::GameState::Playing) << "the song starts without its advert";
  EXPECT_FALSE(Kestrune::LoadingAdsCanvas::Instance()->IsVisible());
  // The song is left to run to its end untouched. The limit is 60 * 300 = 18000 frames, five
  // minutes at 60 frames a second.
  for (int i = 0; i < 60 * 300 && gm()->State() != Core::GameState::EndGame; ++i) Frames(1);
  ASSERT_EQ(gm()->State(), Core::GameState::EndGame);
  Frames(120);
  ASSERT_TRUE(Screens()->IsShown(UIIndex::UILose)) << "nobody pressed a lane";
  ASSERT_TRUE(Tap("Canvas/UILose/goBtn/btnHome")) << lastWhy;
  Frames(120);
  EXPECT_FALSE(sdk::CurrentHouseAd());
  EXPECT_TRUE(Screens()->IsShown(UIIndex::UISelectWeek));
  EXPECT_FALSE(Screens()->IsShown(UIIndex::UILose));
}

// The house advert's PLAY is a way back to the game once the advert may be closed.
TEST_F(AdvertFlowTest, TheHouseAdvertsPlayClosesItOnceItMayGo) {
  Open();
  // Without a capping time, no earlier advert can hold this one back.
  Kestrune::RemoteConfigManager::interstitialCappingTime() = 0;
  ASSERT_TRUE(Tap("Canvas/UISelectWeek/listSongs/Content/SongItem0/goPlay/btnPlay")) << lastWhy;
  ASSERT_TRUE(RunUntilAdvert(1));
  // The tap itself must succeed even now: the card takes it, and only its effect is held back
  // until the advert may close.
  ASSERT_TRUE(Tap("HouseAd/btnCard")) << lastWhy;
  EXPECT_TRUE(sdk::CurrentHouseAd()) << "not before it may be closed";
  Seconds(sdk().interstitial.closableAfter);
  ASSERT_TRUE(Tap("HouseAd/btnCard")) << lastWhy;
  Frames(2);
  EXPECT_FALSE(sdk::CurrentHouseAd());
}

TEST_F(AdvertFlowTest, TheBannerTakesItsStripAtTheBottom) {
  Open();
  const sdk::BannerState banner = sdk::CurrentHouseBanner();
  ASSERT_TRUE(banner.shown);
  EXPECT_TRUE(banner.bottom);
  eng::GameObject* strip = app::Driver::Resolve("HouseBanner/imgBanner");
  ASSERT_NE(strip, nullptr);
  const eng::Vec2 centre = eng::ui::ScreenCenter(strip);
  // Heights are given for a layout 1920 high and scaled to the real screen; at 960 pixels the
  // factor is 0.5. A strip flush with the bottom edge has its centre at half its own height.
  const float height = sdk::kBannerHeight * eng::Screen::height() / 1920.0f;
  EXPECT_NEAR(centre.y, height / 2, 2) << "flush with the bottom edge";
  EXPECT_NEAR(centre.x, eng::Screen::width() / 2.0f, 2);
  // The song list's bottom buttons stay above the strip, where they can be tapped.
  eng::GameObject* bar = app::Driver::Resolve("Canvas/UISelectWeek/bottomBar");
  ASSERT_NE(bar, nullptr);
  // The 140 is the distance from the bar's centre to its lower edge in the same 1920-high layout.
  // It is typed in here, not read from the bar, so it must be changed along with the bar's size.
  const float barBottom = eng::ui::ScreenCenter(bar).y - 140 * eng::Screen::height() / 1920.0f;
  EXPECT_GE(barBottom, height - 1);
  ASSERT_TRUE(Tap("Canvas/UISelectWeek/bottomBar/btnSkin")) << lastWhy;
}

}  // namespace
}  // namespace tugbeat::test
