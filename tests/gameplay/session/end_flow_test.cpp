// How songs end: autoplay wins, silence loses, restarts count, the save and the reports.
#include <gtest/gtest.h>

#include "menus/result/ui_win.h"
#include "sdk/analytics_recorder.h"
#include "support/battle_fixture.h"
#include "support/sanitized.h"

namespace tugbeat::test {
namespace {

using Core::Difficult;
using Core::GameState;

class EndFlowTest : public BattleTest {};

TEST_F(EndFlowTest, AutoplayWinsEveryPackagedSongAtEveryDifficulty) {
  const int weeks = Core::ConfigGameplay::GetWeekLength(0);
  // With no weeks the loops below would run zero times and the test would pass without playing a
  // song.
  ASSERT_GT(weeks, 0);
  for (int week = 0; week < weeks; ++week) {
    const auto* weekData = Core::ConfigMod::ConfigWeekData(0, week);
    for (int song = 0; song < static_cast<int>(weekData->configSongDatas.size()); ++song) {
      for (Difficult d : {Difficult::Easy, Difficult::Normal, Difficult::Hard}) {
        // The sanitizer tree is for memory faults: the densest chart of each song is enough there.
        if (kSanitized && d != Difficult::Hard) continue;
        SCOPED_TRACE(weekData->configSongDatas[song].nameSong + " difficulty " +
                     std::to_string(static_cast<int>(d)));
        SetUpSong(0, week, song, d, true);
        // Counted before the song runs, straight after set-up, so the expected score does not
        // depend on what autoplay managed to hit.
        const int notes = PlayerNotes();
        RunUntilPlaying();
        ASSERT_TRUE(RunUntilEnd());
        EXPECT_EQ(gm()->Miss(), 0);
        // A credited note is worth 100 and a held note is credited once like a tap, so the total
        // is exact: 200 notes must give 20000, and a single lost credit shows.
        EXPECT_EQ(gm()->Score(), 100 * notes);
        EXPECT_TRUE(IsShown(Core::UIIndex::UIWin));
        // Leaves the finished battle before the next round of the loop sets up another song in the
        // same game.
        gm()->GotoHome();
      }
    }
  }
}

// The bar starts at 25, a miss adds one and a credit takes one off. With autoplay off and no
// presses there are no credits, so the 25th miss brings it to 50 and ends the song; a count above
// 25 would mean play ran on after the loss.
TEST_F(EndFlowTest, SilenceLosesOnceMissesLeadBy25) {
  StartSong(0, 1, 0, Difficult::Hard);
  ASSERT_TRUE(RunUntilEnd());
  EXPECT_EQ(gm()->Miss(), 25);
  EXPECT_FLOAT_EQ(gm()->HealthValue(), 50);
  EXPECT_TRUE(IsShown(Core::UIIndex::UILose));
  EXPECT_GT(gm()->TimerSong(), 0) << "lost by the bar, before the song's end";
  EXPECT_TRUE(gm()->Scene().goGameplayContent->activeSelf())
      << "the stage stays under the loss screen";
  const auto reports = analytics::AnalyticsRecorder::Current().EventsNamed("level_engage");
  ASSERT_EQ(reports.size(), 1u) << "one loss, one report";
  EXPECT_EQ(reports[0].Param("Result"), "Lose");
  EXPECT_EQ(reports[0].Param("Level"), gm()->Song().currentLevelName);
}

TEST_F(EndFlowTest, WinReportsAndCountsAndKeepsTheBestStoredScore) {
  // A reference into the live save, so the check after the win sees whatever the game stored
  // there. The indices must name the same song as the StartSong call below, and the score is set
  // far above what the play can earn.
  auto& saved = gm()->Save()->ModeSaves[0].weekSaves[1].songSaves[0];
  saved.score = 999999;
  const int winsBefore = Core::GameManager::TotalWin();
  StartSong(0, 1, 0, Difficult::Easy, true);
  ASSERT_TRUE(RunUntilEnd());
  ASSERT_TRUE(IsShown(Core::UIIndex::UIWin));
  EXPECT_EQ(saved.score, 999999) << "a lower win goes to the results only";
  EXPECT_EQ(Core::UIManager::Instance()
                ->FindUIVisible<Core::UIWin>(Core::UIIndex::UIWin)
                ->summary->txtScore->text,
            "SCORE " + std::to_string(gm()->Score()));
  EXPECT_EQ(Core::GameManager::TotalWin(), winsBefore + 1);
  const auto reports = analytics::AnalyticsRecorder::Current().EventsNamed("level_engage");
  // A win sends two reports where a loss sends one: the first carries the result, the second the
  // new total of wins. The order is part of the check.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].Param("Result"), "Win");
  EXPECT_EQ(reports[1].Param("level_engage_passed"), std::to_string(winsBefore + 1));
}

TEST_F(EndFlowTest, RestartCountsAPlay) {
  // The total may already be above zero, so the test compares differences: one more once the song
  // has started, two more once the restarted song is playing.
  const int before = Core::GameManager::TotalPlay();
  StartSong(0, 1, 0, Difficult::Normal);
  EXPECT_EQ(Core::GameManager::TotalPlay(), before + 1);
  RunUntilMusic(3);
  gm()->RestartGame();
  // Restarting drops back to None at once. The second play, the score and the misses are checked
  // only after RunUntilPlaying has brought the new run up.
  EXPECT_EQ(gm()->State(), GameState::None);
  RunUntilPlaying();
  EXPECT_EQ(Core::GameManager::TotalPlay(), before + 2);
  EXPECT_EQ(gm()->Score(), 0);
  EXPECT_EQ(gm()->Miss(), 0);
}

TEST_F(EndFlowTest, RatingPromptOnlyAfterPlaytime) {
  // Returning from inside the loops leaves week and song at the match, which is how the position
  // reaches the caller. Looking the song up by name keeps the test working when the packaged songs
  // are reordered.
  auto find = [](const std::string& name, int& week, int& song) {
    for (week = 0; week < Core::ConfigGameplay::GetWeekLength(0); ++week) {
      const auto& songs = Core::ConfigMod::ConfigWeekData(0, week)->configSongDatas;
      for (song = 0; song < static_cast<int>(songs.size()); ++song)
        if (songs[song].nameSong == name) return true;
    }
    return false;
  };
  int week = 0, song = 0;
  // The other song is the first of week 1, or of week 2 if Playtime itself sits in week 1, so the
  // two can never be the same.
  ASSERT_TRUE(find("Playtime", week, song));

  // Another song ending by the timer leaves the prompt alone.
  StartSong(0, week == 1 ? 2 : 1, 0, Difficult::Easy, true);
  ASSERT_TRUE(RunUntilEnd());
  EXPECT_FALSE(IsShown(Core::UIIndex::UIRate));
  EXPECT_TRUE(gm()->Save()->ShowRating);
  gm()->GotoHome();

  // Playtime lost by the bar: not its natural end.
  StartSong(0, week, song, Difficult::Hard);
  ASSERT_TRUE(RunUntilEnd());
  EXPECT_FALSE(IsShown(Core::UIIndex::UIRate));
  EXPECT_TRUE(gm()->Save()->ShowRating);
  gm()->GotoHome();

  // This play comes last because showing the prompt clears ShowRating; the two before it must find
  // the flag still set, or a missing prompt would prove nothing. Autoplay on Easy carries the song
  // to its natural end.
  StartSong(0, week, song, Difficult::Easy, true);
  ASSERT_TRUE(RunUntilEnd());
  EXPECT_TRUE(IsShown(Core::UIIndex::UIRate));
  EXPECT_FALSE(gm()->Save()->ShowRating);
}

}  // namespace
}  // namespace tugbeat::test
