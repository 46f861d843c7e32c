// Timing tiers, accuracy and grades: the edges of each tier and grade, and the two marks.
#include "gameplay/judging/accuracy.h"

#include <gtest/gtest.h>

#include <vector>

namespace tugbeat::test::judging {
namespace {

using Core::Accuracy;
using Core::Grade;
using Core::TimingTier;
using Core::TimingTiers;

TEST(AccuracyTest, TiersEndOnTheirEdgesEitherSide) {
  struct Case {
    float errorMs;
    TimingTier tier;
  } cases[] = {
      {0, TimingTier::Perfect},    {22, TimingTier::Perfect}, {-22, TimingTier::Perfect},
      {22.01f, TimingTier::Great}, {-45, TimingTier::Great},  {45.01f, TimingTier::Good},
      {90, TimingTier::Good},      {-90.01f, TimingTier::Ok}, {134, TimingTier::Ok},
  };
  for (const Case& c : cases) EXPECT_EQ(TimingTiers::Of(c.errorMs), c.tier) << c.errorMs << " ms";
}

TEST(AccuracyTest, GradesStartOnTheirThresholds) {
  struct Case {
    double percent;
    Grade grade;
  } cases[] = {{100, Grade::S},   {95, Grade::S}, {94.99, Grade::A}, {90, Grade::A},
               {89.99, Grade::B}, {80, Grade::B}, {79.99, Grade::C}, {70, Grade::C},
               {69.99, Grade::D}, {0, Grade::D}};
  for (const Case& c : cases) EXPECT_EQ(Accuracy::GradeOf(c.percent), c.grade) << c.percent;
}

TEST(AccuracyTest, TiersWeighIntoThePercentAndMissesCountAsNothing) {
  struct Case {
    std::vector<float> errorsMs;
    int misses;
    double percent;
    Grade grade;
    bool fullCombo, allPerfect;
    const char* mark;
  } cases[] = {
      // All perfect, early and late.
      {{0, -22, 22, 5}, 0, 100, Grade::S, true, true, "S AP"},
      // One great among perfects: a full combo, no longer all perfect.
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 30}, 0, 98, Grade::S, true, false, "S FC"},
      // A miss ends the full combo even when the rest is perfect: 19 of 20.
      {std::vector<float>(19, 0.0f), 1, 95, Grade::S, false, false, "S"},
      // Perfect, great, good, ok: (1 + 0.8 + 0.5 + 0.2) / 4.
      {{0, 40, -80, 120}, 0, 62.5, Grade::D, true, false, "D FC"},
      // Only misses.
      {{}, 3, 0, Grade::D, false, false, "D"},
  };
  for (const Case& c : cases) {
    const Accuracy a = Accuracy::Of(c.errorsMs, c.misses);
    EXPECT_NEAR(a.percent, c.percent, 1e-9) << c.mark;
    EXPECT_EQ(a.grade, c.grade) << c.mark;
    EXPECT_EQ(a.fullCombo, c.fullCombo) << c.mark;
    EXPECT_EQ(a.allPerfect, c.allPerfect) << c.mark;
    EXPECT_EQ(Accuracy::Mark(a.grade, a.fullCombo, a.allPerfect), c.mark);
  }
}

TEST(AccuracyTest, NothingJudgedIsNoFullCombo) {
  const Accuracy a = Accuracy::Of({}, 0);
  EXPECT_EQ(a.percent, 0);
  EXPECT_FALSE(a.fullCombo);
  EXPECT_FALSE(a.allPerfect);
}

TEST(AccuracyTest, PercentTextRoundsDownSoItNeverShowsAGradeNotEarned) {
  EXPECT_EQ(Accuracy::PercentText(94.999), "94.99%");
  EXPECT_EQ(Accuracy::PercentText(100), "100.00%");
}

}  // namespace
}  // namespace tugbeat::test::judging
