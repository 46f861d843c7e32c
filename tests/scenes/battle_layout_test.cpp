// Where the battle's lane pieces are drawn: full size, on the lanes the arrows fly down.
#include <gtest/gtest.h>

#include <string>

#include "ads/advertisements.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

// Everything is compared in units of the 1080 by 1920 canvas. OnScreen puts the world's origin at
// (540, 960), the middle, so a point at x = 1 lands at 640.
class BattleLayoutTest : public BattleTest {
 protected:
  // Where the camera draws a world point, in canvas units (100 per world unit, centred).
  static eng::Vec2 OnScreen(eng::Vec3 world) { return {540 + world.x * 100, 960 + world.y * 100}; }
  // Allows half a canvas unit on each axis, and names the piece in the failure message.
  static void ExpectAt(eng::Vec2 got, eng::Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.5f) << what;
    EXPECT_NEAR(got.y, want.y, 0.5f) << what;
  }
};

TEST_F(BattleLayoutTest, TargetsButtonsAndHitEffectsLineUpWithTheArrows) {
  for (bool up : {false, true}) {
    SCOPED_TRACE(up ? "up-scroll" : "down-scroll");
    // Set before SetUpSong, so that the song is laid out for this direction.
    gm()->Save()->OptionUpsroll = up;
    SetUpSong(0, 1, 0, Core::Difficult::Normal);
    Core::UIGameplay* ui = gm()->Scene().uiGameplay.get();
    for (int lane = 0; lane < 4; ++lane) {
      SCOPED_TRACE(lane);
      const eng::Transform& target = *gm()->Spawner().Targets()[lane];
      const eng::Rect drawn = target.CanvasRect();
      EXPECT_GE(drawn.width, 100) << "drawn at full size";
      ExpectAt(drawn.Center(), OnScreen(target.position()), "target under its arrows");
      // Only x is compared, since the spawn point and the target lie at opposite ends of the same
      // lane.
      const float spawnX = OnScreen(gm()->Spawner().SpawnPoints()[lane]->position()).x;
      EXPECT_NEAR(spawnX, drawn.Center().x, 0.5f) << "arrows spawn on the target's lane";
      const eng::GameObject* button =
          ui->gameObject().Find("transButtons/btnArrow" + std::to_string(lane));
      ASSERT_NE(button, nullptr);
      EXPECT_NEAR(button->transform().CanvasRect().Center().x, drawn.Center().x, 0.5f);

      // A hit adds a copy of the effect under effectParent. The newest copy is the last child, so
      // it is taken from the end: copies from earlier lanes may still be there.
      ui->SetCorrectArrow(lane);
      eng::Transform& effects = ui->effectParent->transform();
      ASSERT_GT(effects.childCount(), 0);
      const eng::Transform& copy = *effects.GetChild(effects.childCount() - 1);
      // Each scroll direction has its own set of arrows for the effect to cover, so the reference
      // changes with it.
      const eng::Transform& over =
          up ? ui->lsArrowTops[lane]->transform() : ui->lsGoArrowCorrectBots[lane]->transform();
      ExpectAt(copy.CanvasRect().Center(), over.CanvasRect().Center(), "hit effect on screen");
    }
    // The battle is left before the loop sets up the next direction, with two frames for the
    // change to settle.
    gm()->GotoHome();
    Frames(2);
  }
}

// Up-scroll with a banner at the bottom: the score panel and its pause button sit above the
// banner's strip, and the lane buttons above the panel.
class HudLayoutTest : public ::testing::WithParamInterface<std::pair<int, int>>,
                      public PhoneScreen,
                      public BattleTest {
 protected:
  // PhoneScreen stands before BattleTest in the list of bases, so C++ constructs it first and the
  // phone's size is handed over before the battle fixture is built.
  HudLayoutTest() : PhoneScreen(GetParam()) {}
};

TEST_P(HudLayoutTest, UpScrollPanelAndPauseButtonStayAboveTheBanner) {
  // A reference to the live setting, which outlasts this test; that is why it goes back to 0 at
  // the end. It is written before SetUpSong so that the song is laid out with the strip reserved.
  auto& reserved = Kestrune::Ads::Advertisements::bannerReservedHeight();
  reserved = 150;
  gm()->Save()->OptionUpsroll = true;
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  Frames(2);
  Core::UIGameplay* ui = gm()->Scene().uiGameplay.get();
  const eng::Rect panel = ui->transBot->transform().CanvasRect();
  const std::pair<const char*, eng::Component*> parts[] = {
      {"pause button", ui->btnPause.get()}, {"health bar", ui->sliderHP.get()},
      {"score", ui->txtScore.get()},        {"misses", ui->txtMiss.get()},
      {"timer", ui->txtTimer.get()},        {"song name", ui->txtSongName.get()}};
  for (auto [name, part] : parts) {
    ASSERT_NE(part, nullptr) << name;
    const eng::Rect r = part->transform().CanvasRect();
    // A rect's y is its lower edge and grows upwards, so a part at y = 150 just clears the strip.
    // The next check keeps its upper edge on the canvas.
    EXPECT_GE(r.y, reserved) << "the " << name << " is under the banner";
    EXPECT_LE(r.y + r.height, 1920) << name;
  }
  for (int lane = 0; lane < 4; ++lane) {
    const eng::Rect button = ui->gameObject()
                                 .Find("transButtons/btnArrow" + std::to_string(lane))
                                 ->transform()
                                 .CanvasRect();
    // A button may rest directly on the panel; the half unit only absorbs rounding.
    EXPECT_GE(button.y, panel.y + panel.height - 0.5f) << "lane " << lane << " over the panel";
    const eng::Rect picture = ui->lsImgBtns[lane]->transform().CanvasRect();
    // The picture is measured apart from its button: its centre has to clear the panel's upper
    // edge by more than 80 units.
    EXPECT_GT(picture.Center().y, panel.y + panel.height + 80) << "lane " << lane << "'s picture";
  }
  reserved = 0;
}

// The test runs once for each entry of kPhoneScreens.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, HudLayoutTest, kPhoneScreens);

}  // namespace
}  // namespace tugbeat::test
