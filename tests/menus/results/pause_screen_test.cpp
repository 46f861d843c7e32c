// The pause screen: game time stops while it is up; resume goes on at once, home and restart
// wait for their interstitial.
#include "menus/results/menu_flow_fixture.h"
#include "platform/engine/input.h"

namespace tugbeat::test {
namespace {

using Core::GameState;
using Core::UIIndex;

class PauseScreenTest : public MenuFlowTest {
 protected:
  void PauseMidSong() {
    StartSong(0, 2, 0, Core::Difficult::Normal, true);
    for (int i = 0; i < 60 * 60 && gm()->Score() == 0; ++i) Frames(1);  // a few hits in
    ASSERT_GT(gm()->Score(), 0);
    ASSERT_TRUE(Tap(UIIndex::UIGameplay, "btnPause")) << lastWhy;
    ASSERT_TRUE(IsShown(UIIndex::UIPause));
    ASSERT_EQ(eng::Time::timeScale(), 0);
  }
};

// Game time stops with the pause: a hit text caught mid-pop would stay over its buttons.
TEST_F(PauseScreenTest, NoHitTextStaysOverThePauseScreen) {
  PauseMidSong();
  for (const auto& text : gm()->Scene().uiGameplay->lsGoTexts)
    EXPECT_FALSE(text->activeSelf()) << text->name();
}

// The advert covers the lanes, so the battle resumes only once it has closed.
TEST_F(PauseScreenTest, ResumeWaitsForItsInterstitial) {
  results::HeldAds* ads = InstallAds();
  PauseMidSong();
  const float music = Music();
  Seconds(2);
  EXPECT_EQ(Music(), music) << "paused";

  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnResume"));
  EXPECT_EQ(ads->interstitialPlacements, std::vector<std::string>{""});
  Seconds(2);
  EXPECT_EQ(gm()->State(), GameState::PauseGame) << "still paused while the advert is up";
  EXPECT_TRUE(IsShown(UIIndex::UIPause));
  EXPECT_EQ(Music(), music);
  ads->CloseInterstitial();
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_EQ(gm()->State(), GameState::Playing);
  EXPECT_FALSE(IsShown(UIIndex::UIPause));
  Seconds(1);
  EXPECT_NEAR(Music(), music + 1, 0.05);
}

TEST_F(PauseScreenTest, HomeAfterTheInterstitialEndsTheSongAndShowsTheSongList) {
  results::HeldAds* ads = InstallAds();
  PauseMidSong();
  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnHome"));
  EXPECT_EQ(ads->interstitialPlacements, std::vector<std::string>{""});
  EXPECT_TRUE(IsShown(UIIndex::UIPause)) << "still paused while the advert is up";
  EXPECT_EQ(eng::Time::timeScale(), 0);

  ads->CloseInterstitial();
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(IsShown(UIIndex::UIPause));
  EXPECT_FALSE(IsShown(UIIndex::UIGameplay));
  EXPECT_TRUE(IsShown(UIIndex::UISelectWeek));
  EXPECT_FALSE(gm()->Scene().goGameplayContent->activeSelf());
}

TEST_F(PauseScreenTest, RestartAfterTheInterstitialPlaysTheSongFromTheStart) {
  results::HeldAds* ads = InstallAds();
  PauseMidSong();
  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnRestart"));
  EXPECT_EQ(gm()->State(), GameState::PauseGame) << "nothing happens before the advert closes";

  ads->CloseInterstitial();
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(IsShown(UIIndex::UIPause));
  RunUntilPlaying();
  EXPECT_EQ(gm()->Score(), 0);
  EXPECT_TRUE(IsShown(UIIndex::UIGameplay));
  EXPECT_LT(Music(), 0.5f);
}

TEST_F(PauseScreenTest, RestartWithTheBarOneMissFromTheEndGivesACleanBattle) {
  // 24 misses on lane 0, then pause while a lane 1 arrow sits in its target: removing that
  // arrow must not count the 25th miss
  results::HeldAds* ads = InstallAds();
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  SetNotes({{3.0f, 1}});
  RunUntilPlaying();
  for (int i = 0; i < 24; ++i) {
    runtime_->QueueKey(eng::KeyCode::A, true);
    Frames(1);
    runtime_->QueueKey(eng::KeyCode::A, false);
    Frames(1);
  }
  RunUntilMusic(3.1f);
  ASSERT_FLOAT_EQ(gm()->HealthValue(), 49);
  ASSERT_TRUE(Tap(UIIndex::UIGameplay, "btnPause")) << lastWhy;
  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnRestart")) << lastWhy;
  ads->CloseInterstitial();

  for (int i = 0; i < 60 * 10 && gm()->State() != GameState::Playing; ++i) {
    ASSERT_FALSE(IsShown(UIIndex::UILose)) << "frame " << i;
    Frames(1);
  }
  ASSERT_EQ(gm()->State(), GameState::Playing);
  EXPECT_FALSE(IsShown(UIIndex::UILose));
  EXPECT_TRUE(IsShown(UIIndex::UIGameplay));
  EXPECT_EQ(gm()->Score(), 0);
  EXPECT_EQ(gm()->Miss(), 0);
  EXPECT_FLOAT_EQ(gm()->HealthValue(), 25);
  EXPECT_EQ(TextOf(UIIndex::UIGameplay, "txtMiss"), "|    Miss:0    |");
}

}  // namespace
}  // namespace tugbeat::test
