// The back key (Escape) on each screen of the game scene, and focus loss during a battle.
#include <gtest/gtest.h>

#include "app/driver.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

class BackKeyTest : public BattleTest {
 protected:
  // The press and the release go out in separate frames, so the game sees a key go down and come
  // up again. The two frames after the release let the screens settle before the caller checks
  // them.
  void Back() {
    runtime_->QueueKey(eng::KeyCode::Escape, true);
    Frames(1);
    runtime_->QueueKey(eng::KeyCode::Escape, false);
    Frames(2);
  }
  // False when no object has this path or when the tap is refused; in the second case lastWhy can
  // tell the reason, so callers print it on failure.
  bool Tap(const std::string& path) {
    eng::GameObject* go = app::Driver::Resolve(path);
    return go && eng::ui::Tap(go, &lastWhy);
  }
  std::vector<UIIndex> Shown() { return Core::UIManager::Instance()->ShownScreens(); }
  // The notice may already be up when a test begins, and the back key would then act on it and not
  // on the screen under test. A failed ASSERT here leaves this helper only, not the test that
  // called it.
  void CloseNotice() {
    if (IsShown(UIIndex::UINotyNewSong)) {
      ASSERT_TRUE(Tap("Canvas/UINotyNewSong/imgPanel/btnClose")) << lastWhy;
    }
  }
  std::string lastWhy;
};

TEST_F(BackKeyTest, OnTheSongListItDoesNothing) {
  CloseNotice();
  const auto before = Shown();
  Back();
  EXPECT_EQ(Shown(), before);
}

TEST_F(BackKeyTest, ClosesTheTopPopupAsItsCloseButtonWould) {
  CloseNotice();
  const std::pair<const char*, UIIndex> popups[] = {
      {"Canvas/UISelectWeek/topBar/btnOption", UIIndex::UIOption},
      {"Canvas/UISelectWeek/topBar/btnRate", UIIndex::UIRate},
      {"Canvas/UISelectWeek/bottomBar/btnSkin", UIIndex::UISkin},
      {"Canvas/UISelectWeek/bottomBar/btnLuckyDraw", UIIndex::UILuckyDraw},
      {"Canvas/UISelectWeek/bottomBar/btnRewardLogin", UIIndex::UIRewardLogin},
  };
  for (auto& [button, index] : popups) {
    SCOPED_TRACE(Core::UIIndexName(index));
    ASSERT_TRUE(Tap(button)) << lastWhy;
    ASSERT_TRUE(IsShown(index));
    Back();
    EXPECT_FALSE(IsShown(index));
    // One press must close one layer only: the next round's button is on this screen.
    EXPECT_TRUE(IsShown(UIIndex::UISelectWeek));
  }
}

TEST_F(BackKeyTest, InABattleItPausesAndOnThePauseScreenItResumes) {
  StartSong(0, 1, 0, Core::Difficult::Normal, true);
  Back();
  EXPECT_TRUE(IsShown(UIIndex::UIPause));
  EXPECT_EQ(gm()->State(), Core::GameState::PauseGame);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  Back();
  EXPECT_FALSE(IsShown(UIIndex::UIPause));
  Frames(5);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_NE(gm()->State(), Core::GameState::PauseGame);
}

TEST_F(BackKeyTest, LosingTheWindowsFocusPausesABattle) {
  StartSong(0, 1, 0, Core::Difficult::Normal, true);
  // Taken before the pause. At 60 frames a second the 32 frames that follow would move a playing
  // song by about half a second, ten times the tolerance below.
  const float music = Music();
  runtime_->SetApplicationPaused(true);
  Frames(2);
  EXPECT_TRUE(IsShown(UIIndex::UIPause));
  EXPECT_EQ(gm()->State(), Core::GameState::PauseGame);
  runtime_->SetApplicationPaused(false);
  Frames(30);
  EXPECT_TRUE(IsShown(UIIndex::UIPause)) << "coming back leaves the pause screen up";
  EXPECT_NEAR(Music(), music, 0.05f) << "the song waits";
}

}  // namespace
}  // namespace tugbeat::test
