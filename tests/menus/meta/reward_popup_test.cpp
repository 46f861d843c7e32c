/*
 * Checks that showing the reward popup is itself what pays: the coins are in the save, in memory
 * and on disk, before the player taps close. ShowReward passes an amount, one case opens the popup
 * without any, and a write that throws must leave the coins in memory to be stored later.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "content/save/save_manager.h"
#include "meta_fixture.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

class RewardPopupTest : public MetaTest {
 protected:
  void ShowReward(int coins) {
    // The parameter is a local passed by address, so the popup has to take the amount before
    // ShowUI returns.
    Core::RewardParam reward;
    reward.numberCoin = coins;
    screens()->ShowUI(UIIndex::UIReward, &reward);
  }
};

TEST_F(RewardPopupTest, ShowingCreditsTheCoinsAndWritesTheSave) {
  save().Coin = 7;
  ShowReward(50);
  EXPECT_EQ(TextAt("UIReward/txtCoin"), "+50");
  EXPECT_EQ(save().Coin, 57);
  EXPECT_EQ(SavedFile().Coin, 57);

  // Closing only hides it.
  Tap("UIReward/btnClose");
  EXPECT_FALSE(Shown(UIIndex::UIReward));
  EXPECT_EQ(save().Coin, 57);
}

TEST_F(RewardPopupTest, ShownWithoutARewardCreditsNothing) {
  LogCapture log;
  Open(UIIndex::UIReward);
  EXPECT_EQ(TextAt("UIReward/txtCoin"), "+0");
  EXPECT_EQ(save().Coin, 0);
  EXPECT_TRUE(log.Contains("nothing credited"));
}

TEST_F(RewardPopupTest, AFailedWriteKeepsTheCoinsForTheNextAutosave) {
  auto* saver = Core::SaveManager::Instance();
  saver->writeHooks.beforeRename = [](const std::string&) {
    throw std::runtime_error("disk full");
  };
  LogCapture log;
  ShowReward(80);
  EXPECT_EQ(save().Coin, 80);
  EXPECT_TRUE(log.Contains("disk full"));
  EXPECT_TRUE(Shown(UIIndex::UIReward));

  // The hook has to go before the wait, or the retry would throw too. The test makes no save call
  // of its own: the coins reach the disk within 10.1 s.
  saver->writeHooks = {};
  Seconds(10.1);
  EXPECT_EQ(SavedFile().Coin, 80);
}

}  // namespace
}  // namespace tugbeat::test
