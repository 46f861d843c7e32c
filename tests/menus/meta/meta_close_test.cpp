/*
 * Runs one closing test over three meta screens: the screen must go, the song list must be
 * showing, and an interstitial is requested if isFirstOpen is set in the save.
 */
#include <gtest/gtest.h>

#include <string>

#include "meta_fixture.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

// path also becomes the name of the test case, where GoogleTest accepts letters, digits and
// underscores but no slash.
struct CloseCase {
  UIIndex screen;
  const char* path;
  bool backToSongList;  // the skin shop hides the song list, so it shows it again
};

class MetaCloseTest : public MetaTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MetaCloseTest, CloseHidesTheScreenAndAsksForAnInterstitialOnceFirstOpenIsSet) {
  const CloseCase& c = GetParam();
  MetaAdsNetwork& ads = UseScriptedAds();
  for (bool firstOpen : {false, true}) {
    SCOPED_TRACE(firstOpen ? "isFirstOpen" : "not isFirstOpen");
    // The same scripted network serves both rounds, so requests from the first must not count in
    // the second.
    ads.interstitials.clear();
    save().isFirstOpen = firstOpen;
    // Open goes straight to the screen manager and skips the song list's button, so the list is
    // hidden here by hand. Otherwise it would be showing whether or not the close brought it back.
    if (c.backToSongList) screens()->HideUI(UIIndex::UISelectWeek);
    Open(c.screen);
    Tap(std::string(c.path) + "/btnClose");
    EXPECT_FALSE(Shown(c.screen));
    EXPECT_EQ(Shown(UIIndex::UISelectWeek), true);
    EXPECT_EQ(ads.interstitials,
              firstOpen ? std::vector<std::string>{""} : std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MetaCloseTest,
                         ::testing::Values(CloseCase{UIIndex::UISkin, "UISkin", true},
                                           CloseCase{UIIndex::UILuckyDraw, "UILuckyDraw", false},
                                           CloseCase{UIIndex::UIRewardLogin, "UIRewardLogin",
                                                     false}),
                         [](const auto& info) { return std::string(info.param.path); });

}  // namespace
}  // namespace tugbeat::test
