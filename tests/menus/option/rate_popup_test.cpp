// The rating popup: rating opens the store page (every time) and ends the prompts for good;
// closing asks for an interstitial once the game has been opened.
#include "framework/build_settings.h"
#include "menus/option/ui_rate.h"
#include "menus/results/menu_flow_fixture.h"
#include "platform/engine/scene.h"
#include "scenes/main_scene.h"
#include "scenes/panels/result_panels.h"
#include "sdk/link_opener_standin.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

class RatePopupTest : public MenuFlowTest {
 protected:
  void Open() {
    ASSERT_TRUE(Tap(UIIndex::UISelectWeek, "btnRate")) << lastWhy;
    ASSERT_TRUE(IsShown(UIIndex::UIRate));
  }
};

TEST_F(RatePopupTest, RatingTwiceOpensTheStoreTwiceAndEndsThePromptsForGood) {
  // Both flags must start true, or finding them false later would prove nothing.
  ASSERT_TRUE(save().ShowRating);
  ASSERT_TRUE(save().ShowRatingNewHot);
  Open();
  ASSERT_TRUE(Tap(UIIndex::UIRate, "btnRate")) << lastWhy;
  EXPECT_TRUE(IsShown(UIIndex::UIRate)) << "the popup stays open";
  ASSERT_TRUE(Tap(UIIndex::UIRate, "btnRate"));
  const std::string store = Kestrune::BuildSettings::Get(Kestrune::BuildSettings::kStoreLink);
  EXPECT_EQ(store, "market://details?id=com.tugbeat.game") << "the packaged build settings";
  // The opener's record is compared as a whole, so two taps must give two openings of the
  // configured link and no others.
  EXPECT_EQ(links::LinkOpenerStandIn::Current().opened, (std::vector<std::string>{store, store}));
  EXPECT_FALSE(save().ShowRating);
  EXPECT_FALSE(save().ShowRatingNewHot);

  ASSERT_TRUE(Tap(UIIndex::UIRate, "btnClose"));
  EXPECT_FALSE(IsShown(UIIndex::UIRate));
  // This is a different button from the one Open uses. The tap itself must succeed; just the popup
  // stays away, because the prompts have ended.
  ASSERT_TRUE(Tap(UIIndex::UISelectWeek, "btnRating"));
  EXPECT_FALSE(IsShown(UIIndex::UIRate)) << "the song list's rating button no longer prompts";

  // Kept over a restart of the app once the autosave has run.
  Seconds(11);
  // The restart drops the running scene, so it has to be registered and loaded again before save()
  // can be read. The flags seen after that come from the file, not from memory.
  Restart();
  Scenes::RegisterMainScene();
  eng::SceneManager::LoadScene("Main");
  Frames(2);
  EXPECT_FALSE(save().ShowRating);
  EXPECT_FALSE(save().ShowRatingNewHot);
}

TEST_F(RatePopupTest, CloseAsksForAnInterstitialOnlyAfterTheFirstOpening) {
  results::HeldAds* ads = InstallAds();
  for (bool firstOpen : {false, true}) {
    SCOPED_TRACE(firstOpen ? "opened before" : "first opening");
    // The network's record grows over both rounds, so it is emptied to let each round be compared
    // alone.
    ads->interstitialPlacements.clear();
    save().isFirstOpen = firstOpen;
    Open();
    ASSERT_TRUE(Tap(UIIndex::UIRate, "btnClose"));
    EXPECT_FALSE(IsShown(UIIndex::UIRate));
    EXPECT_EQ(ads->interstitialPlacements,
              firstOpen ? std::vector<std::string>{""} : std::vector<std::string>{});
    // Also the condition for the next round and for later prompts: closing must leave the flag as
    // it was.
    EXPECT_TRUE(save().ShowRating) << "closing is not rating";
  }
}

TEST_F(RatePopupTest, AnAddressTheOpenerRefusesIsLoggedAndStillEndsThePrompts) {
  LogCapture logs;
  // The link is replaced on the popup itself before it opens, which leaves the build settings
  // alone and gives the opener something it refuses.
  screens()->FindUI<Core::UIRate>(UIIndex::UIRate)->linkApp = "";
  Open();
  ASSERT_TRUE(Tap(UIIndex::UIRate, "btnRate"));
  EXPECT_TRUE(links::LinkOpenerStandIn::Current().opened.empty());
  EXPECT_TRUE(logs.Contains("could not open the store page"));
  // The prompts end because the player tapped rate, whether or not the store page could be opened.
  EXPECT_FALSE(save().ShowRating);
}

}  // namespace
}  // namespace tugbeat::test
