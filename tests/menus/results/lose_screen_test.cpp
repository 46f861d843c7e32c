// The loss screen: its buttons wait 2 seconds, restart goes through the "restart"
// interstitial, and home leaves at once and winds the song down when the advert closes.
#include "menus/results/menu_flow_fixture.h"

namespace tugbeat::test {
namespace {

using Core::GameState;
using Core::UIIndex;

class LoseScreenTest : public MenuFlowTest {};

TEST_F(LoseScreenTest, ButtonsAppearOnlyAfterTwoSeconds) {
  LoseSong();
  EXPECT_FALSE(Visible(UIIndex::UILose, "btnSkip")) << "skip is never offered";
  EXPECT_FALSE(Visible(UIIndex::UILose, "goBtn"));
  // 1.9 seconds plus the frame that each Tap below runs stays short of the two seconds; the
  // further 0.15 goes past them.
  Seconds(1.9);
  EXPECT_FALSE(Tap(UIIndex::UILose, "btnRestart"));
  EXPECT_FALSE(Tap(UIIndex::UILose, "btnHome"));
  Seconds(0.15);
  EXPECT_TRUE(Visible(UIIndex::UILose, "btnRestart"));
  EXPECT_TRUE(Visible(UIIndex::UILose, "btnHome"));
}

TEST_F(LoseScreenTest, RestartWaitsForTheInterstitialThenPlaysTheSongAgain) {
  results::HeldAds* ads = InstallAds();
  LoseSong();
  Seconds(2.1);
  ASSERT_TRUE(Tap(UIIndex::UILose, "btnRestart")) << lastWhy;
  EXPECT_EQ(ads->interstitialPlacements, std::vector<std::string>{"restart"});
  EXPECT_TRUE(IsShown(UIIndex::UILose)) << "the screen stays until the advert has closed";
  // The held advert has not called back yet, so the lost song must still be in its end state.
  EXPECT_EQ(gm()->State(), GameState::EndGame);

  ads->CloseInterstitial();
  EXPECT_FALSE(IsShown(UIIndex::UILose));
  RunUntilPlaying();
  // The song was lost by pressing nothing, so a zero miss count shows that the replay began with
  // fresh counters.
  EXPECT_EQ(gm()->Miss(), 0);
  EXPECT_TRUE(IsShown(UIIndex::UIGameplay));
}

TEST_F(LoseScreenTest, HomeShowsTheSongListAtOnceAndEndsTheSongWhenTheAdvertCloses) {
  results::HeldAds* ads = InstallAds();
  LoseSong();
  Seconds(2.1);
  ASSERT_TRUE(Tap(UIIndex::UILose, "btnHome")) << lastWhy;
  EXPECT_EQ(ads->interstitialPlacements, std::vector<std::string>{"go_to_home"});
  EXPECT_FALSE(IsShown(UIIndex::UILose));
  EXPECT_TRUE(IsShown(UIIndex::UISelectWeek));

  // Home works in two steps: the tap has already swapped the screens, and the gameplay content is
  // checked once this callback has run.
  ads->CloseInterstitial();
  EXPECT_FALSE(gm()->Scene().goGameplayContent->activeSelf());
  EXPECT_FALSE(IsShown(UIIndex::UIGameplay));
}

TEST_F(LoseScreenTest, EveryShowingHidesTheButtonsForItsFirstTwoSeconds) {
  LoseSong();
  Seconds(2.1);
  ASSERT_TRUE(Tap(UIIndex::UILose, "btnRestart"));  // no adverts: restarts at once
  RunUntilPlaying();
  // Brings the loss screen up directly instead of losing the replay. The buttons were visible at
  // the end of the first showing, so they must be hidden again at 1.0 seconds and back by 2.1.
  gm()->ShowGameLose();
  Seconds(1.0);
  EXPECT_FALSE(Visible(UIIndex::UILose, "goBtn"));
  Seconds(1.1);
  EXPECT_TRUE(Visible(UIIndex::UILose, "goBtn"));
}

}  // namespace
}  // namespace tugbeat::test
