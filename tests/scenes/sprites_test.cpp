// Every picture the battle asks for is among the generated assets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/catalogue/config_gameplay.h"
#include "platform/engine/resources.h"
#include "scenes/panels/panel_util.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

// Listens from before the scene is built, so the builders' loads are heard too.
struct EarlyLog {
  LogCapture log;
};
class BattleSpritesTest : protected EarlyLog, public BattleTest {};

TEST_F(BattleSpritesTest, SceneAndBothLayoutsLoadOnlySpritesThatExist) {
  ASSERT_FALSE(log.lines().empty()) << "the scene's start-up was not heard";
  for (bool up : {false, true}) {
    SCOPED_TRACE(up ? "up-scroll" : "down-scroll");
    gm()->Save()->OptionUpsroll = up;
    SetUpSong(0, 1, 0, Core::Difficult::Normal, /*autoplay=*/true);
    SetNotes({{2.5f, 0}, {3, 1}, {3.5f, 2}, {4, 3}, {4.2f, 0, 400}});
    RunUntilPlaying();
    RunUntilMusic(5.5f);  // hits, hit effects, a held tail and the combo on screen
    EXPECT_GT(gm()->Score(), 0);
    gm()->GotoHome();
    Frames(2);
  }
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find(Scenes::panel::kMissingSprite), std::string::npos) << line;
}

// The stage pictures come from the catalogue, for every song of every mode.
TEST_F(BattleSpritesTest, EveryStageRecordNamesPicturesThatExist) {
  using Core::ConfigGameplay;
  int songs = 0;
  for (int m = 0; m < ConfigGameplay::GetModeLength(); ++m) {
    for (int w = 0; w < ConfigGameplay::GetWeekLength(m); ++w) {
      for (int s = 0; s < ConfigGameplay::GetSongLength(m, w); ++s) {
        const Core::GamePlaySongData* stage = ConfigGameplay::ConfigSongData(m, w, s);
        ASSERT_NE(stage, nullptr);
        SCOPED_TRACE(std::to_string(m) + "," + std::to_string(w) + "," + std::to_string(s));
        std::vector<std::string> paths = {stage->spriteIcon, stage->spriteIconLose};
        if (!stage->spriteSubBG.empty()) paths.push_back(stage->spriteSubBG);
        if (!stage->isStreamBackground) paths.push_back(stage->spriteBgPath);
        for (const std::string& path : paths)
          EXPECT_NE(eng::Resources::Load<eng::Sprite>(path), nullptr) << path;
        ++songs;
      }
    }
  }
  EXPECT_GT(songs, 0);
}

// The checks above only mean something if a wrong name is heard.
TEST_F(BattleSpritesTest, AWrongNameIsReported) {
  EXPECT_EQ(Scenes::panel::LoadSprite("UI/Gameplay/no_such_picture"), nullptr);
  EXPECT_TRUE(
      log.Contains(std::string(Scenes::panel::kMissingSprite) + "UI/Gameplay/no_such_picture"));
  EXPECT_NE(Scenes::panel::LoadSprite("UI/Arrows/target_0"), nullptr);
}

}  // namespace
}  // namespace tugbeat::test
