// What the player finds when the game scene opens.
#include <gtest/gtest.h>

#include "platform/engine/render.h"
#include "sdk/analytics_recorder.h"
#include "sdk/haptics_standin.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

// Adds nothing to the battle fixture; it only gives these tests a suite name of their own.
class MainSceneTest : public BattleTest {};

TEST_F(MainSceneTest, OpensOnSongSelectionWithEveryPanelRegistered) {
  auto* screens = Core::UIManager::Instance();
  EXPECT_EQ(screens->ShownScreens(), std::vector<Core::UIIndex>{Core::UIIndex::UISelectWeek});
  // Walks the raw index values up to 15, the last panel. 14 is skipped because it is the COUNT
  // marker and has no panel.
  for (int i = 0; i <= 15; ++i) {
    if (i == 14) continue;
    const auto index = static_cast<Core::UIIndex>(i);
    SCOPED_TRACE(Core::UIIndexName(index));
    Core::BaseUI* panel = screens->FindUI(index);
    ASSERT_NE(panel, nullptr);
    // Exactly one panel may be active, so the comparison demands inactive for every other index.
    EXPECT_EQ(panel->gameObject().activeSelf(), index == Core::UIIndex::UISelectWeek);
  }
  EXPECT_FALSE(gm()->goGameplayContent->activeSelf());
  EXPECT_FALSE(gm()->imgFade->gameObject().activeSelf());
  EXPECT_TRUE(haptics::HapticsStandIn::Current().initialized);
  EXPECT_EQ(analytics::AnalyticsRecorder::Current().dependencyChecks(), 1)
      << "the session checks the analytics SDK's dependencies when it is created";
  EXPECT_NE(gm()->gameSave, nullptr);
}

TEST_F(MainSceneTest, SessionObjectsAreWired) {
  ASSERT_EQ(gm()->difficultSettingItems.size(), 3u);
  EXPECT_EQ(gm()->lsArrowTemplates.size(), 4u);
  EXPECT_EQ(gm()->lsContainSpawnArrows.size(), 4u);
  EXPECT_EQ(gm()->lsContainSpawnEnemyArrows.size(), 4u);
  EXPECT_TRUE(gm()->uiGameplay);
  EXPECT_TRUE(gm()->comboCorrect);
  // These links convert to false when nothing is attached, so this checks the scene wiring and not
  // the characters' state.
  EXPECT_TRUE(gm()->boyDefault && gm()->girlDefault && gm()->bossDefault);
  // The ranks must rise in this order so that characters are drawn over the background and arrows
  // over characters.
  EXPECT_LT(eng::SortingLayers::Rank("Background"), eng::SortingLayers::Rank("Character"));
  EXPECT_LT(eng::SortingLayers::Rank("Character"), eng::SortingLayers::Rank("Arrow"));
}

TEST_F(MainSceneTest, SettingUpASongHandsOverTheLaneGeometry) {
  for (bool up : {false, true}) {
    SCOPED_TRACE(up);
    gm()->gameSave->OptionUpsroll = up;
    SetUpSong(0, 1, 0, Core::Difficult::Normal);
    ASSERT_EQ(gm()->lsTargetArrowofGames.size(), 4u);
    // A target's own index must match its place in the list, as the lane number is used to look
    // into the other lane lists too.
    for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(gm()->lsTargetArrowofGames[lane]->index, lane);
    const float spawnY = gm()->lsPositionSpawnArrows[0]->position().y;
    const float targetY = gm()->lsTargetArrows[0]->position().y;
    // Comparing with the flag tests both directions in one line: spawn below target when up is
    // true, not below it when false.
    EXPECT_EQ(spawnY < targetY, up) << "up-scroll rises from below";
    // The distance is a length without sign. A spawn at -8 and a target at 6 give 14, and so does
    // the mirrored layout.
    EXPECT_NEAR(gm()->distanceMoveArrow, std::abs(targetY - spawnY), 1e-3);
    // Ends this song before the option is flipped and the next one is set up.
    gm()->GotoHome();
  }
}

}  // namespace
}  // namespace tugbeat::test
