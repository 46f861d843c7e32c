// The songs' drums, compared through the generator's own plans for the build's seed: no two
// songs share a groove, each song's drums move with its form, and the songs that used to
// sound alike are set apart.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "band.h"
#include "catalogue.h"
#include "charts.h"
#include "generated_files.h"
#include "score.h"

namespace {

constexpr uint64_t kSeed = 20261223;  // the seed the build generates its content with

// The song pointer refers into the catalogue, so the catalogue must live at least as long as this
// record.
struct Planned {
  const cg::SongSpec* song;
  cg::SongPlan plan;
  cg::Score score;
};

const std::vector<Planned>& All() {
  // Both statics are built on the first call, the catalogue first, and last until the program
  // ends. That keeps the song pointers valid and lets the tests share one planning pass.
  static const cg::Catalogue cat = cg::BuildCatalogue();
  static const std::vector<Planned> all = [] {
    std::vector<Planned> out;
    for (const cg::SongSpec* s : cat.AllSongs()) {
      cg::SongPlan plan = cg::PlanSong(*s, kSeed);
      // Arranging reads the plan, so it has to come before the plan is moved into the list.
      cg::Score score = cg::Arrange(plan, plan.band);
      out.push_back({s, std::move(plan), std::move(score)});
    }
    return out;
  }();
  return all;
}

// Matches tempo and total note count against the hard chart, not the notes one by one.
TEST(GeneratedGrooves, ThePlansAreTheChartsTheBuildShips) {
  for (const Planned& p : All()) {
    const gen::Chart c = gen::ReadChart(p.song->nameJson, "-hard");
    ASSERT_FALSE(c.doc.is_null()) << p.song->nameJson;
    EXPECT_EQ(c.doc["song"]["bpm"].get<double>(), p.plan.bpm) << p.song->nameJson;
    size_t notes = 0, planned = 0;
    for (const auto& sec : c.sections) notes += sec.size();
    for (const auto& sec : p.plan.sections) planned += sec.notes.size();
    EXPECT_EQ(notes, planned) << p.song->nameJson;
  }
}

TEST(GeneratedGrooves, NoTwoSongsBodyBarDrumsCorrelateAboveNineTenths) {
  const auto& all = All();
  std::vector<std::vector<double>> v;
  // Filled in the order of the songs, so one index serves both lists below.
  for (const Planned& p : all) v.push_back(cg::BodyDrumVector(p.score, p.plan));
  double worst = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = i + 1; j < all.size(); ++j) {
      const double r = cg::Correlation(v[i], v[j]);
      worst = std::max(worst, r);
      EXPECT_LE(r, 0.9) << all[i].song->nameJson << " and " << all[j].song->nameJson;
    }
  }
  // The worst value starts at 0, so this fails if no pair correlates at all, as when the drum
  // vectors come out empty.
  EXPECT_GT(worst, 0.0);
}

TEST(GeneratedGrooves, EverySongsDrumsMoveWithItsForm) {
  for (const Planned& p : All()) {
    SCOPED_TRACE(p.song->nameJson);
    const int bpb = p.plan.beatsPerBar;
    const double spb = p.plan.SecondsPerBeat();
    // Each body bar's drum hits as (place, key), compared as sets.
    std::set<std::set<std::pair<long, int>>> kinds;
    int fills = 0;
    // Whole bars between the intro and the outro; the integer division drops a partial bar.
    const int bars = (p.plan.totalBeats - p.plan.introBeats - p.plan.outroBeats) / bpb;
    for (int b = 0; b < bars; ++b) {
      const double from = (p.plan.introBeats + b * bpb) * spb, to = from + bpb * spb;
      std::set<std::pair<long, int>> bar;
      bool tom = false;
      for (const auto& n : p.score.notes) {
        // Both ends shift early by the same tolerance, so a hit rounded to just before a bar line
        // counts in the new bar, and in that bar alone.
        if (n.channel != cg::kChDrums || n.start < from - 1e-6 || n.start >= to - 1e-6) continue;
        // Twelve places to a beat give sixteenths and triplets whole numbers: at 0.5 s a beat, a
        // hit 0.25 s into the bar is at place 6.
        bar.insert({std::lround((n.start - from) / spb * 12), n.key});
        tom = tom || n.key == 41 || n.key == 45 || n.key == 48;
      }
      kinds.insert(bar);
      // A bar counts once, however many of these keys it hits.
      fills += tom ? 1 : 0;
    }
    EXPECT_GE(kinds.size(), 4u) << "the drums hardly change";
    EXPECT_GE(fills, 2) << "no fills at the phrase ends";
    // The chorus changes the cymbal that keeps time: the first and last calls differ in it.
    auto cymbals = [&](double fromBeat) {
      std::set<int> keys;
      for (const auto& n : p.score.notes) {
        const double beat = n.start / spb;
        if (n.channel == cg::kChDrums && beat >= fromBeat - 1e-6 && beat < fromBeat + bpb - 1e-6 &&
            (n.key == 42 || n.key == 51 || n.key == 46 || n.key == 44))
          keys.insert(n.key);
      }
      return keys;
    };
    const double firstCall = p.plan.introBeats;
    // Two sections before the outro, in beats: with 128 in total, an outro of 4 and sections of
    // 16, this is 92.
    const double lastCall = p.plan.totalBeats - p.plan.outroBeats - 2 * p.plan.sectionBeats;
    // Adding one bar compares the second bar of each section.
    EXPECT_NE(cymbals(firstCall + bpb), cymbals(lastCall + bpb)) << "no change at the chorus";
  }
}

TEST(GeneratedGrooves, TheSongsThatSoundedAlikeAreSetApart) {
  auto band = [](const std::string& name) {
    for (const Planned& p : All())
      if (p.song->nameJson == name) return p.plan.band;
    // A non-fatal failure, since a fatal assertion cannot be used in a lambda that returns a
    // value.
    ADD_FAILURE() << "no song " << name;
    return cg::Band{};
  };
  for (const auto& [a, b] : {std::pair{"SilverTray", "DialUpDream"},
                             {"SaucerShuffle", "StaticSky"},
                             {"CraterFunk", "OrbitHop"}}) {
    const cg::Band x = band(a), y = band(b);
    const int differ = (x.playerLead != y.playerLead) + (x.opponentLead != y.opponentLead) +
                       (x.comp != y.comp) + (x.kit != y.kit);
    // A different groove is enough; with the same one, at least three of the four parts must
    // differ.
    EXPECT_TRUE(x.groove != y.groove || differ >= 3) << a << " and " << b;
  }
  // Nor do any two songs of one family share a lead.
  const auto& all = All();
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      const cg::Band &x = all[i].plan.band, &y = all[j].plan.band;
      // Songs with different grooves may share leads.
      if (x.groove != y.groove) continue;
      EXPECT_NE(x.playerLead, y.playerLead)
          << all[i].song->nameJson << " and " << all[j].song->nameJson;
      EXPECT_NE(x.opponentLead, y.opponentLead)
          << all[i].song->nameJson << " and " << all[j].song->nameJson;
    }
}

}  // namespace
