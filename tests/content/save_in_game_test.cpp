// The save game inside the real Main scene: the session controller loads it, the autosave
// finds the controller on its own, and no way of starting the game loses progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ads/notices.h"
#include "content/content_fixture.h"
#include "content/save/save_manager.h"
#include "framework/player_notice.h"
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
    // The scene is registered before it is loaded by name, and the two frames let it start, so
    // gm() can be used on return. Callers must fetch gm()->Save() again afterwards: a reference
    // taken before belongs to the earlier run.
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
  // A failed ASSERT_GE leaves this helper only, which is enough to keep the indexing below in
  // range; the calling test goes on.
  void ExpectFirstRunDefaults() const {
    const Core::GameSave& save = *gm()->Save();
    EXPECT_EQ(save.Coin, 0);
    EXPECT_EQ(save.BoyFriendSkinBoughts, std::vector<int32_t>{0});
    EXPECT_EQ(save.GirlFriendSkinBoughts, std::vector<int32_t>{0});
    ASSERT_GE(save.ModeSaves.size(), 1u);
    ASSERT_GE(save.ModeSaves[0].weekSaves.size(), 3u);
    // Weeks 0 and 1 start bought and week 2 starts locked. A week without songs would pass
    // unchecked.
    for (int w = 0; w < 3; ++w)
      for (const auto& song : save.ModeSaves[0].weekSaves[w].songSaves)
        EXPECT_EQ(song.isBought, w < 2) << "week " << w;
    EXPECT_TRUE(save.VibrateOn);
    EXPECT_TRUE(save.ModeSaves[0].isDownloadBundle);
  }
};

TEST_F(SaveInGameTest, TheFirstRunIsWrittenAtOnceAndAutosavedAfterwards) {
  ASSERT_TRUE(gm()->Save());
  // The pointers must be equal, not just the contents: coins set through the controller are then
  // the ones the autosave writes.
  EXPECT_EQ(gm()->Save(), Core::SaveManager::Instance()->gameSave.get());
  ASSERT_TRUE(std::filesystem::exists(File()));
  const Core::GameSave written = Core::GameSave::FromJson(ReadText(File()));
  EXPECT_EQ(written.ModeSaves, gm()->Save()->ModeSaves);
  EXPECT_EQ(written.BoyFriendSkinBoughts, std::vector<int32_t>{0});
  gm()->Save()->Coin = 321;
  // 5 s falls short of the ten-second autosave and 5 + 5.5 = 10.5 s lies past it, so the file
  // first still holds the 0 coins of the first run's own write.
  Seconds(5);
  EXPECT_EQ(Core::GameSave::FromJson(ReadText(File())).Coin, 0) << "not before the autosave";
  Seconds(5.5);
  EXPECT_EQ(Core::GameSave::FromJson(ReadText(File())).Coin, 321);

  Reopen();  // the next start of the app sees the same progress
  EXPECT_EQ(gm()->Save()->Coin, 321);
}

TEST_F(SaveInGameTest, ProgressSurvivesClearedPreferences) {
  Core::GameSave& save = *gm()->Save();
  save.Coin = 900;
  // This song and skin 2 are not part of a new game, so finding them after the restart proves that
  // the file was read and no defaults were put in.
  save.ModeSaves[0].weekSaves[2].songSaves[0].isBought = true;
  save.BoyFriendSkinBoughts.push_back(2);
  Core::SaveManager::Instance()->WriteSave();
  eng::PlayerPrefs::DeleteAll();
  eng::PlayerPrefs::Save();

  Reopen();
  const Core::GameSave& again = *gm()->Save();
  EXPECT_EQ(again.Coin, 900);
  EXPECT_TRUE(again.ModeSaves[0].weekSaves[2].songSaves[0].isBought);
  EXPECT_EQ(again.BoyFriendSkinBoughts, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(CoinText(), "900");
  // The count was wiped with the other preferences, so the load after the restart takes it from 0
  // to 1.
  EXPECT_EQ(eng::PlayerPrefs::GetInt("FirstOpen", 0), 1) << "opens are still counted";
}

TEST_F(SaveInGameTest, ADeletedSaveStartsWithTheFreeSongsAndSkinZero) {
  gm()->Save()->Coin = 50;
  gm()->Save()->BoyFriendSkinBoughts = {0, 3};
  Core::SaveManager::Instance()->WriteSave();
  // Only the save goes; the preferences stay. The count therefore moves on from 1 to 2 while the
  // record falls back to the defaults.
  std::filesystem::remove(File());
  Reopen();
  ExpectFirstRunDefaults();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("FirstOpen", 0), 2);
}

