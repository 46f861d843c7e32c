// The options popup: it opens on the stored scroll direction, every switch is written to the
// save at once, and closing it asks for an interstitial only once the game has been opened.
#include "menus/option/ui_option.h"
#include "menus/results/menu_flow_fixture.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

class OptionPopupTest : public MenuFlowTest {
 protected:
  Core::UIOption* option() const { return screens()->FindUI<Core::UIOption>(UIIndex::UIOption); }
  // An ASSERT that fails in here leaves this helper but not the calling test, which carries on and
  // reports its own failures too.
  void Open() {
    ASSERT_TRUE(Tap(UIIndex::UISelectWeek, "btnOption")) << lastWhy;
    ASSERT_TRUE(IsShown(UIIndex::UIOption));
  }
  /// Which frame is lit: true for up, false for down; fails unless exactly one is.
  void ExpectLit(bool up) const {
    // Frames are matched by sprite identity. The null check comes first because an unset spriteOn
    // would equal a frame that has no sprite at all.
    const auto& on = option()->spriteOn;
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(option()->imgFrameUpScroll->sprite == on, up);
    EXPECT_EQ(option()->imgFrameDownScroll->sprite == on, !up);
    EXPECT_EQ(option()->toggleUpscroll->isOn(), up);
    EXPECT_EQ(option()->toggleDownscroll->isOn(), !up);
  }
};

class OptionOpensOnStoredDirection : public OptionPopupTest,
                                     public ::testing::WithParamInterface<bool> {};

TEST_P(OptionOpensOnStoredDirection, TogglesAndFramesMatchTheSave) {
  // The save is set before the popup opens, as opening is when the stored direction has to be
  // picked up.
  save().OptionUpsroll = GetParam();
  Open();
  ExpectLit(GetParam());
  EXPECT_EQ(save().OptionUpsroll, GetParam()) << "opening changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Scroll, OptionOpensOnStoredDirection, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Up" : "Down"; });

// The heading sits between the panel's header band and the two choices, clear of both.
TEST_F(OptionPopupTest, TheScrollHeadingIsClearOfTheTitleBarAndTheChoices) {
  Open();
  const eng::Rect panel = On(UIIndex::UIOption, "imgPanel")->transform().CanvasRect();
  // Canvas y grows upwards and a rect's y is its bottom edge. The header takes the top 156 of
  // every 1000 units of panel height, so a panel at y 0 and 1000 high has its header's lower edge
  // at 844.
  const float headerBottom = panel.y + panel.height * (1 - 156.0f / 1000);
  const eng::Rect heading = On(UIIndex::UIOption, "txtScroll")->transform().CanvasRect();
  const eng::Rect choice = option()->toggleUpscroll->transform().CanvasRect();
  EXPECT_LE(heading.y + heading.height, headerBottom);
  // The heading's bottom must not go below the top of the up choice; touching is allowed.
  EXPECT_GE(heading.y, choice.y + choice.height);
}

TEST_F(OptionPopupTest, EachChoiceIsWrittenAtOnceAndOneStaysOn) {
  // Starts on down, so the first tap is a real change and not a repeat of the stored value.
  save().OptionUpsroll = false;
  Open();
  ASSERT_TRUE(Tap(UIIndex::UIOption, "toggleUpscroll")) << lastWhy;
  EXPECT_TRUE(save().OptionUpsroll);
  ExpectLit(true);
  // A plain toggle would switch off on a second tap and leave neither direction chosen, which
  // ExpectLit would catch.
  ASSERT_TRUE(Tap(UIIndex::UIOption, "toggleUpscroll"));
  EXPECT_TRUE(save().OptionUpsroll) << "tapping the chosen one keeps it";
  ExpectLit(true);
  ASSERT_TRUE(Tap(UIIndex::UIOption, "toggleDownscroll"));
  EXPECT_FALSE(save().OptionUpsroll);
  ExpectLit(false);
}

TEST_F(OptionPopupTest, TheNextSongScrollsTheChosenWay) {
  save().OptionUpsroll = false;
  Open();
  ASSERT_TRUE(Tap(UIIndex::UIOption, "toggleUpscroll"));
  ASSERT_TRUE(Tap(UIIndex::UIOption, "btnClose"));
  StartSong(0, 2, 0, Core::Difficult::Easy);
  // Reads the direction from where the started song places its arrows, so it proves the option
  // reaches gameplay and not just the save.
  const auto spawns = gm()->Scene().uiGameplay->GetListTransformSpawnArrow();
  const auto targets = gm()->Scene().uiGameplay->GetListTargetArrow();
  ASSERT_FALSE(spawns.empty());
  ASSERT_FALSE(targets.empty());
  EXPECT_LT(spawns[0]->position().y, targets[0]->position().y) << "notes rise from below";
}

// One row per value of isFirstOpen; interstitials lists the placements expected, in order, with
// none for NotYet and a single request for Opened.
struct OptionCloseCase {
  const char* name;
  bool firstOpen;
  std::vector<std::string> interstitials;
};

class OptionClose : public OptionPopupTest,
                    public ::testing::WithParamInterface<OptionCloseCase> {};

TEST_P(OptionClose, HidesAndAsksForAnInterstitialOnlyAfterTheFirstOpening) {
  // HeldAds keeps the advert open and this test never closes it, so the popup must hide without
  // waiting for the close callback.
  results::HeldAds* ads = InstallAds();
  save().isFirstOpen = GetParam().firstOpen;
  Open();
  ASSERT_TRUE(Tap(UIIndex::UIOption, "btnClose"));
  EXPECT_FALSE(IsShown(UIIndex::UIOption));
  EXPECT_TRUE(IsShown(UIIndex::UISelectWeek));
  EXPECT_EQ(ads->interstitialPlacements, GetParam().interstitials);
}

INSTANTIATE_TEST_SUITE_P(FirstOpen, OptionClose,
                         ::testing::Values(OptionCloseCase{"NotYet", false, {}},
                                           OptionCloseCase{"Opened", true, {""}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tugbeat::test
