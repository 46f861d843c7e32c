// Step files read into seconds. Every expected time is worked out here from the rules the
// files are written to (row l of N in measure m at beat 4(m + l/N); 60/bpm seconds a beat;
// beat 0 at -offset), never taken from the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/import/step_chart_reader.h"

namespace tugbeat::test {
namespace {

using Core::Import::ImportedChart;
using Core::Import::ImportedSong;
using Core::Import::ReadStepFile;

/// An old-format chart of one dance-single difficulty.
std::string Sm(const std::string& head, const std::string& notes,
               const std::string& type = "dance-single") {
  return "#TITLE:Fixture;\n#ARTIST:Us;\n#MUSIC:song.ogg;\n" + head + "\n#NOTES:\n     " + type +
         ":\n     Me:\n     Hard:\n     7:\n     0,0,0,0,0:\n" + notes + "\n;\n";
}

/// Measures of rows; "|" starts the next measure.
std::string Rows(const std::vector<std::string>& rows) {
  std::string out;
  for (const auto& r : rows) out += (r == "|" ? std::string(",") : r) + "\n";
  return out;
}

std::vector<double> Times(const ImportedChart& c) {
  std::vector<double> t;
  for (const auto& n : c.notes) t.push_back(n.time);
  return t;
}

void ExpectTimes(const ImportedSong& song, const std::vector<double>& want) {
  ASSERT_TRUE(song.Ok()) << song.error;
  ASSERT_EQ(song.charts.size(), 1u) << (song.refused.empty() ? "" : song.refused[0].reason);
  const auto got = Times(song.charts[0]);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.001) << "note " << i;
}

struct TimingCase {
  const char* name;
  std::string head;
  std::vector<std::string> rows;
  std::vector<double> want;  // note times in order
};

TEST(StepFileTest, NotesLandWhereTheTimingRulesPutThem) {
  const std::vector<TimingCase> cases = {
      // 120 then 240 bpm from beat 4; the third measure's row 1 of 3 is beat 28/3.
      {"tempo changes",
       "#OFFSET:0.1;\n#BPMS:0.000=120.000,4.000=240.000;",
       {"1000", "0000", "0000", "0000", "|", "0100", "0000", "0010", "0000", "|", "0000", "0001",
        "0000"},
       {-0.1, 4 * 0.5 - 0.1, 4 * 0.5 + 2 * 0.25 - 0.1, 4 * 0.5 + (28.0 / 3 - 4) * 0.25 - 0.1}},
      // A delay and a stop on beat 2: its note after the delay, before the stop. A negative
      // offset puts beat 0 after the clip's start.
      {"stop and delay on one row",
       "#OFFSET:-0.2;\n#BPMS:0=60;\n#STOPS:2=0.5;\n#DELAYS:2=0.25;",
       {"0000", "1000", "0100", "0010"},
       {1 + 0.2, 2 + 0.25 + 0.2, 3 + 0.25 + 0.5 + 0.2}},
      // 60 bpm, -60 for beat 2..3, 60 again: time runs back to 1 s and regains 2 s at beat 4;
      // the notes on beats 2.5, 3 and 3.5 lie in the skipped stretch.
      {"negative tempo",
       "#BPMS:0=60,2=-60,3=60;",
       {"1000", "0000", "0000", "0000", "0100", "0010", "0001", "1000", "|", "0010", "0001", "0000",
        "0000"},
       {0, 2, 2, 3}},
      // A negative stop on beat 2: the note there plays, the rows until time is back do not.
      {"negative stop",
       "#BPMS:0=60;\n#STOPS:2=-1;",
       {"1000", "0000", "0000", "0000", "0100", "0010", "0001", "0000", "|", "1000"},
       {0, 2, 2, 3}},
      // A 16th on a 192nd grid (row 1 of 64 is 1/16 beat) rounds to the 1/48 beat grid:
      // 4/64 = 1/16 beat, 3/48 of a beat exactly; row 1 of 7 is 4/7 beat, 27.43/48 -> 27/48.
      {"rows round to 1/48 beat",
       "#BPMS:0=60;",
       [] {
         std::vector<std::string> r(64, "0000");
         r[1] = "1000";
         r.push_back("|");
         for (int i = 0; i < 7; ++i) r.push_back(i == 1 ? "0100" : "0000");
         return r;
       }(),
       {1.0 / 16, 4 + 27.0 / 48}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectTimes(ReadStepFile(Sm(c.head, Rows(c.rows)), false, "t.sm"), c.want);
  }
}

TEST(StepFileTest, NoteKindsBecomeTapsAndHoldsAndTheRestIsCounted) {
  // Holds and rolls close with 3; a lift plays as a tap; mines, fakes and keysounds drop;
  // a head that never closes and a tail without a head are dropped and counted.
  const auto song =
      ReadStepFile(Sm("#BPMS:0=120;", Rows({"2400", "0000", "3000", "0300", "|", "L0M0", "0F0K",
                                            "2000", "0001", "|", "1[2]003"})),
                   false, "t.sm");
  ASSERT_EQ(song.charts.size(), 1u);
  const ImportedChart& c = song.charts[0];
  ASSERT_EQ(c.notes.size(), 5u);
  // Beat = 0.5 s at 120 bpm.
  EXPECT_EQ(c.notes[0].lane, 0);
  EXPECT_NEAR(c.notes[0].end, 2 * 0.5, 1e-9);  // hold from beat 0 to beat 2
  EXPECT_EQ(c.notes[1].lane, 1);
  EXPECT_NEAR(c.notes[1].end, 3 * 0.5, 1e-9);   // roll to beat 3
  EXPECT_NEAR(c.notes[2].time, 4 * 0.5, 1e-9);  // the lift
  EXPECT_FALSE(c.notes[2].IsHold());
  EXPECT_EQ(c.notes[3].lane, 3);  // beat 7
  EXPECT_EQ(c.notes[4].lane, 0);  // beat 8; the keysound number after it is no note
  EXPECT_EQ(c.holds, 2);
  EXPECT_EQ(c.rolls, 1);
  EXPECT_EQ(c.jumps, 1);
  EXPECT_EQ(c.mines, 1);
  EXPECT_EQ(c.dropped.at("mine"), 1);
  EXPECT_EQ(c.dropped.at("fake"), 1);
  EXPECT_EQ(c.dropped.at("keysound"), 1);
  EXPECT_EQ(c.dropped.at("unclosed hold"), 1);  // beat 6 on the left: a tap comes at beat 8
  EXPECT_EQ(c.dropped.at("tail without a head"), 1);
  EXPECT_NEAR(c.NotesPerSecond(), 5 / (8 * 0.5), 1e-9);
  EXPECT_EQ(c.name, "Hard");
  EXPECT_EQ(c.meter, 7);
}

TEST(StepFileTest, OnlySingleChartsPlayAndEveryOtherIsRefusedWithItsType) {
  std::string text = Sm("#BPMS:0=120;", Rows({"1000"}));
  // A 4-panel-wide chart of another type is still refused: the type decides, not the width.
  text += "#NOTES:dance-couple:x:Easy:1:0:\n1000\n;\n#NOTES:pump-single:x:Easy:1:0:\n10000\n;\n";
  const auto song = ReadStepFile(text, false, "t.sm");
  ASSERT_EQ(song.charts.size(), 1u);
  ASSERT_EQ(song.refused.size(), 2u);
  EXPECT_NE(song.refused[0].reason.find("dance-couple"), std::string::npos);
  EXPECT_NE(song.refused[1].reason.find("pump-single"), std::string::npos);
}

TEST(StepFileTest, MarksCommentsLineEndsAndAMissingSemicolonAreRead) {
  const std::string text =
      "\xEF\xBB\xBF#TITLE:Marks // a comment\r\n#OFFSET:0.5\r\n#BPMS:0=60;\r\n"
      "#NOTES:dance-single:me:Easy:2:0:\r\n0000 // the first row\r\n1000\r\n;\r\n";
  const auto song = ReadStepFile(text, false, "t.sm");
  EXPECT_EQ(song.title, "Marks");
  ExpectTimes(song, {2 - 0.5});  // row 1 of 2: beat 2
}

TEST(StepFileTest, FilesWithoutChartsAndChartsWithoutTempoSayWhy) {
  EXPECT_EQ(ReadStepFile("just words", false, "t.sm").error, "no charts in the file");
  EXPECT_EQ(ReadStepFile("", true, "t.ssc").error, "no charts in the file");
  const auto noTempo = ReadStepFile(Sm("", Rows({"1000"})), false, "t.sm");
  ASSERT_EQ(noTempo.refused.size(), 1u);
  EXPECT_NE(noTempo.refused[0].reason.find("#BPMS"), std::string::npos);
  const auto zero = ReadStepFile(Sm("#BPMS:0=0;", Rows({"1000"})), false, "t.sm");
  ASSERT_EQ(zero.refused.size(), 1u);
  EXPECT_EQ(zero.refused[0].reason, "a tempo of 0 at beat 0");
  const auto onlyMines = ReadStepFile(Sm("#BPMS:0=60;", Rows({"M000"})), false, "t.sm");
  ASSERT_EQ(onlyMines.refused.size(), 1u);
  EXPECT_EQ(onlyMines.refused[0].reason, "no notes to play");
}

/// A new-format file: song tags, then one #NOTEDATA block per chart.
std::string Ssc(const std::string& version, const std::string& song,
                const std::vector<std::string>& charts) {
  std::string out = "#VERSION:" + version + ";\n#TITLE:New;\n" + song + "\n";
  for (const auto& c : charts) out += "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n" + c + "\n";
  return out;
}

TEST(StepFileTest, WarpsSkipTheirRowsInBothWaysOfWritingThem) {
  // A warp from beat 1 over 2 beats at 60 bpm: beat 2 never plays, beat 3 comes at 1 s.
  // Version 0.83 writes the length; files before 0.7 write the end beat.
  const std::string notes = "#NOTES:\n1000\n0100\n0010\n0001\n,\n1000\n0000\n0000\n0000\n;";
  for (const auto& [version, warp] :
       std::vector<std::pair<std::string, std::string>>{{"0.83", "1=2"}, {"0.62", "1=3"}}) {
    SCOPED_TRACE(version);
    const auto song = ReadStepFile(
        Ssc(version, "#BPMS:0=60;\n#WARPS:" + warp + ";", {"#DIFFICULTY:Hard;\n" + notes}), true,
        "t.ssc");
    ExpectTimes(song, {0, 1, 1, 2});
    EXPECT_EQ(song.charts[0].dropped.at("in a warp"), 1);
  }
}

TEST(StepFileTest, AChartsOwnTimingReplacesTheSongsForThatChartOnly) {
  const std::string notes = "#NOTES:\n0000\n,\n1000\n;";  // beat 4
  const auto song = ReadStepFile(
      Ssc("0.83", "#OFFSET:0.1;\n#BPMS:0=120;",
          {"#DIFFICULTY:Easy;\n" + notes, "#DIFFICULTY:Hard;\n#BPMS:0=60;\n#OFFSET:-0.5;\n" + notes,
           "#DIFFICULTY:Challenge;\n#STOPS:1=1;\n" + notes}),
      true, "t.ssc");
  ASSERT_EQ(song.charts.size(), 3u);
  EXPECT_NEAR(song.charts[0].notes[0].time, 4 * 0.5 - 0.1, 1e-9);
  EXPECT_NEAR(song.charts[1].notes[0].time, 4 * 1.0 + 0.5, 1e-9);
  EXPECT_NEAR(song.charts[2].notes[0].time, 4 * 0.5 + 1 - 0.1, 1e-9);  // song tempo, own stop
  EXPECT_EQ(song.charts[1].name, "Hard");
}

TEST(StepFileTest, FirstNoteAndLastEndOfAChartWithEveryTimingKind) {
  // 150 bpm, 100 bpm from beat 8, a stop of 0.3 s on beat 6 and a delay of 0.2 s on beat 12,
  // offset 0.05. First note beat 1; last a hold from beat 12 to beat 14.
  const std::string head = "#OFFSET:0.05;\n#BPMS:0=150,8=100;\n#STOPS:6=0.3;\n#DELAYS:12=0.2;";
  const auto song = ReadStepFile(
      Sm(head, Rows({"0000", "1000", "0000", "0000", "|", "0000", "0000", "0100", "0000", "|",
                     "0000", "0000", "0000", "0000", "|", "0020", "0000", "0030", "0000"})),
      false, "t.sm");
  ASSERT_EQ(song.charts.size(), 1u);
  const auto& c = song.charts[0];
  const double b = 60.0 / 150, b2 = 60.0 / 100;
  EXPECT_NEAR(c.notes.front().time, 1 * b - 0.05, 0.001);
  EXPECT_NEAR(c.notes[1].time, 6 * b - 0.05, 0.001);  // before its stop
  EXPECT_NEAR(c.notes.back().time, 8 * b + 0.3 + 4 * b2 + 0.2 - 0.05, 0.001);
  EXPECT_NEAR(c.LastEnd(), 8 * b + 0.3 + 6 * b2 + 0.2 - 0.05, 0.001);
}

}  // namespace
}  // namespace tugbeat::test

