// The win screen: the reward is paid once, as it stands on the way home or five-fold for an
// advert, and home leads back to the song list.
#include <fstream>

#include "content/save/best_results.h"
#include "content/save/save_manager.h"
#include "menus/result/ui_win.h"
#include "menus/results/menu_flow_fixture.h"
#include "platform/engine/save_writer.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

// Compares two views of the coins: save().Coin is the balance in memory, SavedCoins() the balance
// on disk. A payment has to reach both.
class WinScreenTest : public MenuFlowTest {
 protected:
  // Opens and parses the save file anew on each call, so it sees only what has been written out
  // and never a balance that exists in memory alone.
  int SavedCoins() const {
    std::ifstream in(storage_.path() + "/game-save.json");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    return Core::GameSave::FromJson(text).Coin;
  }
};

// The reward is on show before it is paid: the label reads +40 while the balance stands still, and
// only the tap on home moves it.
TEST_F(WinScreenTest, HomeWithoutTheAdvertPaysTheBaseRewardOnce) {
  const int coins = save().Coin;
  WinSong();
  EXPECT_EQ(TextOf(UIIndex::UIWin, "txtCoin"), std::to_string(coins)) << "before the reward";
  EXPECT_EQ(TextOf(UIIndex::UIWin, "txtCoinReward"), "+40");
  EXPECT_TRUE(Visible(UIIndex::UIWin, "btnX5"));
  EXPECT_EQ(save().Coin, coins) << "nothing is paid until the player leaves";

  ASSERT_TRUE(Tap(UIIndex::UIWin, "btnHome")) << lastWhy;
  EXPECT_EQ(save().Coin, coins + 40);
  // Read without waiting out the autosave interval, so the payment itself must have written the
  // file.
  EXPECT_EQ(SavedCoins(), coins + 40) << "on disk at once, before any autosave";
  EXPECT_TRUE(IsShown(UIIndex::UISelectWeek));
  EXPECT_FALSE(IsShown(UIIndex::UIWin));
  EXPECT_FALSE(IsShown(UIIndex::UIGameplay));
  EXPECT_FALSE(gm()->Scene().goGameplayContent->activeSelf());
  EXPECT_EQ(TextOf(UIIndex::UISelectWeek, "txtCoin"), std::to_string(coins + 40))
      << "the song list shows the coins just paid";
}

TEST_F(WinScreenTest, AdvertPaysFiveTimesAtOnceAndHomeAddsNothing) {
  const int coins = save().Coin;
  WinSong();
  // Adverts are off in this build: the reward is granted without one.
  ASSERT_TRUE(Tap(UIIndex::UIWin, "btnX5")) << lastWhy;
  // 200 is five times the base of 40 in all, not a bonus on top of it.
  EXPECT_EQ(save().Coin, coins + 200);
  EXPECT_EQ(SavedCoins(), coins + 200) << "on disk at once, before any autosave";
  EXPECT_EQ(TextOf(UIIndex::UIWin, "txtCoinReward"), "+200");
  EXPECT_EQ(TextOf(UIIndex::UIWin, "txtCoin"), std::to_string(coins + 200));
  EXPECT_FALSE(Visible(UIIndex::UIWin, "btnX5"));
  // Here a failed tap is the pass: Tap returns false because the button no longer takes one, so a
  // second multiplied payment cannot be asked for.
  EXPECT_FALSE(Tap(UIIndex::UIWin, "btnX5")) << "the button is gone after the first reward";

  ASSERT_TRUE(Tap(UIIndex::UIWin, "btnHome"));
  // Starting from 100 coins, the advert makes 300 and home must leave 300; paying the base as well
  // would give 340.
  EXPECT_EQ(save().Coin, coins + 200) << "five times in all, not six";
}

// HeldAds notes each request and reports a reward only when the test calls EarnReward. This test
// never does, so the tap on btnX5 stands for an advert that was not watched to its end.
TEST_F(WinScreenTest, RewardWaitsForTheAdvertAndAnUnearnedOnePaysOnlyTheBase) {
  results::HeldAds* ads = InstallAds();
  const int coins = save().Coin;
  WinSong();
  ASSERT_TRUE(Tap(UIIndex::UIWin, "btnX5"));
  EXPECT_EQ(ads->rewardPlacements, std::vector<std::string>{"OnX5Click"});
  EXPECT_EQ(save().Coin, coins) << "the player closed the advert early: no reward";
  EXPECT_TRUE(Visible(UIIndex::UIWin, "btnX5")) << "and may try again";

  ASSERT_TRUE(Tap(UIIndex::UIWin, "btnHome"));
  // CloseInterstitial is not called in this test, so the checks below hold while the advert is
  // still up.
  EXPECT_EQ(ads->interstitialPlacements, std::vector<std::string>{""});
  EXPECT_EQ(save().Coin, coins + 40);
  EXPECT_TRUE(IsShown(UIIndex::UISelectWeek)) << "home does not wait for its interstitial";
}

// The paid state has to last through one showing, so that a repeated report adds nothing, and be
// cleared for the next, so that the second win pays again.
TEST_F(WinScreenTest, EachShowingPaysAgainFromAFreshReward) {
  results::HeldAds* ads = InstallAds();
  const int coins = save().Coin;
  WinSong();
  ASSERT_TRUE(Tap(UIIndex::UIWin, "btnX5"));
  ads->EarnReward();
  EXPECT_EQ(save().Coin, coins + 200);
  ads->EarnReward();  // a stray second report
  EXPECT_EQ(save().Coin, coins + 200);
  ASSERT_TRUE(Tap(UIIndex::UIWin, "btnHome"));
  ads->CloseInterstitial();

  WinSong();
  EXPECT_EQ(TextOf(UIIndex::UIWin, "txtCoinReward"), "+40");
  EXPECT_TRUE(Visible(UIIndex::UIWin, "btnX5"));
  ASSERT_TRUE(Tap(UIIndex::UIWin, "btnHome"));
  // 200 from the first showing and 40 from the second. A paid state carried over would leave 200;
  // a multiplier carried over would give 400.
  EXPECT_EQ(save().Coin, coins + 240);
}

// As on the desktop: the battle, the win (best result, autosaves) and the way home write
// every file from the writers' threads, never from the frame loop.
TEST_F(WinScreenTest, NoFileIsWrittenOnTheMainThreadFromTheBattleToHome) {
  eng::SaveWriter::SetBackgroundEverywhere(true);
  // The counters are static and may already hold writes from before this test, so the checks at
  // the end use the difference from these starting values.
  const long mainBefore = eng::SaveWriter::WritesOnThisThread();
  const long allBefore = eng::SaveWriter::WritesEverywhere();
  const int coins = save().Coin;
  WinSong();
  Seconds(11);  // an autosave on the win screen
  ASSERT_TRUE(Tap(UIIndex::UIWin, "btnHome")) << lastWhy;
  // Both writers are flushed before the counts and the save file are read; a write still queued on
  // another thread would be missing from them.
  Core::SaveManager::Instance()->saveWriter.Flush();
  Core::BestResults::Flush();
  // The setting is static and outlives the fixture, so it is put back for the tests that follow.
  eng::SaveWriter::SetBackgroundEverywhere(std::nullopt);
  EXPECT_EQ(eng::SaveWriter::WritesOnThisThread() - mainBefore, 0);
  EXPECT_GE(eng::SaveWriter::WritesEverywhere() - allBefore, 3) << "best result, autosave, home";
  EXPECT_EQ(SavedCoins(), coins + 40);
}

}  // namespace
}  // namespace tugbeat::test
