#include <gtest/gtest.h>

#include <vector>

#include "hub_fixture.h"
#include "platform/engine/ui.h"

namespace tugbeat::test::hub {
namespace {

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The bars' buttons must be on the screen and apart, or a finger lands on the wrong one; the
// "My Songs" tab adds its report button.
TEST_F(HubTest, TheBarButtonsLieOnTheScreenWithoutOverlapping) {
  for (size_t expected : {16u, 17u}) {
    if (expected == 17u) Tap("UISelectWeek/topBar/btnMySongs");
    std::vector<eng::Button*> buttons;
    for (const char* bar : {"UISelectWeek/topBar", "UISelectWeek/bottomBar"})
      At(bar)->GetComponentsInChildren(buttons);
    ASSERT_EQ(buttons.size(), expected);
    for (size_t i = 0; i < buttons.size(); ++i) {
      const eng::Rect r = buttons[i]->transform().CanvasRect();
      const std::string name = buttons[i]->gameObject().name();
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 1080 && r.y + r.height <= 1920)
          << name << " is off the screen";
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(Overlap(r, buttons[j]->transform().CanvasRect()))
            << name << " overlaps " << buttons[j]->gameObject().name();
    }
  }
}

// A real pointer, not a direct tap: the first card's play button is reachable on screen, and
// one scrolled under the top bar is not.
TEST_F(HubTest, ARealPressOnACardReachesItsButton) {
  save().isFirstOpen = false;
  eng::GameObject* play = At(Card(0, "goPlay/btnPlay"));
  const eng::Vec2 at = eng::ui::ScreenCenter(play);
  runtime_->QueuePointer(0, at, true);
  Frames(1);
  runtime_->QueuePointer(0, at, false);
  Frames(1);
  EXPECT_FALSE(Shown(Core::UIIndex::UISelectWeek)) << "the song started";
  EXPECT_EQ(gm()->Song().indexSongOfWeek, 0);
}

TEST_F(HubTest, ACardScrolledUnderTheTopBarCannotBePressed) {
  save().isFirstOpen = false;
  Tap("UISelectWeek/bottomBar/btnScrollDown");
  Frames(1);
  eng::GameObject* play = At(Card(3, "goPlay/btnPlay"));  // now behind the top bar
  const eng::Vec2 at = eng::ui::ScreenCenter(play);
  ASSERT_TRUE(At("UISelectWeek/topBar")
                  ->transform()
                  .CanvasRect()
                  .Contains(play->transform().CanvasRect().Center()));
  runtime_->QueuePointer(0, at, true);
  Frames(1);
  runtime_->QueuePointer(0, at, false);
  Frames(1);
  EXPECT_TRUE(Shown(Core::UIIndex::UISelectWeek));
}

}  // namespace
}  // namespace tugbeat::test::hub
