/*
 * Checks how chart text becomes a timeline of ArrowDataItems: lanes are folded, the notes of all
 * sections are merged in time order, and crowded player notes are then thinned by difficulty. Most
 * tests build JSON with Chart and read the result through Timeline, which goes through
 * ChartLoader::FromText. Two tests rebuild the same timeline from ChartParser::ParseByElements, a
 * sort and Optimize, and compare the results item by item. Others cover error lines, travel time,
 * and loading by catalogue position from files on disk, which needs a running eng::Runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "content/catalogue/config_mod.h"
#include "gameplay/chart/chart_loader.h"
#include "gameplay/chart/chart_parser.h"
#include "gameplay/chart/note_timeline.h"
#include "platform/engine/runtime.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

using namespace Core;

/// A chart of one player section and one opponent section, written as the files are.
std::string Chart(const std::string& playerNotes, const std::string& opponentNotes = "",
                  const std::string& extra = "") {
  // The extra text lands between two other keys, so it has to end with a comma. It also comes
  // before "notes", so a "notes" key passed in extra is the earlier of two. The second section
  // leaves out mustHitSection, which is what makes its notes the opponent's.
  return R"({"song": {"song": "Test", "bpm": 120, "needsVoices": false, )" + extra +
         R"("notes": [{"sectionNotes": [)" + playerNotes +
         R"(], "mustHitSection": true, "lengthInStep": 16, "typeOfSection": 0},
                      {"sectionNotes": [)" +
         opponentNotes + R"(], "lengthInStep": 16}]}})";
}

std::vector<ArrowDataItem> Timeline(const std::string& text, Difficult d = Difficult::Hard) {
  // A chart that fails to load is recorded as a failure but does not stop the caller, which then
  // gets an empty list. Tests that index into the result therefore assert its size first.
  auto t = ChartLoader::FromText(text, d, "Jsons/test-hard");
  EXPECT_TRUE(t);
  return t ? t->lsArrowDataItems : std::vector<ArrowDataItem>{};
}

std::vector<float> PlayerTimes(const std::vector<ArrowDataItem>& items) {
  std::vector<float> out;
  for (const auto& i : items)
    if (i.mustHit) out.push_back(i.timerAppear);
  return out;
}

TEST(ChartLanes, IntegerPartModuloFourWithTheSignOfTheNumber) {
  // The fraction is cut towards zero before the modulo: 6.7 becomes 6, then 2, and -0.5 becomes 0.
  // The sign survives, so -5 gives -1 and not 3. 1e10 does not fit an int32_t and gives -1 like
  // infinity, although 1e10 modulo 4 would be 0.
  const std::pair<float, int32_t> cases[] = {
      {0, 0},     {3, 3},   {-1, -1},    {5, 1},
      {6.7f, 2},  {-5, -1}, {7.99f, 3},  {4, 0},
      {-0.5f, 0}, {-4, 0},  {1e10f, -1}, {std::numeric_limits<float>::infinity(), -1},
  };
  for (auto [lane, folded] : cases) EXPECT_EQ(FoldLane(lane), folded) << lane;
}

TEST(ChartConversion, NotesBecomeArrowItemsOfTheirSection) {
  const auto items = Timeline(
      Chart("[1500, 5, 0], [1500, -1, 0], [2000, 2, 750, 0, \"alt\"]", "[1750, 6.7, 300]"));
  ASSERT_EQ(items.size(), 4u);
  // Equal times may come out in either order.
  EXPECT_TRUE((items[0] == ArrowDataItem(1500, 1, 0, true) &&
               items[1] == ArrowDataItem(1500, -1, 0, true)) ||
              (items[1] == ArrowDataItem(1500, 1, 0, true) &&
               items[0] == ArrowDataItem(1500, -1, 0, true)));
  // Lane 6.7 folds to 2, and mustHit is false because the note comes from the opponent's section.
  // The 2000 note below carries two elements after its tail, and they leave no trace in the item.
  EXPECT_EQ(items[2], ArrowDataItem(1750, 2, 300, false));
  EXPECT_EQ(items[3], ArrowDataItem(2000, 2, 750, true));
}

TEST(ChartConversion, TimelineIsSortedAcrossSections) {
  const auto items =
      Timeline(Chart("[3000, 0, 0], [1000, 1, 0], [2000, 2, 0]", "[2500, 0, 0], [500, 3, 0]"));
  std::vector<float> times;
  for (const auto& i : items) times.push_back(i.timerAppear);
  EXPECT_EQ(times, (std::vector<float>{500, 1000, 2000, 2500, 3000}));
}

TEST(ChartConversion, ChartsInAnyOrderComeOutSorted) {
  // Nearly in order (shuffled within sections), then fully reversed, which is the worst case
  // for the sort's fast path.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "shuffled within sections");
    std::string player, opponent;
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
      // As 7 and 16 share no factor, (i * 7) % 16 visits each place of a block once: i = 0, 1, 2,
      // 3 give 0, 7, 14, 5. No k is repeated, so all times differ.
      const int k = reversed ? n - 1 - i : (i / 16) * 16 + (i * 7) % 16;
      // Runs of 16 notes alternate between the sections: k from 0 to 15 goes to the player, 16 to
      // 31 to the opponent. The timeline is only right if the two sections are interleaved again.
      std::string& side = (k / 16) % 2 ? opponent : player;
      side += (side.empty() ? "" : ",") + std::string("[") + std::to_string(1000 + 100 * k) + "," +
              std::to_string(k % 4) + ",0]";
    }
    const auto items = Timeline(Chart(player, opponent));
    // Nothing may be thinned here: notes on one lane are at least 400 ms apart, well over the gap
    // that Hard asks for.
    ASSERT_EQ(items.size(), static_cast<size_t>(n));
    for (size_t i = 1; i < items.size(); ++i)
      ASSERT_LT(items[i - 1].timerAppear, items[i].timerAppear) << i;
  }
}

TEST(ChartConversion, SortByTimeAppearPutsNaNFirst) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto at = [](float t) { return ArrowDataItem(t, 0, 0, true); };
  EXPECT_LT(SortByTimeAppear(at(1), at(2)), 0);
  EXPECT_GT(SortByTimeAppear(at(2), at(1)), 0);
  EXPECT_EQ(SortByTimeAppear(at(2), at(2)), 0);
  // NaN needs a fixed place because < and > are both false for it. A comparison built on those
  // alone would call it equal to every number, and the order of the rest would then no longer be
  // consistent.
  EXPECT_LT(SortByTimeAppear(at(nan), at(-1e30f)), 0);
  EXPECT_GT(SortByTimeAppear(at(0), at(nan)), 0);
  EXPECT_EQ(SortByTimeAppear(at(nan), at(nan)), 0);
  std::vector<ArrowDataItem> items{at(3), at(nan), at(1), at(nan), at(2)};
  SortArrowDataItems(items);
  // NaN does not equal itself, so the two leading items are tested with isnan and only the three
  // ordinary times are compared by value.
  EXPECT_TRUE(std::isnan(items[0].timerAppear) && std::isnan(items[1].timerAppear));
  EXPECT_EQ(PlayerTimes({items.begin() + 2, items.end()}), (std::vector<float>{1, 2, 3}));
}

// Sorting works in blocks first: every item must survive it, equal times (NaNs, -0 and 0)
// included, in the order a stable sort gives, whatever the length of the last block.
TEST(ChartConversion, SortKeepsEveryItemAndTheOrderOfEqualTimes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The 17 times are read in steps of 5 below. Since 17 is prime, each is used once before any
  // repeats, so 37 items go through the list twice and then take three more, adding further equal
  // times.
  const float times[] = {5, 3, nan, -0.0f, 0, 3, 7, -1, 3, nan, 2, 0, -0.0f, 9, 1, 5, 4};
  for (size_t n : {size_t{7}, size_t{16}, size_t{37}}) {
    SCOPED_TRACE(n);
    std::vector<ArrowDataItem> items;
    for (size_t i = 0; i < n; ++i)
      items.emplace_back(times[(i * 5) % std::size(times)], static_cast<int32_t>(i), 0, true);
    auto expected = items;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return SortByTimeAppear(a, b) < 0; });
    SortArrowDataItems(items);
    // Comparing positions instead of times is what shows a swap between equals: 0 and -0 compare
    // equal, and two NaNs never do.
    std::vector<int32_t> got, want;  // the lanes hold each item's first position
    for (size_t i = 0; i < n; ++i) {
      got.push_back(items[i].indexArrow);
      want.push_back(expected[i].indexArrow);
    }
    EXPECT_EQ(got, want);
  }
}

// The loader thins while it reads a chart written in time order and sorts the rest; either way
// its timeline must be the chart's notes stably sorted by time, then thinned.
TEST(ChartConversion, TimelineIsTheStablySortedThinnedChart) {
  // Times run from 13000 down to 1300 in steps of 300. The tails tell the notes of a pair apart:
  // at 1300 they are 1 and 101. A stable sort keeps 1 in front, and thinning then drops 101, so an
  // unstable sort would show up as a wrong tail.
  std::string reversedPairs;  // far from any order, with two notes at each time
  for (int i = 40; i > 0; --i)
    reversedPairs += (i == 40 ? "" : ",") + std::string("[") + std::to_string(1000 + 300 * i) +
                     ",0," + std::to_string(i) + "],[" + std::to_string(1000 + 300 * i) + ",0," +
                     std::to_string(100 + i) + "]";
  // In the first case lane 6 folds to 2, so three notes at 1000 compete for one lane. The one with
  // tail 300 stands first in the text and must be the one left, whatever the others' tails are.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"equal times on one lane, the first in the file kept",
       Chart("[1000, 2, 300], [1000, 2, 0], [1000, 6, 150], [1400, 1, 0]")},
      {"-0 and 0 are one time", Chart("[-0.0, 1, 0], [0, 1, 5], [300, 1, 0]")},
      {"sections out of order", Chart("[5000, 0, 0], [5010, 0, 0], [6000, 1, 800]",
                                      "[1000, 0, 0], [1020, 0, 0], [5000, 0, 10]")},
      {"the last note out of order, after thinning began",
       Chart("[1000, 3, 0], [1030, 3, 0], [2000, 3, 0], [2040, 3, 400], [1500, 3, 0]")},
      {"a section out of order, with equal times and -0 in it",
       Chart("[1300, 1, 0], [1000, 2, 300], [1000, 2, 0], [0, 0, 9], [1100, 3, 5], "
             "[1000, 2, 150], [-0.0, 0, 0], [1010, 2, 1]",
             "[1500, 0, 0], [1400, 0, 0]")},
      {"held notes crowd as taps do", Chart("[1000, 1, 900], [1040, 1, 0], [1200, 1, 150]")},
      {"a repeated note list, in order", R"({"song": {"notes": [{"sectionNotes": [[1, 0, 0],
          [2, 0, 0]], "mustHitSection": true, "sectionNotes": [[1000, 0, 0], [1030, 0, 7],
          [1300, 0, 0]]}, {"sectionNotes": [[1400, 0, 0]], "mustHitSection": true}]}})"},
      {"reversed pairs of equal times", Chart(reversedPairs)},
  };
  // Comparing bit patterns tells -0 from 0, which == would treat as the same time.
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  for (const auto& c : cases) {
    for (auto d : {Difficult::Easy, Difficult::Hard}) {
      SCOPED_TRACE(std::string(c.name) + (d == Difficult::Easy ? ", easy" : ", hard"));
      std::string error;
      std::vector<ArrowDataItem> want;
      ASSERT_TRUE(ChartParser::ParseByElements(c.text, error, want)) << error;
      std::stable_sort(want.begin(), want.end(),
                       [](const auto& a, const auto& b) { return SortByTimeAppear(a, b) < 0; });
      // Optimize has to run after the sort. It measures a note against the last one kept on its
      // lane, which only makes sense in time order, and among equal times the one that comes first
      // is the one that stays.
      Optimize(want, d);
      const auto got = Timeline(c.text, d);
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(bits(got[i].timerAppear) == bits(want[i].timerAppear) &&
                    got[i].indexArrow == want[i].indexArrow &&
                    got[i].timerTail == want[i].timerTail && got[i].mustHit == want[i].mustHit)
            << i << ": " << got[i].timerAppear << " " << got[i].timerTail << " against "
            << want[i].timerAppear << " " << want[i].timerTail;
    }
  }
}

// Each lane starts as if a note had been kept at time 0, which is why a first note at 199 goes on
// Easy. A dropped note does not move that mark: on Normal, 1080 is 80 ms after 1000 and goes, and
// 1160 is then measured from 1000, 160 ms away, and stays. A gap exactly equal to the limit is
// enough, as 200 on Easy shows.
TEST(ChartThinning, CrowdedPlayerNotesGoByDifficulty) {
  struct Case {
    const char* name;
    Difficult difficult;
    std::string player, opponent;
    std::vector<float> kept;  // player notes left
    size_t total;             // all notes left
  } cases[] = {
      // clang-format off
      {"easy gap 150 < 200",  Difficult::Easy, "[1000,0,0],[1150,0,0]", "", {1000}, 1},
      {"easy gap 200 kept",   Difficult::Easy, "[1000,0,0],[1200,0,0]", "", {1000, 1200}, 2},
      {"hard gap 150 kept",   Difficult::Hard, "[1000,0,0],[1150,0,0]", "", {1000, 1150}, 2},
      {"hard gap 40 < 50",    Difficult::Hard, "[1000,3,0],[1040,3,0]", "", {1000}, 1},
      {"normal compares with the last kept", Difficult::Normal,
       "[1000,2,0],[1080,2,0],[1160,2,0]", "", {1000, 1160}, 2},
      {"other lanes do not crowd", Difficult::Easy,
       "[1000,0,0],[1010,1,0],[1020,6,0]", "", {1000, 1010, 1020}, 3},
      {"normal first note at 120 kept", Difficult::Normal, "[120,1,0]", "", {120}, 1},
      {"normal first note at 90 dropped, next against 0", Difficult::Normal,
       "[90,1,0],[150,1,0]", "", {150}, 1},
      {"easy first note below 200 dropped", Difficult::Easy, "[199,0,0],[250,0,0]", "", {250}, 1},
      {"opponent notes never go", Difficult::Hard, "", "[1000,2,0],[1000,2,0],[1001,2,0]", {}, 3},
      {"opponent notes do not move the player's lane", Difficult::Easy,
       "[1000,0,0],[1300,0,0]", "[1250,0,0]", {1000, 1300}, 3},
      {"no-arrow notes stay and do not count", Difficult::Easy,
       "[100,-1,0],[1000,0,0],[1100,-1,0],[1150,0,0],[1160,-2,0]", "", {100, 1000, 1100, 1160}, 4},
      {"folded lanes share a lane", Difficult::Normal, "[1000,1,0],[1050,5,0]", "", {1000}, 1},
      // clang-format on
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto items = Timeline(Chart(c.player, c.opponent), c.difficult);
    // Both counts are needed: the times cover only the player's notes, so a lost opponent note
    // would show up in the total alone.
    EXPECT_EQ(PlayerTimes(items), c.kept);
    EXPECT_EQ(items.size(), c.total);
  }
}

TEST(ChartFormat, UnlistedFieldsAndEventOrderAreKept) {
  auto t = ChartLoader::FromText(
      Chart("[1000, 0, 0]", "",
            R"("myEvent": [{"nameEvent": "glitch", "time": 30.5, "color": "red"},
                           {"nameEvent": "flash", "time": 12}], "speed": 2.5, )"),
      Difficult::Normal, "Jsons/test-normal");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->songJsonItem.myEvent.size(), 2u);
  EXPECT_EQ(t->songJsonItem.myEvent[0].nameEvent, "glitch");
  EXPECT_EQ(t->songJsonItem.myEvent[0].time, 30.5f);
  EXPECT_EQ(t->songJsonItem.myEvent[1].nameEvent, "flash") << "events are not sorted";
  // Chart writes the opponent's section even when it has no notes, hence two sections here.
  ASSERT_EQ(t->songJsonItem.notes.size(), 2u);
  EXPECT_TRUE(t->songJsonItem.notes[0].mustHitSection);
  EXPECT_FALSE(t->songJsonItem.notes[1].mustHitSection) << "absent means false";
  EXPECT_EQ(t->songJsonItem.notes[0].lengthInStep, 16);

  // Title, tempo and events may all be absent: a song with an empty note list still loads and
  // gives an empty timeline.
  auto bare = ChartLoader::FromText(R"({"song":{"notes":[]}})", Difficult::Easy, "Jsons/x-easy");
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->songJsonItem.myEvent.empty());
  EXPECT_TRUE(bare->lsArrowDataItems.empty());
}

// The quick read of the tape and the element walk must agree on every chart, down to the
// bit; these are the valid shapes where a hand-written reader would most likely differ.
TEST(ChartFormat, QuickReadAgreesWithTheElementWalkOnOddValidCharts) {
  const std::string cases[] = {
      Chart("[1000, 1, 0]", "", R"("notes": [{"sectionNotes": [[5, 0, 0]]}], )"),
      Chart("[1000, 1, 0, \"x\", {\"a\": [1]}], [1100, 2, 5, 6]"),
      Chart("[1e2, 1.0, 0], [3000, 12345678901234567890, 0]", "[-0, 2, -0.0]"),
      Chart("[1000, 1e25, 0], [-2e3, -7, 1e-3]"),
      R"({"song": {"notes": [{"sectionNotes": [[5, 0, 0]]}], "myEvent": null},
          "song": {"notes": [{"sectionNotes": [[1, 0, 0]], "sectionNotes": [[1000, 1, 0],
          [900, 1, 0]], "mustHitSection": true, "mustHitSection": null, "lengthInStep": 1e12,
          "typeOfSection": {"a": [1, {"b": null}, "c", true]}}, {"sectionNotes": [],
          "lengthInStep": null}], "myEvent": [{"nameEvent": "a\u00e9", "time": 3, "x": []}]},
          "other": [[], {}]})",
      R"({"song": {"notes": [{"section\u004eotes": [[70, 1, 0], [10, 2, 0]],
          "mustHitSection": false}]}})",
  };
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    auto quick = ChartLoader::FromText(text, Difficult::Hard, "Jsons/odd-hard");
    std::string error;
    std::vector<ArrowDataItem> reference;
    auto records = ChartParser::ParseByElements(text, error, reference);
    // The reference must have parsed before it is sorted, and the quick result is dereferenced
    // further down, so the test stops here if either is absent.
    ASSERT_TRUE(quick && records) << error;
    SortArrowDataItems(reference);
    Optimize(reference, Difficult::Hard);
    ASSERT_EQ(quick->lsArrowDataItems.size(), reference.size());
    for (size_t i = 0; i < reference.size(); ++i) {
      const auto& a = quick->lsArrowDataItems[i];
      const auto& b = reference[i];
      EXPECT_TRUE(bits(a.timerAppear) == bits(b.timerAppear) && a.indexArrow == b.indexArrow &&
                  bits(a.timerTail) == bits(b.timerTail) && a.mustHit == b.mustHit)
          << i << ": " << a.timerAppear << " " << a.indexArrow << " " << a.timerTail;
    }
    const auto& q = quick->songJsonItem;
    const auto& r = records->song;
    ASSERT_EQ(q.notes.size(), r.notes.size());
    for (size_t i = 0; i < r.notes.size(); ++i) {
      EXPECT_EQ(q.notes[i].mustHitSection, r.notes[i].mustHitSection);
      EXPECT_EQ(q.notes[i].lengthInStep, r.notes[i].lengthInStep);
    }
    ASSERT_EQ(q.myEvent.size(), r.myEvent.size());
    for (size_t i = 0; i < r.myEvent.size(); ++i)
      EXPECT_EQ(q.myEvent[i].nameEvent, r.myEvent[i].nameEvent);
  }
  // And what both give: the last of a repeated key counts, null leaves a flag as it was.
  auto t = ChartLoader::FromText(cases[4], Difficult::Easy, "Jsons/odd-easy");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->lsArrowDataItems.size(), 1u) << "1000 is closer than easy's 200 to 900";
  // The note at 900 is second in the text but first after sorting, so it is kept and 1000 is the
  // one dropped. Thinning in file order would have kept 1000 instead.
  EXPECT_EQ(t->lsArrowDataItems[0], ArrowDataItem(900, 1, 0, true));
  EXPECT_EQ(t->songJsonItem.myEvent.at(0).nameEvent, "a\xc3\xa9");
  // This note is the opponent's, so thinning leaves it at the front of the timeline. A player's
  // note at 0 would be dropped for being too close to the lane's starting mark.
  EXPECT_EQ(std::bit_cast<uint32_t>(Timeline(cases[2]).at(0).timerAppear), 0u)
      << "the integer -0 reads as 0";
}

TEST(ChartFormat, ABrokenChartStopsWithOneLineNamingFileAndFault) {
  // Positions in the messages count from 0, so "element 1" is the lane. The number cases sit on
  // either side of two limits: 1e400 overflows a double and fails as JSON, while 1e300 and -1e39
  // are valid doubles that overflow a float and are reported at their place in the chart.
  struct Case {
    std::string text;
    const char* fault;
  } cases[] = {
      {"", "not valid JSON"},
      {R"({"song": {"notes": [})", "not valid JSON"},
      {R"({"other": 1})", "song: missing"},
      {R"({"song": []})", "song: expected an object"},
      {R"({"song": {"myEvent": []}})", "song.notes: missing"},
      {R"({"song": {"notes": [{"mustHitSection": true}]}})", "song.notes[0].sectionNotes: missing"},
      {Chart("[1000, 0, 0], [1100, 1]"), "song.notes[0].sectionNotes[1]: needs at least 3 numbers"},
      {Chart("", "[1000, \"up\", 0]"), "song.notes[1].sectionNotes[0]: element 1 is not a number"},
      {R"({"song": {"notes": [{"sectionNotes": [], "mustHitSection": 1}]}})",
       "song.notes[0].mustHitSection: expected true or false"},
      {Chart("", "", R"("myEvent": [{"time": 3}], )"), "song.myEvent[0].nameEvent: missing"},
      {Chart("", "", R"("myEvent": [{"nameEvent": "x", "time": "soon"}], )"),
       "song.myEvent[0].time: expected a number"},
      {"1e400", "not valid JSON"},
      {Chart("[1e400, 0, 0]"), "not valid JSON"},
      {Chart("[1e300, 0, 0]"), "song.notes[0].sectionNotes[0]: element 0 is out of range"},
      {Chart("", "", R"("myEvent": [{"nameEvent": "x", "time": -1e39}], )"),
       "song.myEvent[0].time: number out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // A new capture for each case keeps its count apart from the lines of the case before.
    LogCapture log;
    EXPECT_FALSE(ChartLoader::FromText(c.text, Difficult::Hard, "Jsons/broken-hard"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("\"Jsons/broken-hard\""), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.fault), std::string::npos) << log.lines()[0];
  }
}

TEST(ChartTravelTime, TheDifficultyRowScalesTheDefault) {
  const std::vector<DifficultSettingItem> rows{
      {Difficult::Easy, 1.25f, 100}, {Difficult::Normal, 1.0f, 200}, {Difficult::Hard, 0.75f, 300}};
  // The row's factor multiplies the default: 1.8 * 1.25 = 2.25 on Easy and 1.8 * 0.75 = 1.35 on
  // Hard.
  EXPECT_FLOAT_EQ(ChartLoader::TimeMoveArrow(1.8f, rows, Difficult::Easy), 2.25f);
  EXPECT_FLOAT_EQ(ChartLoader::TimeMoveArrow(1.8f, rows, Difficult::Normal), 1.8f);
  EXPECT_FLOAT_EQ(ChartLoader::TimeMoveArrow(1.8f, rows, Difficult::Hard), 1.35f);
  LogCapture log;
  // No row matches this value, so the default comes back unscaled and one line is logged. The
  // capture starts after the three ordinary calls and does not cover them.
  EXPECT_FLOAT_EQ(ChartLoader::TimeMoveArrow(1.8f, rows, static_cast<Difficult>(7)), 1.8f);
  EXPECT_EQ(log.lines().size(), 1u);
  // A value outside the enum falls back to the easy chart's path.
  EXPECT_EQ(ChartLoader::ResourcePath("Tide", static_cast<Difficult>(7)), "Jsons/Tide-easy");
}

// Sets up an asset folder with one mode, one week and two songs, of which only "one" has a chart,
// and only for Normal. The other combinations are left out so that tests can ask for them. The
// constructor writes the files before it creates the runtime that is pointed at them.
class ChartLoaderTest : public ::testing::Test {
 protected:
  ChartLoaderTest() {
    Write("Configs/Config Mod.json",
          R"({"data":[{"configWeekDatas":[{"configSongDatas":[
                {"nameSong":"One","nameJson":"one"},{"nameSong":"Two","nameJson":"two"}]}]}]})");
    Write("Jsons/one-normal.json", Chart("[2000,1,0],[1000,0,0],[1050,0,0]"));
    eng::RuntimeOptions o;
    o.storageDir = storage_.path();
    o.assetsDir = assets_.path();
    runtime_ = std::make_unique<eng::Runtime>(o);
  }
  void Write(const std::string& path, const std::string& text) {
    const auto full = std::filesystem::path(assets_.path()) / path;
    // Opening an ofstream does not create folders, so the parents have to exist first. The stream
    // below is a temporary, so the text is flushed and the file closed when the statement ends.
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full) << text;
  }
  // The folders are declared before the runtime because members are destroyed in reverse order:
  // the runtime goes first, while its folders still exist.
  TempDir assets_, storage_;
  std::unique_ptr<eng::Runtime> runtime_;
};

TEST_F(ChartLoaderTest, LoadsTheCatalogueSongsChartForTheDifficulty) {
  auto t = ChartLoader::Load(0, 0, 0, Difficult::Normal);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->resourcePath, "Jsons/one-normal");
  // The file lists 2000, 1000, 1050. Sorted, 1050 follows 1000 on lane 0 by 50 ms, too close for
  // Normal, and goes, while 2000 is on another lane and stays.
  EXPECT_EQ(PlayerTimes(t->lsArrowDataItems), (std::vector<float>{1000, 2000}));
}

TEST_F(ChartLoaderTest, AMissingSongOrChartIsOneErrorLine) {
  // The first two cases name songs that are in the catalogue but have no chart file; the last two
  // use an index one past the end, as modes and songs count from 0.
  struct Case {
    int mode, week, song;
    Difficult d;
    const char* fault;
  } cases[] = {
      {0, 0, 0, Difficult::Hard, "\"Jsons/one-hard\" is missing"},
      {0, 0, 1, Difficult::Normal, "\"Jsons/two-normal\" is missing"},
      {0, 0, 2, Difficult::Normal, "mode 0, week 0, song 2: no such song"},
      {1, 0, 0, Difficult::Normal, "mode 1, week 0, song 0: no such song"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    LogCapture log;
    EXPECT_FALSE(ChartLoader::Load(c.mode, c.week, c.song, c.d));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.fault), std::string::npos) << log.lines()[0];
  }
}

TEST(GeneratedCharts, EveryCatalogueSongLoadsAtEveryDifficulty) {
  TempDir storage;
  eng::RuntimeOptions o;
  o.storageDir = storage.path();
  o.assetsDir = TUGBEAT_TEST_ASSETS;
  eng::Runtime runtime(o);
  // Capturing starts once the runtime is up, so the check for silence at the end covers the chart
  // loads and not the startup.
  LogCapture log;
  int charts = 0;
  const auto& modes = ConfigMod::Instance().data;
  for (int m = 0; m < static_cast<int>(modes.size()); ++m)
    for (int w = 0; w < static_cast<int>(modes[m]->configWeekDatas.size()); ++w)
      for (int s = 0; s < static_cast<int>(modes[m]->configWeekDatas[w].configSongDatas.size());
           ++s)
        for (Difficult d : {Difficult::Easy, Difficult::Normal, Difficult::Hard}) {
          auto t = ChartLoader::Load(m, w, s, d);
          // Stops the whole test at the first chart that fails, since t is dereferenced on the
          // next line.
          ASSERT_TRUE(t) << m << "," << w << "," << s;
          EXPECT_FALSE(t->lsArrowDataItems.empty()) << t->resourcePath;
          ++charts;
        }
  // With an empty catalogue the loops would do nothing and the test would pass without loading a
  // chart.
  EXPECT_GT(charts, 0);
  // The message is only evaluated when the check fails, and then there is at least one line, so
  // index 0 exists.
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

}  // namespace
}  // namespace tugbeat::test
