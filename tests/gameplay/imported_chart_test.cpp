// An imported chart through the game's chart records and the chart file format and back:
// every note comes out where it went in, dense runs and short holds included.
#include "gameplay/chart/imported_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/import/step_chart_reader.h"
#include "gameplay/chart/chart_loader.h"
#include "gameplay/chart/chart_parser.h"

namespace tugbeat::test {
namespace {

TEST(ImportedChartTest, ARoundTripThroughTheChartRecordsLosesNoNote) {
  // 16th notes at 180 bpm on one lane (83 ms apart: closer than the generated charts'
  // thinning allows), and 16th-long holds on the others, for 32 measures.
  std::string notes;
  for (int m = 0; m < 32; ++m) {
    for (int r = 0; r < 16; ++r) notes += r % 2 == 0 ? "1200\n" : "1300\n";
    notes += m < 31 ? ",\n" : ";\n";
  }
  const auto song = Core::Import::ReadStepFile(
      "#OFFSET:-0.3;\n#BPMS:0=180;\n#NOTES:dance-single::Hard:9:0:\n" + notes, false, "d.sm");
  ASSERT_EQ(song.charts.size(), 1u) << (song.refused.empty() ? "" : song.refused[0].reason);
  const auto& chart = song.charts[0];
  ASSERT_EQ(chart.notes.size(), 32u * 16 + 32u * 8);

  std::string error;
  const auto parsed =
      Core::ChartParser::Parse(Core::ChartRecordsText(Core::ImportedChartRecords(chart)), error);
  ASSERT_TRUE(parsed) << error;
  const auto timeline = Core::ImportedTimeline(*parsed);
  ASSERT_EQ(timeline.size(), chart.notes.size());
  for (size_t i = 0; i < timeline.size(); ++i) {
    const auto& n = chart.notes[i];
    EXPECT_NEAR(timeline[i].timerAppear, n.time * 1000, 0.01) << i;
    EXPECT_EQ(timeline[i].indexArrow, n.lane) << i;
    EXPECT_NEAR(timeline[i].timerTail, (n.end - n.time) * 1000, 0.01) << i;
    EXPECT_TRUE(timeline[i].mustHit);
  }
  // The generated charts' path would have thinned the run (200 ms apart on Easy).
  const auto thinned = Core::ChartLoader::FromText(
      Core::ChartRecordsText(Core::ImportedChartRecords(chart)), Core::Difficult::Easy, "x");
  ASSERT_TRUE(thinned);
  EXPECT_LT(thinned->lsArrowDataItems.size(), timeline.size());
}

}  // namespace
}  // namespace tugbeat::test
