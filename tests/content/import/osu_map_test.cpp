// Key-mode beatmaps read into seconds: times straight from the objects (plus 24 ms for the
// oldest file versions), columns from x, holds to their end field, the rest refused or
// counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/import/osu_map_reader.h"

namespace tugbeat::test {
namespace {

using Core::Import::ReadManiaMap;

// Builds a small but complete beatmap around the parts a test varies. An empty `difficulty` leaves
// its section without a CircleSize, and an empty `mode` leaves out the Mode line altogether, which
// is how the tests below reach those two cases.
std::string Map(int version, const std::string& difficulty, const std::string& objects,
                const std::string& mode = "Mode: 3\n") {
  return "osu file format v" + std::to_string(version) +
         "\n\n[General]\nAudioFilename: Tune.MP3\n" + mode +
         "\n[Metadata]\nTitle:Mapped\nArtist:Us\nVersion:Lamp\n\n[Difficulty]\n" + difficulty +
         "\n[Events]\n0,0,\"bg.png\",0,0\n\n[TimingPoints]\n1000,500,4,2,0,50,1,0\n\n"
         "[HitObjects]\n" +
         objects;
}

TEST(ManiaMapTest, TimesColumnsAndHoldsComeFromTheObjects) {
  // One note before the first timing point (timing points never move notes); x 0..511 over
  // four columns, beyond the edges clamped; a hold to 2000 ms; a hold whose end lies before
  // its start is a tap.
  const std::string objects =
      "64,192,100,1,0,0:0:0:0:\n"
      "200,192,500,1,0,0:0:0:0:\n"
      "320,192,800,128,0,2000:0:0:0:0:\n"
      "600,192,900,1,0,0:0:0:0:\n"
      "-5,192,1200,128,0,1100:0:0:0:0:\n";
  // One version on each side of the limit at 5, so the same objects are checked both with and
  // without the 24 ms shift.
  for (int version : {14, 4}) {
    SCOPED_TRACE(version);
    const double shift = version < 5 ? 0.024 : 0;
    const auto song = ReadManiaMap(Map(version, "CircleSize:4\n", objects), "a.osu");
    ASSERT_TRUE(song.Ok()) << song.error;
    ASSERT_EQ(song.charts.size(), 1u) << song.refused[0].reason;
    const auto& c = song.charts[0];
    ASSERT_EQ(c.notes.size(), 5u);
    // The lane is x * 4 / 512 rounded down, then clamped: 200 gives 1.56, so lane 1; 320 gives
    // 2.5, so lane 2; 600 gives 4.69, held to lane 3; -5 is held to lane 0.
    const std::vector<std::pair<double, int>> want = {
        {0.1, 0}, {0.5, 1}, {0.8, 2}, {0.9, 3}, {1.2, 0}};
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(c.notes[i].time, want[i].first + shift, 1e-9);
      EXPECT_EQ(c.notes[i].lane, want[i].second);
    }
    // The shift applies to a hold's end as well as its start, so the version 4 map ends this one
    // at 2.024 s and its length stays the same.
    EXPECT_NEAR(c.notes[2].end, 2.0 + shift, 1e-9);
    EXPECT_FALSE(c.notes[4].IsHold());
    EXPECT_EQ(c.holds, 1);
  }
  const auto song = ReadManiaMap(Map(14, "CircleSize:4\n", objects), "a.osu");
  EXPECT_EQ(song.title, "Mapped");
  EXPECT_EQ(song.music, "Tune.MP3");
  EXPECT_EQ(song.background, "bg.png");
  EXPECT_EQ(song.charts[0].name, "Lamp");
}

TEST(ManiaMapTest, KeyCountsRoundHalfToEvenAndOnlyUpToFourPlay) {
  struct Case {
    std::string size;
    int keys;  // 0: refused
    std::vector<int> lanes;
  };
  // Halves go to the even neighbour: 4.5 and 3.5 both become 4, while 2.5 becomes 2. Charts with
  // fewer than four keys are spread over the four lanes with the outer ones in use, so three keys
  // skip lane 2 and two keys take lanes 0 and 3.
  const std::vector<Case> cases = {
      {"CircleSize:4\n", 4, {0, 1, 2, 3}},
      {"CircleSize:4.5\n", 4, {0, 1, 2, 3}},
      {"CircleSize:3.5\n", 4, {0, 1, 2, 3}},
      {"CircleSize:3\n", 3, {0, 1, 3}},
      {"CircleSize:2.5\n", 2, {0, 3}},
      {"CircleSize:7\n", 0, {}},
      {"", 0, {}},  // missing: 5 keys
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::string objects;
    // Refused sizes still get four notes, so the map is not empty and the key count is what the
    // reason has to name.
    const int keys = c.keys > 0 ? c.keys : 4;
    // One note just inside the left edge of each column, 100 ms apart so that the notes stay in
    // column order. The + 1 makes up for the integer division: with three keys the second x is 170
    // + 1 = 171, which falls in column 1, whereas 170 * 3 / 512 is 0.996 and would fall in column
    // 0.
    for (int k = 0; k < keys; ++k)
      objects +=
          std::to_string(k * 512 / keys + 1) + ",192," + std::to_string(100 * (k + 1)) + ",1,0\n";
    const auto song = ReadManiaMap(Map(14, c.size, objects), "a.osu");
    if (c.keys == 0) {
      ASSERT_EQ(song.refused.size(), 1u);
      const std::string keysNamed = c.size.empty() ? "5 keys" : "7 keys";
      EXPECT_NE(song.refused[0].reason.find(keysNamed), std::string::npos)
          << song.refused[0].reason;
      continue;
    }
    ASSERT_EQ(song.charts.size(), 1u);
    std::vector<int> lanes;
    for (const auto& n : song.charts[0].notes) lanes.push_back(n.lane);
    EXPECT_EQ(lanes, c.lanes);
  }
}

TEST(ManiaMapTest, OtherModesAndObjectKindsAreRefusedWithTheReason) {
  // The tap at 100 ms is valid by itself, but a single slider refuses the whole chart instead of
  // being dropped and counted.
  const auto slider = ReadManiaMap(
      Map(14, "CircleSize:4\n", "64,192,100,1,0\n64,192,300,2,0,B|100:100,1,50\n"), "a.osu");
  ASSERT_EQ(slider.refused.size(), 1u);
  EXPECT_EQ(slider.refused[0].reason,
            "a slider at 300 ms: key-mode maps hold only notes and holds");
  EXPECT_TRUE(slider.charts.empty());
  const auto noMode = ReadManiaMap(Map(14, "CircleSize:4\n", "64,192,100,1,0\n", ""), "a.osu");
  ASSERT_EQ(noMode.refused.size(), 1u);
  EXPECT_NE(noMode.refused[0].reason.find("not a key-mode map"), std::string::npos);
  // This text has no "osu file format" line, and the failure shows in Ok() rather than as a
  // refused chart.
  EXPECT_FALSE(ReadManiaMap("[General]\nMode: 3\n", "a.osu").Ok());
}

TEST(ManiaMapTest, DuplicatesAndNotesInsideAHoldAreDroppedAndCounted) {
  // Six objects go in and three stay. The tap at 100 ms coincides with the hold's start and counts
  // as a duplicate, not as inside the hold; the last note comes 1 ms after the hold's end at 1000.
  const auto song = ReadManiaMap(Map(14, "CircleSize:4\n",
                                     "64,192,100,128,0,1000:0:0:0:0:\n"
                                     "64,192,100,1,0\n"     // same time, same column
                                     "64,192,500,1,0\n"     // inside the hold
                                     "200,192,500,1,0\n"    // another column: kept
                                     "200,192,500,1,0\n"    // duplicate
                                     "64,192,1001,1,0\n"),  // after the hold: kept
                                 "a.osu");
  ASSERT_EQ(song.charts.size(), 1u);
  const auto& c = song.charts[0];
  EXPECT_EQ(c.notes.size(), 3u);
  EXPECT_EQ(c.dropped.at("duplicate"), 2);
  EXPECT_EQ(c.dropped.at("inside a hold"), 1);
}

}  // namespace
}  // namespace tugbeat::test