TEST_F(SaveInGameTest, AFirstRunKilledAfterFiveSecondsStartsAgainWithTheFreeSongs) {
  // No autosave has come yet, so the restart finds only what the first run wrote on loading.
  Seconds(5);
  Reopen();
  ExpectFirstRunDefaults();
}

// What the player sees: the shown notice's text, or "" when none is up.
std::string ShownNotice() {
  auto* notice = Kestrune::ProgressNotice::Instance();
  if (!notice->IsVisible()) return "";
  eng::GameObject* text = notice->obj->Find("imgPanel/txtMessage");
  return text ? text->GetComponent<eng::Text>()->text : "<no text>";
}

TEST_F(SaveInGameTest, ASaveThatCannotBeWrittenIsToldOnceAndRetriedUntilItWorks) {
  auto* saves = Core::SaveManager::Instance();
  // The hook makes each write fail before the new file takes the old one's place, and its message
  // is what the notice quotes in brackets.
  saves->writeHooks.beforeRename = [](const std::string&) {
    throw std::runtime_error("No space left on device");
  };
  LogCapture log;
  gm()->Save()->Coin = 70;
  // SaveProgress reports the failure itself, whereas WriteSave lets the exception out to its
  // caller.
  saves->SaveProgress();
  EXPECT_NE(ShownNotice().find("cannot be saved right now (No space left on device)"),
            std::string::npos)
      << ShownNotice();
  Seconds(10.5);  // an autosave that fails the same way
  saves->SaveProgress();
  ASSERT_EQ(Kestrune::PlayerNotice::Told().size(), 1u);
  int errors = 0;
  // Lines are counted because a plain search would not show a repeat: by now three tries have
  // failed, two direct ones and one autosave.
  for (const auto& line : log.lines())
    errors += line.find("Cannot write the game save") != std::string::npos;
  EXPECT_EQ(errors, 1) << "one line per cause, not one per try";

  saves->writeHooks = {};
  Seconds(10.5);  // the next autosave works: the coins are on disk
  EXPECT_EQ(Core::GameSave::FromJson(ReadText(File())).Coin, 70);
  EXPECT_EQ(ShownNotice(), "") << "the notice goes after a few seconds";
  // A write that worked and a different message both lie between this failure and the first, so
  // the number of notices told goes from 1 to 2.
  saves->writeHooks.beforeRename = [](const std::string&) { throw std::runtime_error("EIO"); };
  saves->SaveProgress();
  EXPECT_EQ(Kestrune::PlayerNotice::Told().size(), 2u) << "a new failure is told again";
  saves->writeHooks = {};
}

TEST_F(SaveInGameTest, DamagedSaveAndSettingsAreKeptAsideAndTheNewGameSaysSo) {
  gm()->Save()->Coin = 900;
  Core::SaveManager::Instance()->WriteSave();
  eng::PlayerPrefs::Save();
  // Quitting writes the save, so it has to come before the files are damaged; the other way round
  // it would replace the broken text with a good record.
  runtime_->Quit();
  std::ofstream(File()) << "{\"Coin\": 9";
  std::ofstream(storage_.path() + "/prefs.json") << "not json";
  Reopen();
  EXPECT_EQ(gm()->Save()->Coin, 0);
  EXPECT_EQ(ReadText(storage_.path() + "/game-save.corrupt-1.json"), "{\"Coin\": 9");
  EXPECT_EQ(ReadText(storage_.path() + "/prefs.corrupt-1.json"), "not json");
  const auto& told = Kestrune::PlayerNotice::Told();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[0].find("kept as game-save.corrupt-1.json; its coins, skins and unlocked songs"),
            std::string::npos)
      << told[0];
  EXPECT_NE(told[1].find("kept as prefs.corrupt-1.json"), std::string::npos) << told[1];
  EXPECT_EQ(ShownNotice(), told[0]) << "one after the other";
  // The save's notice comes first and has given way to the one about the settings by the end of
  // this wait.
  Seconds(6.5);
  EXPECT_EQ(ShownNotice(), told[1]);
}

}  // namespace
}  // namespace tugbeat::test
