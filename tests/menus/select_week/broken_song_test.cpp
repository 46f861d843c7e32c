// A packaged song whose chart, music or background cannot be read never starts: the player is back
// on the song list, told why, and nothing is counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ads/notices.h"
#include "framework/player_notice.h"
#include "hub_fixture.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "sdk/analytics_recorder.h"

namespace tugbeat::test::hub {
namespace {

namespace fs = std::filesystem;
using Core::UIIndex;

// The card's place in the song list, as Card() takes it, not the song's index within its week.
constexpr int kThornWaltz = 4;  // mode 0, week 1, song 1

// Three ways to fail: nothing to open, a file that breaks off early, and one that opens properly
// but holds no sound.
enum class Damage {
  Removed,
  Cut,          // to its first 40 bytes
  HeadersOnly,  // an Ogg stream cut where its sound begins: it reads as 0 s long
};

struct BrokenFile {
  // Becomes the last part of the test's name, so gtest needs it unique and made only of letters,
  // digits and underscores.
  const char* name;
  const char* file;  // under the assets
  Damage damage;
};

// Runs the game on a temporary assets folder, so that a file can be damaged without touching the
// packaged one.
class BrokenSongTest : public HubTest, public ::testing::WithParamInterface<BrokenFile> {
 protected:
  BrokenSongTest() {
    // The packaged assets with the broken file's folder copied, the rest linked.
    const std::string broken = fs::path(GetParam().file).begin()->string();
    for (const auto& e : fs::directory_iterator(TUGBEAT_TEST_ASSETS)) {
      const std::string name = e.path().filename().string();
      // Only the first folder of the path is copied: for Jsons/ThornWaltz-easy.json that is Jsons.
      // It must be a real copy, since damage done through a link would land in the packaged
      // assets.
      if (name == broken)
        fs::copy(e.path(), assets_.path() + "/" + name, fs::copy_options::recursive);
      else
        fs::create_directory_symlink(e.path(), assets_.path() + "/" + name);
    }
  }
  // The resource root is static, so later tests would inherit it. This body runs before assets_ is
  // destroyed, so the root never points at a deleted folder.
  ~BrokenSongTest() override { eng::Resources::SetRoot(TUGBEAT_TEST_ASSETS); }

  // Call it before StartOnEditedAssets, so the game never meets the whole file. The existence
  // check matters most for Removed: fs::remove accepts a missing path quietly, and a renamed asset
  // would go unnoticed.
  void Break(const BrokenFile& broken) {
    const fs::path file = assets_.path() + "/" + broken.file;
    ASSERT_TRUE(fs::exists(file)) << file;
    switch (broken.damage) {
      case Damage::Removed:
        fs::remove(file);
        break;
      case Damage::Cut:
        fs::resize_file(file, 40);
        break;
      case Damage::HeadersOnly: {
        // The first two pages hold the stream's headers; the third starts the sound.
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        size_t page = 0;
        // Each search starts one byte past the last match, or it would find the same page again.
        // With pages at 0, 58 and 4000 it ends on 4000, and the file keeps the 4000 bytes before
        // the third page.
        for (int i = 0; i < 3 && page != std::string::npos; ++i)
          page = bytes.find("OggS", i == 0 ? 0 : page + 1);
        ASSERT_NE(page, std::string::npos);
        fs::resize_file(file, page);
        break;
      }
    }
  }
  // The root changes before the scene loads, so what the scene reads comes from the edited folder.
  void StartOnEditedAssets() {
    Restart();
    eng::Resources::SetRoot(assets_.path());
    eng::SceneManager::LoadScene("Main");
    Frames(2);
    save().isFirstOpen = false;
  }

