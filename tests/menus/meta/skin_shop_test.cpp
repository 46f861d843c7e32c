/*
 * Drives the skin screen through its tabs, tiles, price tags and advert button, then compares what
 * it shows with the save. Where a test needs a particular balance or skin, it edits the live save
 * before opening the screen. Purchases and advert rewards are also checked against the file on
 * disk. The path helpers take a character flag and an index, so the same checks serve both the boy
 * and the girl grid.
 */
#include <gtest/gtest.h>

#include <string>

#include "meta_fixture.h"
#include "platform/engine/animator.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

class SkinShopTest : public MetaTest {
 protected:
  // Tile(true, 3) gives "UISkin/goScrollRectGirlSkin/SkinItem3"; children such as "/imgFrame", the
  // price tag, are appended by the caller.
  static std::string Tile(bool girl, int i) {
    return std::string(girl ? "UISkin/goScrollRectGirlSkin/SkinItem"
                            : "UISkin/goScrollRectBoySkin/SkinItem") +
           std::to_string(i);
  }
  std::string PreviewController(bool girl) const {
    auto* animator =
        ComponentAt<eng::Animator>(girl ? "UISkin/imgGirlPreview" : "UISkin/imgBoyPreview");
    // A missing object, animator or controller gives an empty name, so a comparison with "Boy_0"
    // fails cleanly instead of dereferencing null.
    return animator && animator->runtimeAnimatorController
               ? animator->runtimeAnimatorController->name
               : "";
  }
  // The highlight is the tile's own background sprite; a tile that does not exist reads as not
  // highlighted.
  bool Highlighted(bool girl, int i) const {
    return SpriteAt(Tile(girl, i)) == "UI/Skin/tile_selected";
  }
};

TEST_F(SkinShopTest, OpensOnTheBoyGridWithTheChosenSkinsHighlighted) {
  // Skin 3 is made owned as well as chosen, because the end of the test expects it to carry no
  // price tag.
  save().GirlFriendSkinBoughts.push_back(3);
  save().CurrentIndexGirl = 3;
  save().Coin = 40;
  Open(UIIndex::UISkin);

  EXPECT_EQ(TextAt("UISkin/txtCoin"), "40");
  EXPECT_TRUE(At("UISkin/goScrollRectBoySkin")->activeSelf());
  EXPECT_FALSE(At("UISkin/goScrollRectGirlSkin")->activeSelf());
  // The tab of the open grid cannot be tapped; the roles swap once the girl tab is pressed below.
  EXPECT_FALSE(CanTap("UISkin/btnBoy"));
  EXPECT_EQ(SpriteAt("UISkin/btnBoy"), "UI/Skin/tab_boy_on");
  EXPECT_EQ(SpriteAt("UISkin/btnGirl"), "UI/Skin/tab_girl_off");
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Highlighted(false, i), i == 0);
    const bool locked = i >= 2;  // skins 0 and 1 are free
    EXPECT_EQ(At(Tile(false, i) + "/imgFrame")->activeSelf(), locked);
    // The picture child is named imgGirl on the boy tiles too. Tiles 2 to 4 show the locked
    // picture, tiles 0 and 1 their own skin.
    EXPECT_EQ(SpriteAt(Tile(false, i) + "/imgGirl"),
              locked ? "UI/Skin/tile_locked" : "UI/Skins/Boy_" + std::to_string(i));
  }
  EXPECT_EQ(PreviewController(false), "Boy_0");
  EXPECT_EQ(PreviewController(true), "Girl_3");

  Tap("UISkin/btnGirl");
  EXPECT_FALSE(At("UISkin/goScrollRectBoySkin")->activeSelf());
  EXPECT_TRUE(At("UISkin/goScrollRectGirlSkin")->activeSelf());
  EXPECT_FALSE(CanTap("UISkin/btnGirl"));
  EXPECT_TRUE(CanTap("UISkin/btnBoy"));
  EXPECT_EQ(SpriteAt("UISkin/btnGirl"), "UI/Skin/tab_girl_on");
  EXPECT_EQ(SpriteAt("UISkin/btnBoy"), "UI/Skin/tab_boy_off");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Highlighted(true, i), i == 3) << i;
  EXPECT_FALSE(At(Tile(true, 3) + "/imgFrame")->activeSelf()) << "owned, so no price tag";
}

