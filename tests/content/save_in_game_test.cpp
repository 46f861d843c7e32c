// The save game inside the real Main scene: the session controller loads it and the
// autosave finds the controller on its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/content_fixture.h"
#include "content/save/save_manager.h"
#include "platform/engine/scene.h"
#include "scenes/main_scene.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

using SaveInGameTest = BattleTest;

TEST_F(SaveInGameTest, TheGameAutosavesWhatTheScreensChange) {
  const std::string file = storage_.path() + "/game-save.json";
  ASSERT_TRUE(gm()->gameSave);
  EXPECT_EQ(gm()->gameSave, Core::SaveManager::Instance()->gameSave);
  EXPECT_FALSE(std::filesystem::exists(file));
  gm()->gameSave->Coin = 321;
  Seconds(10.5);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Core::GameSave::FromJson(ReadText(file)).Coin, 321);

  Restart();  // the next start of the app sees the same progress
  Scenes::RegisterMainScene();
  eng::SceneManager::LoadScene("Main");
  Frames(2);
  EXPECT_EQ(gm()->gameSave->Coin, 321);
}

}  // namespace
}  // namespace tugbeat::test
