/*
 * Enters the shop, the lucky draw and the daily login through the song list's own buttons and
 * checks what the list shows on return. A reward popup is closed before the screen beneath it, as
 * a player would have to do. The coins are then read from the list's label, so a balance that was
 * saved but not redrawn fails the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "meta_fixture.h"
#include "platform/engine/animator.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

// The meta screens entered from the song list's buttons, and what the list shows afterwards.
class FromSongListTest : public MetaTest {
 protected:
  std::string ListCoins() const { return TextAt("UISelectWeek/topBar/txtCoin"); }
};

TEST_F(FromSongListTest, BoughtSkinIsOnTheSongListAfterClosingTheShop) {
  // The label ends at 200, so the tap on SkinItem4 must take 1000 of these 1200 coins.
  save().Coin = 1200;
  Tap("UISelectWeek/bottomBar/btnSkin");
  ASSERT_TRUE(Shown(UIIndex::UISkin));
  EXPECT_FALSE(Shown(UIIndex::UISelectWeek));
  Tap("UISkin/goScrollRectBoySkin/SkinItem4/imgFrame");
  Tap("UISkin/btnClose");

  EXPECT_FALSE(Shown(UIIndex::UISkin));
  ASSERT_TRUE(Shown(UIIndex::UISelectWeek));
  Seconds(0.6);  // the list refreshes its coins half a second after it shows
  EXPECT_EQ(ListCoins(), "200");
  EXPECT_EQ(save().CurrentIndexBoy, 4);
  auto* preview = ComponentAt<eng::Animator>("UISelectWeek/topBar/imgBoy");
  ASSERT_TRUE(preview && preview->runtimeAnimatorController);
  EXPECT_EQ(preview->runtimeAnimatorController->name, "Boy_4");
}

TEST_F(FromSongListTest, LuckyDrawPrizeShowsInTheSongListCoins) {
  Tap("UISelectWeek/bottomBar/btnLuckyDraw");
  ASSERT_TRUE(Shown(UIIndex::UILuckyDraw));
  Tap("UILuckyDraw/btnFree");
  // The length of a spin varies, so this polls frame by frame and gives up after 8 * 60 frames,
  // about eight seconds.
  for (int i = 0; i < 8 * 60 && !Shown(UIIndex::UIReward); ++i) Frames(1);
  ASSERT_TRUE(Shown(UIIndex::UIReward));
  // A new save holds no coins, so the whole balance is the prize.
  const int prize = save().Coin;
  EXPECT_GT(prize, 0);
  Tap("UIReward/btnClose");
  Tap("UILuckyDraw/btnClose");
  EXPECT_EQ(ListCoins(), std::to_string(prize));
}

TEST_F(FromSongListTest, DailyLoginCoinsShowInTheSongListCoins) {
  Tap("UISelectWeek/bottomBar/btnRewardLogin");
  ASSERT_TRUE(Shown(UIIndex::UIRewardLogin));
  Tap("UIRewardLogin/goSlots/SlotItem0");
  Tap("UIReward/btnClose");
  Tap("UIRewardLogin/btnClose");
  EXPECT_EQ(ListCoins(), "50");
}

}  // namespace
}  // namespace tugbeat::test
