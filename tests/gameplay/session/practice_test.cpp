// Practice in the real battle, headless: replays judged again give the play's own result, the
// quick retry loads nothing, skipping an intro lands before the first arrow, and a song played
// slower or faster keeps its arrows on the music and its windows in real time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "content/save/best_results.h"
#include "content/save/save_manager.h"
#include "content/save/save_writer.h"
#include "gameplay/link/play_rate.h"
#include "gameplay/replay/rejudge.h"
#include "gameplay/replay/replay_store.h"
#include "menus/result/ui_lose.h"
#include "menus/result/ui_win.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

using Core::Difficult;
using Core::GameState;
using Core::UIIndex;

class PracticeTest : public BattleTest {
 protected:
  ~PracticeTest() override { Core::PlayRate::Chosen() = {}; }

  // A player who is off by up to `spreadMs` either way, lets some notes go by, lets go of held
  // notes anywhere from a third of their tail to past its end, and presses a lane now and then
  // with nothing on it.
  std::vector<LaneInput> Player(uint32_t seed, float spreadMs, int skipEvery) {
    uint32_t state = seed;
    auto next = [&state] {
      state = state * 1664525u + 1013904223u;
      return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<LaneInput> script;
    int k = 0;
    for (const Core::ReplayNote& n : gm()->ReplayNotes()) {
      if (!n.mustHit || ++k % skipEvery == 0) continue;
      const float press = n.arrival + (next() * 2 - 1) * spreadMs / 1000.0f;
      const float hold = n.hold > 0 ? n.hold * (0.3f + next()) : 0.05f;
      script.push_back({press, n.lane, true});
      script.push_back({press + hold, n.lane, false});
      if (k % 11 == 0) {
        script.push_back({press + 0.21f, (n.lane + 2) % 4, true});
        script.push_back({press + 0.26f, (n.lane + 2) % 4, false});
      }
    }
    return script;
  }

  // Plays the song set up with `script` to its end; the replay it left, judged again, against
  // the result screen's counts.
  void PlayAndRejudge(const std::vector<LaneInput>& script, const char* what) {
    RunUntilPlaying();
    RunScript(script, 1e9f);
    ASSERT_TRUE(RunUntilEnd()) << what;
    const Core::PlaySummary shown = gm()->BuildSummary();
    ASSERT_TRUE(gm()->LastReplay()) << what;
    const Core::Replay& replay = *gm()->LastReplay();
    EXPECT_EQ(replay.score, shown.score) << what;
    EXPECT_EQ(replay.misses, shown.misses) << what;
    const auto notes = gm()->ReplayNotes();
    const Core::RejudgedPlay again = Rejudge(replay, notes, gm()->Windows(), gm()->Rules());
    EXPECT_TRUE(again.Matches(replay))
        << what << ": score " << again.score << "/" << replay.score << " hits " << again.hits << "/"
        << replay.hits << " misses " << again.misses << "/" << replay.misses << " combo "
        << again.maxCombo << "/" << replay.maxCombo;
    EXPECT_EQ(again.hitRecords.size(), gm()->score().Hits().size()) << what;
    // The file on the device is the same play.
    const auto stored = Core::ReplayStore::Latest();
    ASSERT_TRUE(stored) << what;
    EXPECT_EQ(*stored, replay) << what;
  }
};

TEST_F(PracticeTest, ReplaysJudgedAgainGiveThePlaysOwnCounts) {
  SetUpSong(0, 1, 2, Difficult::Normal);
  PlayAndRejudge(Player(7, 110, 9), "a win with misses");
  EXPECT_TRUE(gm()->LastReplay()->won);

  // Most notes let go by: the bar fills and the song is lost, arrows cleared in reach.
  SetUpSong(0, 5, 1, Difficult::Hard);
  PlayAndRejudge(Player(11, 60, 2), "a loss");
  EXPECT_FALSE(gm()->LastReplay()->won);

  // Held notes everywhere, let go early and late, on top of each other across lanes.
  SetUpSong(0, 1, 0, Difficult::Easy);
  std::vector<TestNote> holds;
  for (int i = 0; i < 60; ++i)
    holds.push_back(
        {2.0f + 0.45f * i, i % 4, i % 4 == 3 ? 0.0f : 250.0f + 90.0f * (i % 7), i % 9 != 4});
  SetNotes(holds);
  PlayAndRejudge(Player(3, 90, 13), "held notes");
  EXPECT_EQ(Core::ReplayStore::Recent().size(), 3u);
}

TEST_F(PracticeTest, QuickRetryLoadsNothingAndStartsTheCountdownAtOnce) {
  StartSong(0, 1, 0, Difficult::Normal, true);
  RunUntilMusic(5);
  const int plays = Core::GameManager::TotalPlay();
  const long writes = eng::SaveWriter::WritesEverywhere();
  gm()->Retry();
  EXPECT_EQ(gm()->State(), GameState::Ready) << "the countdown runs on the same frame";
  EXPECT_FALSE(IsShown(UIIndex::UILoading));
  EXPECT_EQ(gm()->Score(), 0);
  EXPECT_EQ(gm()->BattleClock(), 0);
  Frames(1);
  EXPECT_FALSE(IsShown(UIIndex::UILoading));
  EXPECT_EQ(Core::GameManager::TotalPlay(), plays + 1) << "a retry is a play";
  EXPECT_EQ(eng::SaveWriter::WritesEverywhere(), writes);
  RunUntilPlaying();
  ASSERT_TRUE(RunUntilEnd());
  EXPECT_TRUE(IsShown(UIIndex::UIWin)) << "the retried song plays to its end";
}

TEST_F(PracticeTest, HoldingTheRetryKeyRetriesAfterThreeTenthsOfASecond) {
  StartSong(0, 1, 0, Difficult::Normal, true);
  RunUntilMusic(6);
  runtime_->QueueKey(eng::KeyCode::BackQuote, true);
  Frames(15);  // a quarter second
  EXPECT_EQ(gm()->State(), GameState::Playing) << "not yet";
  Frames(4);
  EXPECT_EQ(gm()->State(), GameState::Ready);
  Frames(30);
  EXPECT_EQ(gm()->State(), GameState::Ready) << "one retry per hold";
  runtime_->QueueKey(eng::KeyCode::BackQuote, false);
  Frames(1);
}

TEST_F(PracticeTest, SkippingTheIntroLandsOneSecondBeforeTheFirstArrowAppears) {
  SetUpSong(0, 1, 0, Difficult::Normal, true);
  SetNotes({{12.0f, 0}, {12.5f, 1}, {13.0f, 2}});
  RunUntilPlaying();
  Frames(2);
  ASSERT_TRUE(gm()->CanSkipIntro());
  const float arrival = gm()->ReplayNotes().front().arrival;
  const float timerBefore = gm()->TimerSong();
  const float from = gm()->BattleClock();
  gm()->SkipIntro();
  const float expected = arrival - gm()->Spawner().TimeMoveArrow() - 1.0f;
  EXPECT_NEAR(Music(), expected, 1e-4);
  EXPECT_NEAR(gm()->TimerSong(), timerBefore - (expected - from), 1e-4);
  EXPECT_FALSE(gm()->CanSkipIntro()) << "the first note is less than 3 s away now";
  ASSERT_TRUE(RunUntilEnd());
  EXPECT_EQ(gm()->score().Hits().size(), 3u) << "no note was skipped with the intro";
}

TEST_F(PracticeTest, AtHalfAndDoubleSpeedArrowsStayOnTheMusicAndCoinsOnlyAtFullSpeed) {
  for (int percent : {50, 200}) {
    Core::PlayRate::Chosen() = {percent, false};
    SetUpSong(0, 1, 0, Difficult::Normal, true);
    RunUntilPlaying();
    RunUntilMusic(3);
    EXPECT_NEAR(gm()->Rate().Factor(), percent / 100.0, 1e-9);
    // A second of real time moves the music by the rate.
    const float before = Music();
    Frames(60);
    EXPECT_NEAR(Music() - before, percent / 100.0, 1e-3) << percent;
    ASSERT_TRUE(RunUntilEnd());
    auto* win = Core::UIManager::Instance()->FindUIVisible<Core::UIWin>(UIIndex::UIWin);
    ASSERT_NE(win, nullptr) << percent;
    const Core::PlaySummary s = gm()->BuildSummary();
    EXPECT_EQ(s.misses, 0) << percent;
    // Autoplay presses on the frame nearest each arrival: within half a frame of real time,
    // so the arrivals sit on the music clock at either rate.
    for (const auto& h : s.lsHits)
      EXPECT_LT(std::fabs(h.errorMs / (percent / 100.0)), 1000.0 / 120 + 1e-3) << percent;
    EXPECT_EQ(s.ratePercent, percent);
    EXPECT_EQ(win->valueCoinReward == 0, percent < 100) << percent;
    EXPECT_TRUE(Core::BestResults::Get(
        Core::BestResults::AtRate(Core::BestResults::SongKey(0, 1, 0, 1), percent)))
        << "kept under its rate";
    EXPECT_FALSE(Core::BestResults::Get(0, 1, 0, 1)) << "not as the 1.0x best";
    Core::UIManager::Instance()->HideUI(UIIndex::UIWin);
  }
}

TEST_F(PracticeTest, ALoopRunsPassAfterPassWithoutSavingOrLosing) {
  StartSong(0, 1, 0, Difficult::Normal, true);
  RunUntilMusic(20);
  const size_t replays = Core::ReplayStore::Recent().size();
  ASSERT_TRUE(gm()->StartLoop(24, 30));
  const auto& loop = gm()->Loop();
  EXPECT_GE(loop.from, 24);
  EXPECT_LE(loop.to, 30);
  // The lead-in: the first arrow shows 2 s into each pass.
  const float lead = gm()->ReplayNotes().front().arrival - gm()->Spawner().TimeMoveArrow();
  EXPECT_NEAR(lead - Music(), 2.0f, 1e-3);
  for (int frame = 0; frame < 60 * 60 && loop.passes < 3; ++frame) Frames(1);
  ASSERT_EQ(loop.passes, 3);
  EXPECT_DOUBLE_EQ(loop.lastAccuracy, 100) << "autoplay hits every note of the section";
  EXPECT_LT(Music(), 30 + 3) << "the music went back for every pass";
  EXPECT_EQ(gm()->State(), GameState::Playing);

  // A player who lets every note go by: misses count, the bar does not move, nothing ends.
  gm()->SetAutoPlay(false);
  const float health = gm()->HealthValue();
  for (int frame = 0; frame < 60 * 60 && loop.passes < 4; ++frame) Frames(1);
  ASSERT_EQ(loop.passes, 4);
  EXPECT_DOUBLE_EQ(loop.lastAccuracy, 0);
  EXPECT_EQ(gm()->HealthValue(), health);
  // The autosave goes on writing the record every 10 s, with nothing of the loop in it.
  EXPECT_EQ(gm()->Save()->ModeSaves[0].weekSaves[1].songSaves[0].score, 0);
  EXPECT_FALSE(std::filesystem::exists(Core::BestResults::Path())) << "no best written";
  EXPECT_EQ(Core::ReplayStore::Recent().size(), replays) << "no replay kept";
  EXPECT_FALSE(gm()->StartLoop(0.0f, 0.5f)) << "a section without notes is refused";
  EXPECT_TRUE(gm()->Loop().on) << "and the loop goes on";
  gm()->StopLoop();
  EXPECT_FALSE(gm()->Loop().on);
}

TEST_F(PracticeTest, WatchingAReplayPlaysTheSameResultAndSavesNothing) {
  SetUpSong(0, 1, 2, Difficult::Normal);
  RunUntilPlaying();
  RunScript(Player(5, 100, 6), 1e9f);
  ASSERT_TRUE(RunUntilEnd());
  const Core::Replay played = *gm()->LastReplay();
  const int coins = gm()->Save()->Coin;
  const size_t kept = Core::ReplayStore::Recent().size();
  gm()->WatchReplay(played);
  EXPECT_TRUE(gm()->Watching());
  RunUntilPlaying();
  EXPECT_FALSE(gm()->CanLoop()) << "the pause screen offers no loop over a replay";
  // The player's keys do nothing while the replay plays.
  runtime_->QueueKey(eng::KeyCode::A, true);
  Frames(2);
  runtime_->QueueKey(eng::KeyCode::A, false);
  ASSERT_TRUE(RunUntilEnd());
  EXPECT_EQ(gm()->Score(), played.score);
  EXPECT_EQ(gm()->Miss(), played.misses);
  EXPECT_FALSE(gm()->Watching());
  EXPECT_EQ(Core::ReplayStore::Recent().size(), kept) << "a watched replay is not a play";
  EXPECT_EQ(gm()->Save()->Coin, coins);
}

}  // namespace
}  // namespace tugbeat::test
