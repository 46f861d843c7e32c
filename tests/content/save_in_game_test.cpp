// The save game inside the real Main scene: the session controller loads it, the autosave
// finds the controller on its own, and no way of starting the game loses progress.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/content_fixture.h"
#include "content/save/save_manager.h"
#include "menus/select_week/ui_select_week.h"
#include "platform/engine/prefs.h"
#include "platform/engine/scene.h"
#include "scenes/main_scene.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

class SaveInGameTest : public BattleTest {
 protected:
  std::string File() const { return storage_.path() + "/game-save.json"; }
  /// The app is started again on the same storage (after a kill: nothing is written first).
  void Reopen() {
    Restart();
    Scenes::RegisterMainScene();
    eng::SceneManager::LoadScene("Main");
    Frames(2);
  }
  /// The song list's coin text, once it has been refreshed.
  std::string CoinText() {
    Seconds(0.6);
    auto* ui = Core::UIManager::Instance()->FindUI(Core::UIIndex::UISelectWeek);
    auto* select = dynamic_cast<Core::UISelectWeek*>(ui);
    return select && select->txtCoin ? select->txtCoin->text : "<none>";
  }
  void ExpectFirstRunDefaults() const {
    const Core::GameSave& save = *gm()->gameSave;
    EXPECT_EQ(save.Coin, 0);
    EXPECT_EQ(save.BoyFriendSkinBoughts, std::vector<int32_t>{0});
    EXPECT_EQ(save.GirlFriendSkinBoughts, std::vector<int32_t>{0});
    ASSERT_GE(save.ModeSaves.size(), 1u);
    ASSERT_GE(save.ModeSaves[0].weekSaves.size(), 3u);
    for (int w = 0; w < 3; ++w)
      for (const auto& song : save.ModeSaves[0].weekSaves[w].songSaves)
        EXPECT_EQ(song.isBought, w < 2) << "week " << w;
    EXPECT_TRUE(save.VibrateOn);
    EXPECT_TRUE(save.ModeSaves[0].isDownloadBundle);
  }
};

TEST_F(SaveInGameTest, TheFirstRunIsWrittenAtOnceAndAutosavedAfterwards) {
  ASSERT_TRUE(gm()->gameSave);
  EXPECT_EQ(gm()->gameSave, Core::SaveManager::Instance()->gameSave);
  ASSERT_TRUE(std::filesystem::exists(File()));
  const Core::GameSave written = Core::GameSave::FromJson(ReadText(File()));
  EXPECT_EQ(written.ModeSaves, gm()->gameSave->ModeSaves);
  EXPECT_EQ(written.BoyFriendSkinBoughts, std::vector<int32_t>{0});
  gm()->gameSave->Coin = 321;
  Seconds(5);
  EXPECT_EQ(Core::GameSave::FromJson(ReadText(File())).Coin, 0) << "not before the autosave";
  Seconds(5.5);
  EXPECT_EQ(Core::GameSave::FromJson(ReadText(File())).Coin, 321);

  Reopen();  // the next start of the app sees the same progress
  EXPECT_EQ(gm()->gameSave->Coin, 321);
}

TEST_F(SaveInGameTest, ProgressSurvivesClearedPreferences) {
  Core::GameSave& save = *gm()->gameSave;
  save.Coin = 900;
  save.ModeSaves[0].weekSaves[2].songSaves[0].isBought = true;
  save.BoyFriendSkinBoughts.push_back(2);
  Core::SaveManager::Instance()->WriteSave();
  eng::PlayerPrefs::DeleteAll();
  eng::PlayerPrefs::Save();

  Reopen();
  const Core::GameSave& again = *gm()->gameSave;
  EXPECT_EQ(again.Coin, 900);
  EXPECT_TRUE(again.ModeSaves[0].weekSaves[2].songSaves[0].isBought);
  EXPECT_EQ(again.BoyFriendSkinBoughts, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(CoinText(), "900");
  EXPECT_EQ(eng::PlayerPrefs::GetInt("FirstOpen", 0), 1) << "opens are still counted";
}

TEST_F(SaveInGameTest, ADeletedSaveStartsWithTheFreeSongsAndSkinZero) {
  gm()->gameSave->Coin = 50;
  gm()->gameSave->BoyFriendSkinBoughts = {0, 3};
  Core::SaveManager::Instance()->WriteSave();
  std::filesystem::remove(File());
  Reopen();
  ExpectFirstRunDefaults();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("FirstOpen", 0), 2);
}

TEST_F(SaveInGameTest, AFirstRunKilledAfterFiveSecondsStartsAgainWithTheFreeSongs) {
  Seconds(5);
  Reopen();
  ExpectFirstRunDefaults();
}

}  // namespace
}  // namespace tugbeat::test
