// Where the battle's lane pieces are drawn: full size, on the lanes the arrows fly down.
#include <gtest/gtest.h>

#include <string>

#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

class BattleLayoutTest : public BattleTest {
 protected:
  // Where the camera draws a world point, in canvas units (100 per world unit, centred).
  static eng::Vec2 OnScreen(eng::Vec3 world) { return {540 + world.x * 100, 960 + world.y * 100}; }
  static void ExpectAt(eng::Vec2 got, eng::Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.5f) << what;
    EXPECT_NEAR(got.y, want.y, 0.5f) << what;
  }
};

TEST_F(BattleLayoutTest, TargetsButtonsAndHitEffectsLineUpWithTheArrows) {
  for (bool up : {false, true}) {
    SCOPED_TRACE(up ? "up-scroll" : "down-scroll");
    // The scroll direction has to be set before SetUpSong, which lays out the lanes for it.
    gm()->gameSave->OptionUpsroll = up;
    SetUpSong(0, 1, 0, Core::Difficult::Normal);
    Core::UIGameplay* ui = gm()->uiGameplay.get();
    for (int lane = 0; lane < 4; ++lane) {
      SCOPED_TRACE(lane);
      const eng::Transform& target = *gm()->lsTargetArrows[lane];
      const eng::Rect drawn = target.CanvasRect();
      EXPECT_GE(drawn.width, 100) << "drawn at full size";
      ExpectAt(drawn.Center(), OnScreen(target.position()), "target under its arrows");
      const float spawnX = OnScreen(gm()->lsPositionSpawnArrows[lane]->position()).x;
      // Only x is compared, because an arrow spawns at the far end of the lane from its target.
      EXPECT_NEAR(spawnX, drawn.Center().x, 0.5f) << "arrows spawn on the target's lane";
      const eng::GameObject* button =
          ui->gameObject().Find("transButtons/btnArrow" + std::to_string(lane));
      ASSERT_NE(button, nullptr);
      EXPECT_NEAR(button->transform().CanvasRect().Center().x, drawn.Center().x, 0.5f);

      ui->SetCorrectArrow(lane);
      eng::Transform& effects = ui->effectParent->transform();
      ASSERT_GT(effects.childCount(), 0);
      // Effects from earlier lanes may still be children here, so the newest one is looked up at
      // the end of the list.
      const eng::Transform& copy = *effects.GetChild(effects.childCount() - 1);
      // The effect belongs over the arrow at the end where the targets are: the top row in
      // up-scroll, the bottom row otherwise.
      const eng::Transform& over =
          up ? ui->lsArrowTops[lane]->transform() : ui->lsGoArrowCorrectBots[lane]->transform();
      ExpectAt(copy.CanvasRect().Center(), over.CanvasRect().Center(), "hit effect on screen");
    }
    // Leaving the song lets the second pass set one up afresh in the other direction; the frames
    // give the teardown time to finish.
    gm()->GotoHome();
    Frames(2);
  }
}

}  // namespace
}  // namespace tugbeat::test
