// The play summary on the result screens and the best results kept beside the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/save/best_results.h"
#include "menus/result/ui_lose.h"
#include "menus/result/ui_win.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

using Core::Difficult;
using Core::UIIndex;

class SummaryTest : public BattleTest {
 protected:
  // Looks the panel up among the visible ones, so callers test the result against nullptr before
  // they read its texts.
  template <class T>
  T* Screen(UIIndex index) {
    return Core::UIManager::Instance()->FindUIVisible<T>(index);
  }
};

TEST_F(SummaryTest, AutoplaySongIsCentredAndBecomesTheBest) {
  SetUpSong(0, 1, 0, Difficult::Easy, true);
  const int notes = PlayerNotes();
  RunUntilPlaying();
  ASSERT_TRUE(RunUntilEnd());
  auto* win = Screen<Core::UIWin>(UIIndex::UIWin);
  ASSERT_NE(win, nullptr);
  ASSERT_EQ(static_cast<int>(gm()->score().Hits().size()), notes);

  Core::ResultSummary& s = *win->summary;
  EXPECT_TRUE(s.gameObject().activeSelf());
  EXPECT_EQ(s.txtScore->text, "SCORE " + std::to_string(100 * notes));
  EXPECT_EQ(s.txtHits->text, "Hits " + std::to_string(notes));
  EXPECT_EQ(s.txtMisses->text, "Misses 0");
  EXPECT_EQ(s.txtCombo->text, "Longest combo " + std::to_string(notes));
  EXPECT_EQ(s.txtBest->text, "NEW BEST!");
  // Every hit within half a frame: all perfect, and the card's best says so.
  EXPECT_EQ(s.txtGrade->text, "S AP");
  EXPECT_EQ(s.txtAccuracy->text, "Accuracy 100.00%");
  const auto kept = Core::BestResults::Get(0, 1, 0, static_cast<int>(Difficult::Easy));
  ASSERT_TRUE(kept);
  EXPECT_FLOAT_EQ(kept->accuracy, 100);
  EXPECT_TRUE(kept->allPerfect);
  // Autoplay presses on the frame nearest each arrival: never more than half a frame off.
  const Core::PlaySummary summary = gm()->BuildSummary();
  EXPECT_LT(summary.spreadErrorMs, 1000.0f / 120);
  EXPECT_LT(std::abs(summary.meanErrorMs), 1000.0f / 120);
  EXPECT_EQ(s.VisibleDots(), std::min(notes, static_cast<int>(s.lsDots.size())));

  const auto best = Core::BestResults::Get(0, 1, 0, static_cast<int>(Difficult::Easy));
  ASSERT_TRUE(best);
  EXPECT_EQ(best->score, 100 * notes);
  EXPECT_EQ(best->misses, 0);
  EXPECT_FALSE(Core::BestResults::Get(0, 1, 0, static_cast<int>(Difficult::Hard)))
      << "kept per difficulty";
}