namespace tugbeat::test {
namespace {

/// The counts a new-format file keeps for each dance-single chart in #RADARVALUES (the first
/// player's: notes, jumps, holds, mines and rolls sit at 5, 7, 8, 9 and 11), in file order;
/// nothing for a chart whose values are all zero (never computed) or a file before 0.83.
std::vector<std::optional<std::array<int, 5>>> StoredCounts(const std::string& ssc) {
  std::vector<std::optional<std::array<int, 5>>> out;
  const size_t version = ssc.find("#VERSION:");
  if (version == std::string::npos || std::stod(ssc.substr(version + 9)) < 0.83) return out;
  for (size_t at = ssc.find("#NOTEDATA:"); at != std::string::npos;
       at = ssc.find("#NOTEDATA:", at + 1)) {
    const size_t next = ssc.find("#NOTEDATA:", at + 1);
    const std::string chart = ssc.substr(at, next == std::string::npos ? next : next - at);
    if (chart.find("#STEPSTYPE:dance-single;") == std::string::npos) continue;
    const size_t radar = chart.find("#RADARVALUES:");
    std::vector<double> values;
    if (radar != std::string::npos) {
      std::stringstream list(chart.substr(radar + 13, chart.find(';', radar) - radar - 13));
      for (std::string v; std::getline(list, v, ',');) values.push_back(std::stod(v));
    }
    if (values.size() < 12 ||
        std::all_of(values.begin(), values.end(), [](double v) { return v == 0; })) {
      out.push_back(std::nullopt);
      continue;
    }
    out.push_back(std::array<int, 5>{static_cast<int>(values[5]), static_cast<int>(values[7]),
                                     static_cast<int>(values[8]), static_cast<int>(values[9]),
                                     static_cast<int>(values[11])});
  }
  return out;
}

TEST(StepFileTest, CountsMatchTheRadarValuesAFileKeeps) {
  const std::string rows =
      "1000\n0110\n2000\n0000\n,\n3M00\n0400\n00M0\n0300\n,\n1001\n0000\n0000\n0000\n;\n";
  const std::string values = "0.5,0.4,0.1,0.2,0,7,5,2,1,2,0,1,0,0";
  const std::string ssc =
      "#VERSION:0.83;\n#TITLE:Radar;\n#BPMS:0=120;\n"
      "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Hard;\n#RADARVALUES:" +
      values + "," + values + ";\n#NOTES:\n" + rows +
      "#NOTEDATA:;\n#STEPSTYPE:dance-double;\n#DIFFICULTY:Hard;\n#NOTES:\n10000000\n;\n"
      "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Easy;\n"
      "#RADARVALUES:0,0,0,0,0,0,0,0,0,0,0,0,0,0;\n#NOTES:\n1000\n;\n";
  const ImportedSong song = ReadStepFile(ssc, true, "radar.ssc");
  const auto stored = StoredCounts(ssc);
  ASSERT_EQ(song.charts.size(), stored.size());
  int compared = 0;
  for (size_t i = 0; i < stored.size(); ++i) {
    if (!stored[i]) continue;  // values never computed: nothing to compare with
    const ImportedChart& c = song.charts[i];
    const std::array<int, 5> got = {static_cast<int>(c.notes.size()), c.jumps, c.holds - c.rolls,
                                    c.mines, c.rolls};
    EXPECT_EQ(got, *stored[i]) << c.name << ": notes, jumps, holds, mines, rolls";
    ++compared;
  }
  EXPECT_EQ(compared, 1);
}

}  // namespace
}  // namespace tugbeat::test
