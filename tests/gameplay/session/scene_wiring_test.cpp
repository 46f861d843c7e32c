// The session takes the battle's scene objects once: what is missing is reported when they are
// handed over, and no battle starts on an incomplete scene.
#include <gtest/gtest.h>

#include "gameplay/session/game_manager.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

class SceneWiringTest : public EngineTest {
 protected:
  static Core::BattleScene Incomplete() {
    Core::BattleScene scene;  // no screen, stage or lanes; the difficulties are there
    scene.difficultSettingItems = {{Core::Difficult::Easy, 1.2f, 40},
                                   {Core::Difficult::Normal, 1.0f, 60},
                                   {Core::Difficult::Hard, 0.8f, 100}};
    return scene;
  }
};

#ifdef NDEBUG
TEST_F(SceneWiringTest, AnIncompleteSceneIsReportedOnceAndStartsNoBattle) {
  LogCapture log;
  auto* gm = eng::GameObject::Create("GameManager")->AddComponent<Core::GameManager>();
  gm->Wire(Incomplete());
  EXPECT_TRUE(log.Contains("has no gameplay screen (uiGameplay)"));
  EXPECT_TRUE(log.Contains("has no fade image (imgFade)"));
  EXPECT_TRUE(log.Contains("has no arrow template per lane"));
  EXPECT_FALSE(log.Contains("setting per difficulty")) << "what is there is not reported";

  log.Clear();
  Frames(2);
  gm->OnSetup(0, 1, 0, Core::Difficult::Normal);
  Frames(5);
  EXPECT_EQ(gm->State(), Core::GameState::None);
  EXPECT_EQ(gm->Song().configSongData, nullptr) << "no song was set up";
  EXPECT_FALSE(log.Contains("Engine misuse")) << "reported once, when the scene was handed over";
}
#else
// Debug builds stop at the handing over, saying what is missing.
TEST_F(SceneWiringTest, AnIncompleteSceneStopsADebugBuildWhenItIsHandedOver) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto* gm = eng::GameObject::Create("GameManager")->AddComponent<Core::GameManager>();
        gm->Wire(Incomplete());
      },
      "has no gameplay screen");
}
#endif

}  // namespace
}  // namespace tugbeat::test