TEST_F(SummaryTest, HalfMissedSongCountsBoth) {
  // x.x.x.x.----   eight notes, the first four pressed on time, the last four left alone
  SetUpSong(0, 1, 0, Difficult::Normal);
  std::vector<TestNote> notes;
  std::vector<LaneInput> script;
  for (int i = 0; i < 8; ++i) {
    const float t = 3.0f + 0.5f * static_cast<float>(i);
    notes.push_back({t, i % 4});
    if (i < 4) script.insert(script.end(), {{t, i % 4, true}, {t + 0.05f, i % 4, false}});
  }
  SetNotes(notes);
  RunUntilPlaying();
  RunScript(script, 7.5f);
  gm()->SetTimerSong(0.01f);  // end the song here
  ASSERT_TRUE(RunUntilEnd(1));
  auto* lose = Screen<Core::UILose>(UIIndex::UILose);
  ASSERT_NE(lose, nullptr) << "4 hits and 4 misses leave the bar at half: a loss";

  const Core::PlaySummary s = gm()->BuildSummary();
  EXPECT_EQ(s.hits, 4);
  EXPECT_EQ(s.misses, 4);
  EXPECT_EQ(s.maxCombo, 4);
  EXPECT_EQ(s.score, 400);
  ASSERT_EQ(s.lsMissTimes.size(), 4u);
  EXPECT_GT(s.lsMissTimes[0], 5.0f) << "the misses come after the hits";
  // Presses fall on frames: within a frame of the arrival, so the spread is under one.
  EXPECT_GE(s.meanErrorMs, -0.5f);
  EXPECT_LE(s.meanErrorMs, 1000.0f / 60);
  EXPECT_LT(s.spreadErrorMs, 1000.0f / 60);
  EXPECT_EQ(lose->summary->txtMisses->text, "Misses 4");
  EXPECT_EQ(lose->summary->txtTiming->text, Core::ResultSummary::TimingText(s));
  EXPECT_EQ(lose->summary->VisibleDots(), 4);
  EXPECT_EQ(lose->summary->txtBest->text, "Best 0") << "a loss is never a best";
  EXPECT_FALSE(Core::BestResults::Get(0, 1, 0, static_cast<int>(Difficult::Normal)));
}

TEST_F(SummaryTest, BestResultsKeepTheBetterPlayAndSurviveABrokenFile) {
  using Core::BestResults;
  EXPECT_TRUE(BestResults::Offer(0, 0, 1, 2, {500, 5, 3, 5, 1, 2}));
  EXPECT_FALSE(BestResults::Offer(0, 0, 1, 2, {400, 4, 0, 4, 0, 0})) << "lower score";
  EXPECT_FALSE(BestResults::Offer(0, 0, 1, 2, {500, 5, 4, 5, 0, 0})) << "same score, more misses";
  EXPECT_TRUE(BestResults::Offer(0, 0, 1, 2, {500, 5, 1, 5, 0, 0})) << "same score, fewer misses";
  EXPECT_EQ(BestResults::Get(0, 0, 1, 2)->misses, 1);
  EXPECT_FALSE(std::filesystem::exists(Core::FileHelper::TempPathFor(BestResults::Path())));

  // A file damaged between runs is kept aside, not overwritten.
  { std::ofstream(BestResults::Path()) << "{ not json"; }
  Restart();
  EXPECT_FALSE(BestResults::Get(0, 0, 1, 2));
  EXPECT_TRUE(BestResults::Offer(0, 0, 1, 2, {100, 1, 0, 1, 0, 0}));
  const auto aside =
      std::filesystem::path(BestResults::Path()).parent_path() / "best-results.corrupt-1.json";
  ASSERT_TRUE(std::filesystem::exists(aside));
  std::ifstream in(aside);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "{ not json");
}

// Numbers no int or float holds read as 0 rather than as a wrapped score that no play beats.
TEST_F(SummaryTest, BestResultsOutOfRangeReadAsZeroAndAPlayBeatsThem) {
  using Core::BestResults;
  {
    std::ofstream(BestResults::Path())
        << R"({"version":1,"results":{"0,0,1,2":{"score":99999999999,"hits":-1,)"
        << R"("misses":18446744073709551615,"maxCombo":2.5,"meanErrorMs":1e308,)"
        << R"("spreadErrorMs":-4.5}}})";
  }
  Restart();  // the file is read once a run
  const auto best = BestResults::Get(0, 0, 1, 2);
  ASSERT_TRUE(best);
  EXPECT_EQ(*best, (Core::BestResult{0, -1, 0, 0, 0, -4.5f}));
  EXPECT_TRUE(BestResults::Offer(0, 0, 1, 2, {300, 3, 0, 3, 1, 1}));
  EXPECT_EQ(BestResults::Get(0, 0, 1, 2)->score, 300);
}

}  // namespace
}  // namespace tugbeat::test
