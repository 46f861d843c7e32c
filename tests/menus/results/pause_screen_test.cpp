// The pause screen: game time stops while it is up; resume goes on at once, home and restart
// wait for their interstitial; a practice loop is picked in two pauses.
#include <filesystem>

#include "content/save/best_results.h"
#include "gameplay/replay/replay_store.h"
#include "menus/results/menu_flow_fixture.h"
#include "platform/engine/input.h"

namespace tugbeat::test {
namespace {

using Core::GameState;
using Core::UIIndex;

// The tests here hold each interstitial open through the fake ad network, so what happens at the
// tap and what happens at the close can be checked apart.
class PauseScreenTest : public MenuFlowTest {
 protected:
  // Leaves the game paused with a non-zero score. The asserts confirm the starting point each test
  // relies on: pause screen up and time scale 0.
  void PauseMidSong() {
    StartSong(0, 2, 0, Core::Difficult::Normal, true);
    // Stops at the first point scored, within 3600 frames. The score must be above 0 here, or the
    // later check that a restart brings it back to 0 would prove nothing.
    for (int i = 0; i < 60 * 60 && gm()->Score() == 0; ++i) Frames(1);  // a few hits in
    ASSERT_GT(gm()->Score(), 0);
    ASSERT_TRUE(Tap(UIIndex::UIGameplay, "btnPause")) << lastWhy;
    ASSERT_TRUE(IsShown(UIIndex::UIPause));
    ASSERT_EQ(eng::Time::timeScale(), 0);
  }
};

// Game time stops with the pause: a hit text caught mid-pop would stay over its buttons.
TEST_F(PauseScreenTest, NoHitTextStaysOverThePauseScreen) {
  PauseMidSong();
  for (const auto& text : gm()->Scene().uiGameplay->lsGoTexts)
    EXPECT_FALSE(text->activeSelf()) << text->name();
}

// The advert covers the lanes, so the battle resumes only once it has closed.
TEST_F(PauseScreenTest, ResumeWaitsForItsInterstitial) {
  results::HeldAds* ads = InstallAds();
  PauseMidSong();
  const float music = Music();
  Seconds(2);
  EXPECT_EQ(Music(), music) << "paused";

  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnResume"));
  EXPECT_EQ(ads->interstitialPlacements, std::vector<std::string>{""});
  Seconds(2);
  EXPECT_EQ(gm()->State(), GameState::PauseGame) << "still paused while the advert is up";
  EXPECT_TRUE(IsShown(UIIndex::UIPause));
  EXPECT_EQ(Music(), music);
  ads->CloseInterstitial();
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_EQ(gm()->State(), GameState::Playing);
  EXPECT_FALSE(IsShown(UIIndex::UIPause));
  Seconds(1);
  EXPECT_NEAR(Music(), music + 1, 0.05);
}

TEST_F(PauseScreenTest, HomeAfterTheInterstitialEndsTheSongAndShowsTheSongList) {
  results::HeldAds* ads = InstallAds();
  PauseMidSong();
  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnHome"));
  EXPECT_EQ(ads->interstitialPlacements, std::vector<std::string>{""});
  EXPECT_TRUE(IsShown(UIIndex::UIPause)) << "still paused while the advert is up";
  EXPECT_EQ(eng::Time::timeScale(), 0);

  ads->CloseInterstitial();
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(IsShown(UIIndex::UIPause));
  EXPECT_FALSE(IsShown(UIIndex::UIGameplay));
  EXPECT_TRUE(IsShown(UIIndex::UISelectWeek));
  EXPECT_FALSE(gm()->Scene().goGameplayContent->activeSelf());
}

TEST_F(PauseScreenTest, RestartAfterTheInterstitialPlaysTheSongFromTheStart) {
  results::HeldAds* ads = InstallAds();
  PauseMidSong();
  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnRestart"));
  EXPECT_EQ(gm()->State(), GameState::PauseGame) << "nothing happens before the advert closes";

  ads->CloseInterstitial();
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(IsShown(UIIndex::UIPause));
  RunUntilPlaying();
  EXPECT_EQ(gm()->Score(), 0);
  EXPECT_TRUE(IsShown(UIIndex::UIGameplay));
  EXPECT_LT(Music(), 0.5f);
}

TEST_F(PauseScreenTest, RestartWithTheBarOneMissFromTheEndGivesACleanBattle) {
  // 24 misses on lane 0, then pause while a lane 1 arrow sits in its target: removing that
  // arrow must not count the 25th miss
  results::HeldAds* ads = InstallAds();
  SetUpSong(0, 1, 0, Core::Difficult::Normal);
  SetNotes({{3.0f, 1}});
  RunUntilPlaying();
  for (int i = 0; i < 24; ++i) {
    runtime_->QueueKey(eng::KeyCode::A, true);
    Frames(1);
    runtime_->QueueKey(eng::KeyCode::A, false);
    Frames(1);
  }
  RunUntilMusic(3.1f);
  ASSERT_FLOAT_EQ(gm()->HealthValue(), 49);
  ASSERT_TRUE(Tap(UIIndex::UIGameplay, "btnPause")) << lastWhy;
  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnRestart")) << lastWhy;
  ads->CloseInterstitial();

  for (int i = 0; i < 60 * 10 && gm()->State() != GameState::Playing; ++i) {
    ASSERT_FALSE(IsShown(UIIndex::UILose)) << "frame " << i;
    Frames(1);
  }
  ASSERT_EQ(gm()->State(), GameState::Playing);
  EXPECT_FALSE(IsShown(UIIndex::UILose));
  EXPECT_TRUE(IsShown(UIIndex::UIGameplay));
  EXPECT_EQ(gm()->Score(), 0);
  EXPECT_EQ(gm()->Miss(), 0);
  EXPECT_FLOAT_EQ(gm()->HealthValue(), 25);
  EXPECT_EQ(TextOf(UIIndex::UIGameplay, "txtMiss"), "|    Miss:0    |");
}

// The player marks the loop's start at one pause and its end at a later one; the marks snap to
// the nearest notes and each pass plays exactly the notes between them.
TEST_F(PauseScreenTest, APracticeLoopIsPickedWithTwoPausesAndPlaysOnlyItsNotes) {
  SetUpSong(0, 1, 0, Core::Difficult::Normal, true);
  // Rows at 6 to 13 s, a chord at 8 s; the opponent's note at 9.5 s plays along.
  SetNotes({{6, 0},
            {7, 1},
            {8, 1},
            {8, 2},
            {9, 3},
            {9.5f, 0, 0, false},
            {10, 0},
            {11, 1},
            {12, 2},
            {13, 3}});
  const float shift = gm()->ReplayNotes().front().arrival - 6;  // chart time to arrival
  const int coins = save().Coin;
  const size_t replays = Core::ReplayStore::Recent().size();
  RunUntilPlaying();
  auto pauseAt = [&](float chartSeconds) {
    RunUntilMusic(chartSeconds + shift);
    ASSERT_TRUE(Tap(UIIndex::UIGameplay, "btnPause")) << lastWhy;
    ASSERT_EQ(gm()->State(), GameState::PauseGame);
  };

  pauseAt(7.3f);
  EXPECT_FALSE(On(UIIndex::UIPause, "btnLoopEnd")->activeSelf()) << "no start marked yet";
  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnLoopStart")) << lastWhy;
  EXPECT_EQ(gm()->State(), GameState::Playing) << "the start resumes at once";
  EXPECT_FALSE(IsShown(UIIndex::UIPause));

  // Paused again before the chord: nothing between the marks, said so, and the mark stays.
  pauseAt(7.6f);
  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnLoopEnd")) << lastWhy;
  EXPECT_EQ(TextOf(UIIndex::UIPause, "txtLoop"), Core::UIPause::kNoNotes);
  EXPECT_TRUE(IsShown(UIIndex::UIPause));
  EXPECT_FALSE(gm()->Loop().on);
  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnResume")) << lastWhy;
  ASSERT_EQ(gm()->State(), GameState::Playing);

  pauseAt(10.4f);
  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnLoopEnd")) << lastWhy;
  const auto& loop = gm()->Loop();
  ASSERT_TRUE(loop.on);
  EXPECT_FLOAT_EQ(loop.from, 7 + shift);
  EXPECT_FLOAT_EQ(loop.to, 10 + shift);
  EXPECT_FALSE(IsShown(UIIndex::UIPause));

  // The rows at 7, 8 (two notes), 9 and 10 s: five judged in each pass, none missed.
  std::vector<size_t> judged;
  size_t last = 0;
  for (int frame = 0; frame < 60 * 30 && judged.size() < 2; ++frame) {
    const int passes = loop.passes;
    last = gm()->score().Hits().size() + static_cast<size_t>(gm()->Miss());
    Frames(1);
    if (loop.passes != passes) judged.push_back(last);
  }
  EXPECT_EQ(judged, (std::vector<size_t>{5, 5}));
  EXPECT_DOUBLE_EQ(loop.lastAccuracy, 100);

  // While looping the pause screen offers STOP LOOP, which goes on from here.
  ASSERT_TRUE(Tap(UIIndex::UIGameplay, "btnPause")) << lastWhy;
  EXPECT_FALSE(On(UIIndex::UIPause, "btnLoopStart")->activeSelf());
  ASSERT_TRUE(Tap(UIIndex::UIPause, "btnStopLoop")) << lastWhy;
  EXPECT_FALSE(gm()->Loop().on);
  EXPECT_EQ(gm()->State(), GameState::Playing);
  EXPECT_FALSE(IsShown(UIIndex::UIPause));

  EXPECT_FALSE(std::filesystem::exists(Core::BestResults::Path())) << "no best written";
  EXPECT_EQ(save().ModeSaves[0].weekSaves[1].songSaves[0].score, 0);
  EXPECT_EQ(save().Coin, coins);
  EXPECT_EQ(Core::ReplayStore::Recent().size(), replays) << "no replay kept";
}

}  // namespace
}  // namespace tugbeat::test
