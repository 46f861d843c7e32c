// The web page brings the stages' files (opponents, backgrounds, the packaged songs' music) after
// the first screen. A song played before they are in waits on the loading screen and plays once
// they arrive; a download that fails sends the player back to the song list, told why, and the
// next play asks for it again.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/notices.h"
#include "framework/player_notice.h"
#include "hub_fixture.h"
#include "menus/loading/ui_loading.h"
#include "platform/engine/late_content.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"

namespace tugbeat::test::hub {
namespace {

namespace fs = std::filesystem;
using Core::UIIndex;
using State = eng::LateContent::State;

constexpr int kWaitingSong = 4;  // mode 0, week 1, song 1: a packaged stage and song

class LateStageTest : public HubTest {
 protected:
  LateStageTest() {
    // The packaged assets without the backgrounds: those come with the download.
    for (const auto& e : fs::directory_iterator(TUGBEAT_TEST_ASSETS))
      if (e.path().filename() != "Backgrounds")
        fs::create_directory_symlink(e.path(), assets_.path() + "/" + e.path().filename().string());
    eng::LateContent::Install({[this] { return state_; }, [this] { return progress_; },
                               [this] {
                                 ++retries_;
                                 state_ = State::Coming;
                               }});
    Restart();
    eng::Resources::SetRoot(assets_.path());
    eng::SceneManager::LoadScene("Main");
    Frames(2);
    save().isFirstOpen = false;
  }
  ~LateStageTest() override {
    eng::LateContent::Install({});
    eng::Resources::SetRoot(TUGBEAT_TEST_ASSETS);
  }

  void Arrive() {
    fs::create_directory_symlink(fs::path(TUGBEAT_TEST_ASSETS) / "Backgrounds",
                                 assets_.path() + "/Backgrounds");
    progress_ = 1;
    state_ = State::In;
  }
  bool InBattle() const {
    return gm()->State() == Core::GameState::Ready || gm()->State() == Core::GameState::Playing;
  }
  float Bar() const {
    auto* loading = dynamic_cast<Core::UILoading*>(screens()->FindUIVisible(UIIndex::UILoading));
    return loading ? loading->FillAmount() : -1;
  }

  TempDir assets_;
  State state_ = State::Coming;
  float progress_ = 0.25f;
  int retries_ = 0;
};

TEST_F(LateStageTest, ASongWaitsOnTheLoadingScreenAndPlaysOnceTheStagesArrive) {
  Tap(Card(kWaitingSong, "goPlay/btnPlay"));
  Frames(60 * 2);
  EXPECT_TRUE(Shown(UIIndex::UILoading));
  EXPECT_FALSE(InBattle());
  EXPECT_NEAR(Bar(), 0.25f, 0.01f) << "the bar shows the download";
  progress_ = 0.6f;
  Frames(30);
  EXPECT_NEAR(Bar(), 0.6f, 0.01f);
  // A download that stands still lets the player leave, as a bundle's does.
  EXPECT_FALSE(Active("UILoading/btnBack"));
  Frames(60 * 5);
  EXPECT_TRUE(Active("UILoading/btnBack"));

  Arrive();
  for (int i = 0; i < 60 * 8 && !InBattle(); ++i) Frames(1);
  EXPECT_TRUE(InBattle());
  EXPECT_EQ(gm()->Song().currentLevelName, "Thorn Waltz");
  EXPECT_EQ(retries_, 0) << "a download under way is not started again";
}

TEST_F(LateStageTest, AFailedDownloadGoesBackToTheSongListAndTheNextPlayTriesAgain) {
  const int plays = Core::GameManager::TotalPlay();
  const int coins = save().Coin;
  Tap(Card(kWaitingSong, "goPlay/btnPlay"));
  Frames(30);
  state_ = State::Failed;
  Frames(60);
  EXPECT_FALSE(InBattle());
  EXPECT_TRUE(Shown(UIIndex::UISelectWeek));
  EXPECT_FALSE(Shown(UIIndex::UILoading));
  EXPECT_FALSE(gm()->Scene().imgFade->gameObject().activeSelf()) << "still black";
  const auto& told = Kestrune::PlayerNotice::Told();
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told.back().find("Thorn Waltz"), std::string::npos) << told.back();
  EXPECT_NE(told.back().find("could not be downloaded"), std::string::npos) << told.back();
  EXPECT_EQ(Core::GameManager::TotalPlay(), plays);
  EXPECT_EQ(save().Coin, coins);

  // Arriving late for a battle that went back starts nothing.
  Arrive();
  Frames(60 * 3);
  EXPECT_FALSE(InBattle());
  EXPECT_EQ(retries_, 0);

  state_ = State::Failed;
  Kestrune::ProgressNotice::Instance()->Next();  // tapped away
  if (Active("UINotyNewSong")) Tap("UINotyNewSong/imgPanel/btnClose");
  Tap(Card(kWaitingSong, "goPlay/btnPlay"));
  Frames(2);
  EXPECT_EQ(retries_, 1) << "the next play asks for the download again";
  EXPECT_TRUE(Shown(UIIndex::UILoading));
  Frames(30);
  state_ = State::In;
  for (int i = 0; i < 60 * 8 && !InBattle(); ++i) Frames(1);
  EXPECT_TRUE(InBattle());
}

}  // namespace
}  // namespace tugbeat::test::hub
