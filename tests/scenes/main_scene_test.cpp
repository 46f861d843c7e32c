// What the player finds when the game scene opens.
#include <gtest/gtest.h>

#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "sdk/analytics_recorder.h"
#include "sdk/haptics_standin.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

class MainSceneTest : public BattleTest {};

TEST_F(MainSceneTest, OpensOnSongSelectionWithEveryPanelRegistered) {
  auto* screens = Core::UIManager::Instance();
  EXPECT_EQ(screens->ShownScreens(), std::vector<Core::UIIndex>{Core::UIIndex::UISelectWeek});
  // Covers the indices 0 to 15 except 14, for which no panel is looked up. A new screen past 15
  // needs this limit raised to be checked.
  for (int i = 0; i <= 15; ++i) {
    if (i == 14) continue;
    const auto index = static_cast<Core::UIIndex>(i);
    SCOPED_TRACE(Core::UIIndexName(index));
    Core::BaseUI* panel = screens->FindUI(index);
    ASSERT_NE(panel, nullptr);
    // The comparison works both ways: the song selection must be active and each other panel
    // inactive.
    EXPECT_EQ(panel->gameObject().activeSelf(), index == Core::UIIndex::UISelectWeek);
  }
  EXPECT_FALSE(gm()->Scene().goGameplayContent->activeSelf());
  EXPECT_FALSE(gm()->Scene().imgFade->gameObject().activeSelf());
  EXPECT_TRUE(haptics::HapticsStandIn::Current().initialized);
  EXPECT_EQ(analytics::AnalyticsRecorder::Current().dependencyChecks(), 1)
      << "the session checks the analytics SDK's dependencies when it is created";
  EXPECT_NE(gm()->Save(), nullptr);
}

TEST_F(MainSceneTest, SessionObjectsAreWired) {
  ASSERT_EQ(gm()->Scene().difficultSettingItems.size(), 3u);
  EXPECT_EQ(gm()->Scene().lsArrowTemplates.size(), 4u);
  EXPECT_EQ(gm()->Scene().lsContainSpawnArrows.size(), 4u);
  EXPECT_EQ(gm()->Scene().lsContainSpawnEnemyArrows.size(), 4u);
  EXPECT_TRUE(gm()->Scene().uiGameplay);
  EXPECT_TRUE(gm()->Scene().comboCorrect);
  EXPECT_TRUE(gm()->Scene().boyDefault && gm()->Scene().girlDefault && gm()->Scene().bossDefault);
  // Only the order of the ranks matters: characters are drawn over the background, and arrows over
  // the characters.
  EXPECT_LT(eng::SortingLayers::Rank("Background"), eng::SortingLayers::Rank("Character"));
  EXPECT_LT(eng::SortingLayers::Rank("Character"), eng::SortingLayers::Rank("Arrow"));
}

TEST_F(MainSceneTest, SettingUpASongHandsOverTheLaneGeometry) {
  for (bool up : {false, true}) {
    SCOPED_TRACE(up);
    // Set before SetUpSong, which hands the lanes to the spawner for the chosen direction.
    gm()->Save()->OptionUpsroll = up;
    SetUpSong(0, 1, 0, Core::Difficult::Normal);
    ASSERT_EQ(gm()->Spawner().TargetArrows().size(), 4u);
    for (int lane = 0; lane < 4; ++lane)
      EXPECT_EQ(gm()->Spawner().TargetArrows()[lane]->index, lane);
    const float spawnY = gm()->Spawner().SpawnPoints()[0]->position().y;
    const float targetY = gm()->Spawner().Targets()[0]->position().y;
    // Lane 0 stands for the others here. With up-scroll the spawn point must lie below the target,
    // without it above or level.
    EXPECT_EQ(spawnY < targetY, up) << "up-scroll rises from below";
    // The distance is positive in both directions, hence the absolute value.
    EXPECT_NEAR(gm()->Spawner().DistanceMoveArrow(), std::abs(targetY - spawnY), 1e-3);
    gm()->GotoHome();
  }
}

TEST_F(MainSceneTest, TheHitWindowsAreTheScenesGeometry) {
  // The windows are stated in seconds; this scene's targets, lane length and speeds must still
  // make them (a tap counts while its 1.35-unit box overlaps the target's box).
  for (bool up : {false, true}) {
    gm()->Save()->OptionUpsroll = up;
    for (auto d : {Core::Difficult::Easy, Core::Difficult::Normal, Core::Difficult::Hard}) {
      // Adding 10 for up-scroll keeps the cases apart in a failure message: a difficulty of value
      // 2 reads as 2 or 12.
      SCOPED_TRACE(static_cast<int>(d) + (up ? 10 : 0));
      SetUpSong(0, 1, 0, d);
      // Each direction has its own row of targets, so the height is measured on the row in use.
      const auto& targets =
          up ? gm()->Scene().uiGameplay->lsTargetTops : gm()->Scene().uiGameplay->lsTargetBots;
      const float target = targets[0]->WorldBounds().height;
      const float speed = gm()->Spawner().DistanceMoveArrow() / gm()->Spawner().TimeMoveArrow();
      // Two boxes begin to overlap when their centres are half of their summed heights apart, and
      // dividing by the speed turns that distance into seconds. For example, a 1.35 box, a 0.65
      // target and 10 units a second give 2 / 2 / 10 = 0.1 s.
      const float expected = (Core::hit_geometry::kArrowBox + target) / 2 / speed;
      // Both the stated window for the difficulty and the one the running song judges by must
      // agree with the geometry to half a millisecond. Changing a target's size, the lane length
      // or the travel time therefore means changing the stated windows too.
      EXPECT_NEAR(Core::HitWindows::For(d).tap, expected, 0.0005f);
      EXPECT_NEAR(gm()->judge().windows().tap, expected, 0.0005f) << "the song's own windows";
      gm()->GotoHome();
    }
  }
}

}  // namespace
}  // namespace tugbeat::test
