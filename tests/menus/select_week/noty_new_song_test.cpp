/*
 * Drives the popup that offers a featured song over the song list, on the real Main scene. Showing
 * the list starts a half-second delay, after which the popup comes up and waits for an advert; the
 * tests step time with Seconds and Frames to land on either side of those limits. The popup's
 * three indices name the featured song, and are compared with the session's song once a reward
 * starts it.
 */
#include <gtest/gtest.h>

#include "analytics/remote_config_manager.h"
#include "hub_fixture.h"
#include "menus/select_week/ui_noty_new_song.h"

namespace tugbeat::test::hub {
namespace {

using Core::UIIndex;

constexpr const char* kPopup = "UINotyNewSong";

class NotyNewSongTest : public HubTest {
 protected:
  Core::UiNotyNewSong* popup() const {
    return screens()->FindUI<Core::UiNotyNewSong>(UIIndex::UINotyNewSong);
  }
  // Reads the object itself, because the popup switches itself off while the manager goes on
  // counting it as visible.
  bool PopupUp() const { return Active(kPopup); }
  // Follows the popup's current indices into the live save, so a write here changes what the game
  // reads.
  Core::SongSave& Featured() const {
    return save()
        .ModeSaves[popup()->indexMod]
        .weekSaves[popup()->indexWeek]
        .songSaves[popup()->indexSong];
  }
};

TEST_F(NotyNewSongTest, WithoutAnAdvertThePopupWaitsFiveSecondsAndGoes) {
  Seconds(0.55);
  ASSERT_TRUE(PopupUp());
  EXPECT_TRUE(Active(std::string(kPopup) + "/imgPanel/imgLoading"));
  EXPECT_FALSE(Active(std::string(kPopup) + "/imgPanel/btPlay"));
  Seconds(4.8);  // shown at 0.5 s: 4.85 s of its 5
  EXPECT_TRUE(PopupUp());
  // 4.85 s plus 0.3 s makes 5.15 s, just past the limit.
  Seconds(0.3);
  EXPECT_FALSE(PopupUp());
  EXPECT_NE(screens()->FindUIVisible(UIIndex::UINotyNewSong), nullptr)
      << "it hid itself, not through the manager";
}

TEST_F(NotyNewSongTest, StaysAwayWhenSwitchedOffOrTheSongIsBought) {
  Seconds(6);  // the first showing comes and goes
  Kestrune::RemoteConfigManager::enablePopUpNewSong() = false;
  Tap("UISelectWeek/bottomBar/btnSelectWeek");
  Seconds(0.6);
  EXPECT_FALSE(PopupUp());

  // Switched on again, so that the purchase alone can keep the popup away.
  Kestrune::RemoteConfigManager::enablePopUpNewSong() = true;
  Featured().isBought = true;
  LogCapture logs;
  Tap("UISelectWeek/bottomBar/btnSelectWeek");
  Seconds(0.6);
  EXPECT_FALSE(PopupUp());
  EXPECT_TRUE(logs.Contains("True"));
}

TEST_F(NotyNewSongTest, AReadyAdvertShowsThePlayButtonAndPlaysTheFeaturedSongOnce) {
  HubAds& ads = UseAds();
  Seconds(0.55);
  ASSERT_TRUE(PopupUp());
  Frames(1);
  EXPECT_TRUE(Active(std::string(kPopup) + "/imgPanel/btPlay"));
  EXPECT_FALSE(Active(std::string(kPopup) + "/imgPanel/imgLoading"));
  Seconds(5);
  EXPECT_TRUE(PopupUp()) << "no longer waiting: it stays for the player";

  Tap(std::string(kPopup) + "/imgPanel/btPlay");
  ASSERT_EQ(ads.rewarded, std::vector<std::string>{"play_song"});
  EXPECT_TRUE(PopupUp()) << "nothing before the reward";
  ads.EarnReward();
  EXPECT_FALSE(PopupUp());
  EXPECT_FALSE(Shown(UIIndex::UISelectWeek));
  EXPECT_EQ(std::tie(gm()->Song().indexMod, gm()->Song().indexWeek, gm()->Song().indexSongOfWeek),
            std::tie(popup()->indexMod, popup()->indexWeek, popup()->indexSong));
  EXPECT_FALSE(Featured().isBought);
}

TEST_F(NotyNewSongTest, AModeZeroFeaturedSongStillStartsAfterThePopupHasGone) {
  popup()->indexMod = 0;
  popup()->indexWeek = 2;
  popup()->indexSong = 1;
  Tap("UISelectWeek/bottomBar/btnSelectWeek");
  Seconds(0.55);
  ASSERT_TRUE(PopupUp());
  popup()->OnAdsClick();  // adverts off: the reward is granted at once
  EXPECT_FALSE(PopupUp());
  // The popup is already inactive here, so the delayed start must not depend on it staying active.
  Seconds(0.6);
  EXPECT_FALSE(Shown(UIIndex::UISelectWeek));
  EXPECT_EQ(std::tie(gm()->Song().indexMod, gm()->Song().indexWeek, gm()->Song().indexSongOfWeek),
            std::make_tuple(0, 2, 1));
}

TEST_F(NotyNewSongTest, TheCloseButtonHidesIt) {
  Seconds(0.55);
  Tap(std::string(kPopup) + "/imgPanel/btnClose");
  EXPECT_FALSE(PopupUp());
}

}  // namespace
}  // namespace tugbeat::test::hub