// Buying with exactly the price, for either character.
class SkinPurchaseTest : public SkinShopTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SkinPurchaseTest, ExactlyEnoughCoinsBuysChoosesAndPreviewsTheSkin) {
  const bool girl = GetParam();
  save().Coin = 1000;
  Open(UIIndex::UISkin);
  // The screen opens on the boy grid, so the girl case has to switch tabs before its tiles can be
  // tapped.
  if (girl) Tap("UISkin/btnGirl");
  Tap(Tile(girl, 2) + "/imgFrame");

  EXPECT_EQ(save().Coin, 0);
  EXPECT_EQ(TextAt("UISkin/txtCoin"), "0");
  EXPECT_FALSE(At(Tile(girl, 2) + "/imgFrame")->activeSelf());
  // A reference into the live save, compared below with the separate copy parsed from disk.
  const auto& owned = girl ? save().GirlFriendSkinBoughts : save().BoyFriendSkinBoughts;
  // Skin 0 is owned from the start and 2 is the purchase. Skin 1 is free but absent, since it
  // joins the list when it is first worn.
  EXPECT_EQ(owned, (std::vector<int32_t>{0, 2}));
  // On disk at once: a player who leaves the app now keeps the skin and pays once.
  const Core::GameSave onDisk = SavedFile();
  EXPECT_EQ(onDisk.Coin, 0);
  EXPECT_EQ(girl ? onDisk.GirlFriendSkinBoughts : onDisk.BoyFriendSkinBoughts, owned);
  EXPECT_EQ(girl ? save().CurrentIndexGirl : save().CurrentIndexBoy, 2);
  EXPECT_TRUE(Highlighted(girl, 2));
  EXPECT_FALSE(Highlighted(girl, 0));
  const std::string id = std::string(girl ? "Girl_" : "Boy_") + "2";
  EXPECT_EQ(SpriteAt(Tile(girl, 2) + "/imgGirl"), "UI/Skins/" + id);
  EXPECT_EQ(PreviewController(girl), id);

  // Reopening keeps the purchase: no price tag, still chosen.
  Tap("UISkin/btnClose");
  Open(UIIndex::UISkin);
  if (girl) Tap("UISkin/btnGirl");
  EXPECT_FALSE(At(Tile(girl, 2) + "/imgFrame")->activeSelf());
  EXPECT_TRUE(Highlighted(girl, 2));
}

