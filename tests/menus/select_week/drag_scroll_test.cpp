// Scrolling the song list as a phone's lists scroll: by finger or mouse drag, gliding on
// after a flick, and by the mouse wheel, at both phone sizes.
#include <utility>

#include "hub_fixture.h"
#include "menus/select_week/song_list_scroll.h"
#include "platform/engine/ui.h"

namespace tugbeat::test::hub {
namespace {

class DragScrollTest : public ::testing::WithParamInterface<std::pair<int, int>>,
                       public PhoneScreen,
                       public HubTest {
 protected:
  DragScrollTest() : PhoneScreen(GetParam()) {
    save().isFirstOpen = false;
    Frames(40);  // the hot-song popup comes up half a second in: out of the way
    screens()->HideUI(Core::UIIndex::UINotyNewSong);
    Frames(1);
  }
  Core::SongListScroll& Scroll() const {
    return *At("UISelectWeek/listSongs")->GetComponent<Core::SongListScroll>();
  }
  /// Screen pixels per canvas unit.
  float Scale() const { return static_cast<float>(GetParam().second) / 1920; }
  /// A finger down at `from`, moved `rise` canvas units up over `frames` frames.
  void Drag(eng::Vec2 from, float rise, int frames, bool lift = true) {
    runtime_->QueuePointer(0, from, true);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      runtime_->QueuePointerMove(0, {from.x, from.y + rise * Scale() * i / frames});
      Frames(1);
    }
    if (!lift) return;
    runtime_->QueuePointer(0, {from.x, from.y + rise * Scale()}, false);
    Frames(1);
  }
};

TEST_P(DragScrollTest, ADragMovesTheListWithTheFingerAndDoesNotPressTheCard) {
  const eng::Vec2 play = eng::ui::ScreenCenter(At(Card(1, "goPlay/btnPlay")));
  Drag(play, 300, 10, false);
  EXPECT_NEAR(Scroll().offset, 300, 1) << "the column follows the finger";
  for (int i = 0; i < 5; ++i) Frames(1);  // held still
  runtime_->QueuePointer(0, {play.x, play.y + 300 * Scale()}, false);
  Frames(1);
  EXPECT_TRUE(Shown(Core::UIIndex::UISelectWeek)) << "a drag is no tap on the play button";
  Frames(30);
  EXPECT_NEAR(Scroll().offset, 300, 1) << "a finger held still before lifting: no glide";
  Drag(play, -200, 4);
  EXPECT_LT(Scroll().offset, 100.5f) << "back down with the finger, and gliding on";
}

TEST_P(DragScrollTest, AFlickGlidesOnAndSlowsToAStopWithinTheList) {
  const eng::Vec2 at = eng::ui::ScreenCenter(At(Card(2)));
  Drag(at, 400, 4);
  const float lifted = Scroll().offset;
  EXPECT_TRUE(Scroll().Gliding());
  Frames(10);
  const float soon = Scroll().offset;
  EXPECT_GT(soon, lifted) << "it glides on the way it was flicked";
  Frames(180);
  EXPECT_FALSE(Scroll().Gliding()) << "and comes to rest";
  EXPECT_LE(Scroll().offset, 19 * 260 - 1280);
  const float rest = Scroll().offset;
  Frames(10);
  EXPECT_EQ(Scroll().offset, rest);

  // A flick back past the first card stops at it.
  Drag(at, -3000, 3);
  Frames(120);
  EXPECT_EQ(Scroll().offset, 0);
}

TEST_P(DragScrollTest, TheWheelTurnsTheListOverItOnly) {
  const eng::Vec2 list = eng::ui::ScreenCenter(At(Card(1)));
  runtime_->QueueScroll(-2, list);  // towards the player: on down the list
  Frames(1);
  EXPECT_EQ(Scroll().offset, 2 * Core::SongListScroll::kWheelStep);
  runtime_->QueueScroll(1, list);
  Frames(1);
  EXPECT_EQ(Scroll().offset, Core::SongListScroll::kWheelStep);
  runtime_->QueueScroll(-3, eng::ui::ScreenCenter(At("UISelectWeek/topBar/btnMode1")));
  Frames(1);
  EXPECT_EQ(Scroll().offset, Core::SongListScroll::kWheelStep) << "not over the list";
}

// A tap without moving still plays the song.
TEST_P(DragScrollTest, ATapStillPresses) {
  const eng::Vec2 play = eng::ui::ScreenCenter(At(Card(0, "goPlay/btnPlay")));
  Drag(play, 10, 2);  // a finger that wobbles a little
  EXPECT_FALSE(Shown(Core::UIIndex::UISelectWeek)) << "the song started";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, DragScrollTest, kPhoneScreens);

}  // namespace
}  // namespace tugbeat::test::hub