  TempDir assets_;
};

TEST_P(BrokenSongTest, TheSongNeverStartsAndNothingIsCounted) {
  Break(GetParam());
  StartOnEditedAssets();
  // Taken after the restart, so the checks at the end measure this one attempt only.
  const int plays = Core::GameManager::TotalPlay(), wins = Core::GameManager::TotalWin();
  const int coins = save().Coin;
  LogCapture log;
  analytics::AnalyticsRecorder::Current().Clear();

  Tap(Card(kThornWaltz, "goPlay/btnPlay"));
  // Nearly all the checks below say that something did not happen, and a tap that missed the card
  // would pass them too. This proves that the song was really chosen.
  ASSERT_EQ(gm()->Song().currentLevelName, "Thorn Waltz") << "the play was taken";
  bool battle = false, noticeShown = false;
  // Both flags are gathered on every frame, because a battle or a notice could come and go before
  // the 480 frames are over.
  for (int i = 0; i < 60 * 8; ++i) {
    Frames(1);
    battle = battle || Shown(UIIndex::UIGameplay) || gm()->State() == Core::GameState::Ready ||
             gm()->State() == Core::GameState::Playing;
    noticeShown = noticeShown || Kestrune::ProgressNotice::Instance()->IsVisible();
  }

  EXPECT_FALSE(battle) << "no countdown, no arrows";
  EXPECT_TRUE(Shown(UIIndex::UISelectWeek));
  EXPECT_FALSE(Shown(UIIndex::UILoading));
  EXPECT_FALSE(Shown(UIIndex::UILose));
  EXPECT_FALSE(Shown(UIIndex::UIWin));
  EXPECT_FALSE(gm()->Scene().goGameplayContent->activeSelf()) << "battle objects left up";
  EXPECT_FALSE(gm()->Scene().imgFade->gameObject().activeSelf()) << "still black";
  EXPECT_EQ(gm()->Spawner().Timeline().size(), 0u);

  const auto& told = Kestrune::PlayerNotice::Told();
  // Must stop the test here, as back() on an empty list is undefined.
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told.back().find("Thorn Waltz"), std::string::npos) << told.back();
  EXPECT_NE(told.back().find("could not be read"), std::string::npos) << told.back();
  EXPECT_TRUE(noticeShown);

  EXPECT_EQ(Core::GameManager::TotalPlay(), plays);
  EXPECT_EQ(Core::GameManager::TotalWin(), wins);
  EXPECT_EQ(save().Coin, coins);
  EXPECT_TRUE(analytics::AnalyticsRecorder::Current().EventsNamed("level_engage").empty());
  // The engine adds its own line for a file it cannot decode; the game's names the file once.
  const std::string file = fs::path(GetParam().file).stem().string();
  // A line counts only if it has both the file's stem, such as ThornWaltz-easy, and the game's own
  // phrase, so an engine line with the name alone is left out.
  EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                          [&](const std::string& l) {
                            return l.find(file) != std::string::npos &&
                                   l.find("back to the song list") != std::string::npos;
                          }),
            1)
      << "one line names the file";
}

// All the files belong to the one song behind kThornWaltz; damage to another song's file would not
// stop this one. The last argument names each case, as in
// TheSongNeverStartsAndNothingIsCounted/ChartCut.
INSTANTIATE_TEST_SUITE_P(
    PackagedFiles, BrokenSongTest,
    ::testing::Values(BrokenFile{"ChartMissing", "Jsons/ThornWaltz-easy.json", Damage::Removed},
                      BrokenFile{"ChartCut", "Jsons/ThornWaltz-easy.json", Damage::Cut},
                      BrokenFile{"MusicMissing", "Sounds/Inst-ThornWaltz.ogg", Damage::Removed},
                      BrokenFile{"MusicCut", "Sounds/Inst-ThornWaltz.ogg", Damage::Cut},
                      BrokenFile{"MusicWithoutSound", "Sounds/Inst-ThornWaltz.ogg",
                                 Damage::HeadersOnly},
                      BrokenFile{"BackgroundMissing", "Backgrounds/Garden.png", Damage::Removed}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tugbeat::test::hub