INSTANTIATE_TEST_SUITE_P(BoyAndGirl, SkinPurchaseTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Girl" : "Boy"; });

// Neither tapping the price tag while one coin short nor tapping the locked tile itself may alter
// the save, the highlight or the preview.
TEST_F(SkinShopTest, LockedSkinTapsChangeNothingButClick) {
  struct Case {
    const char* name;
    std::string target;
    // Number of extra effect channels the tap starts: two for the price tag, one for the bare
    // tile.
    int clicks;
  };
  const Case cases[] = {
      {"price tag with 999 coins", Tile(false, 3) + "/imgFrame", 2},
      {"locked tile outside its price tag", Tile(false, 3), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save().Coin = 999;
    Open(UIIndex::UISkin);
    // A full copy, so the comparison after the tap covers whatever GameSave's equality looks at,
    // not just the coins.
    const Core::GameSave before = save();
    // Counted as a difference, so sounds already playing before the tap do not matter.
    const int playing = PlayingEffects();
    Tap(c.target);
    EXPECT_EQ(PlayingEffects() - playing, c.clicks);
    EXPECT_EQ(save(), before);
    EXPECT_TRUE(At(Tile(false, 3) + "/imgFrame")->activeSelf());
    EXPECT_FALSE(Highlighted(false, 3));
    EXPECT_TRUE(Highlighted(false, 0));
    EXPECT_EQ(PreviewController(false), "Boy_0");
    // Only the price tag is a way to buy: it says why nothing was bought.
    const std::string said = TextAt("UISkin/txtMessage");
    // One comparison checks both directions: the price tag must produce a message starting with
    // this text, and the bare tile must not, even though the previous case has just shown it.
    EXPECT_EQ(said.find("Not enough coins: this skin costs 1000") == 0, c.clicks == 2) << said;
    Frames(30);  // let the clicks end
  }
}

TEST_F(SkinShopTest, AFreeSkinNotYetOwnedCanBeWornAndIsOwnedFromThen) {
  save().Coin = 7;
  Open(UIIndex::UISkin);
  // Taps the tile itself, as a free skin has no price tag to press.
  Tap(Tile(false, 1));
  Tap("UISkin/btnGirl");
  Tap(Tile(true, 1));
  EXPECT_TRUE(Highlighted(false, 1));
  EXPECT_FALSE(Highlighted(false, 0));
  EXPECT_EQ(PreviewController(false), "Boy_1");
  EXPECT_EQ(save().CurrentIndexBoy, 1);
  EXPECT_EQ(save().CurrentIndexGirl, 1);
  EXPECT_EQ(save().BoyFriendSkinBoughts, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(save().GirlFriendSkinBoughts, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(save().Coin, 7) << "free";

  // Worn back to skin 0 and again: owned once, and the next showing keeps the choice.
  Tap("UISkin/btnBoy");
  Tap(Tile(false, 0));
  Tap(Tile(false, 1));
  // Wearing an owned skin again must not append it again: {0, 1}, not {0, 1, 1}.
  EXPECT_EQ(save().BoyFriendSkinBoughts, (std::vector<int32_t>{0, 1}));
  Tap("UISkin/btnClose");
  Open(UIIndex::UISkin);
  EXPECT_TRUE(Highlighted(false, 1));
  EXPECT_FALSE(Highlighted(false, 0));
  EXPECT_EQ(PreviewController(false), "Boy_1");
}

TEST_F(SkinShopTest, EachEarnedAdvertPaysAHundredCoins) {
  MetaAdsNetwork& ads = UseScriptedAds();
  save().Coin = 5;
  Open(UIIndex::UISkin);
  // The scripted network reports the reward inside the show call, so no frames are needed between
  // taps: 5 + 3 * 100 = 305.
  for (int i = 0; i < 3; ++i) Tap("UISkin/btnAds");
  EXPECT_EQ(save().Coin, 305);
  EXPECT_EQ(SavedFile().Coin, 305) << "each reward is on disk at once";
  EXPECT_EQ(TextAt("UISkin/txtCoin"), "305");
  EXPECT_EQ(ads.rewarded, std::vector<std::string>(3, "click_ads_skin"));

  ads.grantReward = false;  // closed before the end
  // With the reward withheld the network never calls back, so the button has to stay usable
  // without waiting for an answer.
  Tap("UISkin/btnAds");
  EXPECT_EQ(save().Coin, 305);
  EXPECT_TRUE(CanTap("UISkin/btnAds"));
}

// UseScriptedAds() is not called here, so the 100 coins arrive with no network involved.
TEST_F(SkinShopTest, AdvertsSwitchedOffGrantTheCoinsAtOnce) {
  Open(UIIndex::UISkin);
  Tap("UISkin/btnAds");
  EXPECT_EQ(save().Coin, 100);
  EXPECT_EQ(TextAt("UISkin/txtCoin"), "100");
}

}  // namespace
}  // namespace tugbeat::test
