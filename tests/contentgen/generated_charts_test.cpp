// The generated charts are playable as the game reads them: nothing the player hears is
// thinned away, the tutorial suits its own spawner, the player answers the opponent with a
// phrase of their own, hard is busy enough for four keys, and the difficulties build on each
// other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "generated_files.h"

namespace {
using gen::Chart;
using gen::Note;

// The game's thinning pass: a player note closer than T chart units to the last kept
// player note of its lane is dropped (last kept times start at 0).
int Thinned(std::vector<Note> notes, int difficulty) {
  // ReadChart keeps sections in file order, so All() may not be in time order; the lane check
  // below needs ascending times to compare a note with the one kept before it.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const Note& a, const Note& b) { return a.time < b.time; });
  // The difficulty index follows the order of gen::Suffixes(): 0 is easy with the widest gap, 2 is
  // hard with the narrowest.
  const double T = difficulty == 2 ? 50 : difficulty == 1 ? 100 : 200;
  double last[4] = {0, 0, 0, 0};
  int dropped = 0;
  for (const Note& n : notes) {
    if (n.lane < 0 || !n.mustHit) continue;
    // The gap is measured from the last kept note, because a dropped one does not move last. On
    // normal (T = 100), lane notes at 1000, 1090 and 1180 lose only 1090, as 1180 is 180 after
    // 1000. With last starting at 0, an easy note at 150 is dropped even when it is the first in
    // its lane.
    if (n.time - last[n.lane] < T) {
      ++dropped;
    } else {
      last[n.lane] = n.time;
    }
  }
  return dropped;
}

TEST(GeneratedCharts, ThinningDropsNoPlayerNoteAtAnyDifficulty) {
  const auto songs = gen::Songs();
  // Without this check an empty catalogue would run no iterations and the test would pass having
  // compared nothing.
  ASSERT_FALSE(songs.empty());
  for (const auto& s : songs) {
    for (int d = 0; d < 3; ++d) {
      const Chart c = gen::ReadChart(s.config["nameJson"], gen::Suffixes()[static_cast<size_t>(d)]);
      EXPECT_EQ(Thinned(c.All(), d), 0) << s.Name() << gen::Suffixes()[static_cast<size_t>(d)];
    }
  }
}

TEST(GeneratedCharts, TutorialIsInMillisecondsWithDistinctTimesAfterTheFirstSecond) {
  for (const auto& s : gen::Songs()) {
    if (s.config["nameSong"] != "Tutorial") continue;
    // This pins the tutorial's chart unit to one millisecond, which is what lets the limits of
    // 1000 and 50 below be read as milliseconds.
    EXPECT_EQ(s.config["valueBeat"].get<double>(), 1000.0);
    for (const auto& suffix : gen::Suffixes()) {
      std::vector<Note> notes = gen::ReadChart(s.config["nameJson"], suffix).All();
      ASSERT_FALSE(notes.empty());
      std::sort(notes.begin(), notes.end(),
                [](const Note& a, const Note& b) { return a.time < b.time; });
      // Its spawner stalls on two notes at one time and fires early notes all at once.
      EXPECT_GE(notes.front().time, 1000) << suffix;
      for (size_t i = 1; i < notes.size(); ++i) {
        // Both sides' notes are in the list, so an opponent note and a player note at the same
        // time also fail, with a difference of 0.
        EXPECT_GT(notes[i].time - notes[i - 1].time, 50) << suffix << " at " << notes[i].time;
      }
    }
    return;
  }
  FAIL() << "no song named Tutorial";
}

// Each section's notes as (time from the section's start in beats, lane), arrows only.
std::vector<std::vector<std::pair<double, int>>> SectionPhrases(const Chart& c) {
  const double bpm = c.doc["song"]["bpm"].get<double>();
  const double unitsPerBeat = 60.0 / bpm * c.doc["song"]["valueBeat"].get<double>();
  std::vector<std::vector<std::pair<double, int>>> out;
  double start = 0;  // in beats
  for (size_t i = 0; i < c.sections.size(); ++i) {
    std::vector<std::pair<double, int>> notes;
    for (const Note& n : c.sections[i])
      if (n.lane >= 0) notes.push_back({n.time / unitsPerBeat - start, n.lane});
    std::sort(notes.begin(), notes.end());
    out.push_back(notes);
    start += c.doc["song"]["notes"][i]["lengthInStep"].get<double>() / 4;
  }
  return out;
}

TEST(GeneratedCharts, EveryPlayerSectionAnswersTheOpponentPhraseBeforeItWithoutCopyingIt) {
  for (const auto& s : gen::Songs()) {
    const Chart c = gen::ReadChart(s.config["nameJson"], "-hard");
    const auto phrases = SectionPhrases(c);
    int answered = 0;
    for (size_t i = 1; i < c.sections.size(); ++i) {
      if (c.sections[i].empty() || !c.sections[i].front().mustHit) continue;
      for (const Note& n : c.sections[i - 1])
        ASSERT_FALSE(n.mustHit) << s.Name() << ": two player sections in a row";
      const auto& call = phrases[i - 1];
      const auto& reply = phrases[i];
      ASSERT_FALSE(call.empty()) << s.Name() << " section " << i;
      ASSERT_FALSE(reply.empty()) << s.Name() << " section " << i;
      // Notes of the answer that the call has at the same place in its section, same lane.
      size_t same = 0;
      for (const auto& [t, lane] : reply)
        for (const auto& [u, l] : call) same += std::abs(t - u) < 0.01 && l == lane ? 1 : 0;
      EXPECT_LE(static_cast<double>(same), 0.5 * static_cast<double>(reply.size()))
          << s.Name() << " section " << i << ": the answer copies the call";
      ++answered;
    }
    EXPECT_GE(answered, 3) << s.Name();
  }
}

TEST(GeneratedCharts, HardHasFourToEightNotesASecondOverThePlayerSectionsOnMostSongs) {
  int inRange = 0, songs = 0;
  std::string outside;
  for (const auto& s : gen::Songs()) {
    const Chart c = gen::ReadChart(s.config["nameJson"], "-hard");
    const double spb = 60.0 / c.doc["song"]["bpm"].get<double>();
    double seconds = 0;
    int notes = 0;
    for (size_t i = 0; i < c.sections.size(); ++i) {
      if (!c.doc["song"]["notes"][i]["mustHitSection"].get<bool>()) continue;
      seconds += c.doc["song"]["notes"][i]["lengthInStep"].get<double>() / 4 * spb;
      for (const Note& n : c.sections[i]) notes += n.lane >= 0 ? 1 : 0;
    }
    ASSERT_GT(seconds, 0) << s.Name();
    const double perSecond = notes / seconds;
    ++songs;
    if (perSecond >= 4 && perSecond <= 8) {
      ++inRange;
    } else {
      outside += " " + s.Name() + " " + std::to_string(perSecond);
    }
  }
  EXPECT_GE(inRange, songs * 36 / 44) << "outside 4-8 notes a second:" << outside;
}

TEST(GeneratedCharts, EasierChartsAreSparserSubsetsOfHarderOnes) {
  for (const auto& s : gen::Songs()) {
    std::vector<std::set<std::pair<long, int>>> sets;
    for (const auto& suffix : gen::Suffixes()) {
      std::set<std::pair<long, int>> notes;
      // All() returns a vector of its own, which the loop keeps alive. If it returned a reference
      // into the temporary Chart, that reference would dangle before the first iteration.
      for (const Note& n : gen::ReadChart(s.config["nameJson"], suffix).All()) {
        // Times become whole tenths of a unit, so 1234.56 is stored as 12346 and small
        // floating-point differences between charts do not matter. The raw lane keeps lanes 1 and
        // 5 apart, which folding would merge.
        notes.insert({std::lround(n.time * 10), n.rawLane});
      }
      sets.push_back(notes);
    }
    // The music plays the hard chart, so every easier note must be in it to be heard.
    for (int d = 0; d < 2; ++d) {
      // Neighbours are compared, easy with normal and normal with hard, so easy within hard
      // follows. std::includes needs both ranges sorted alike, which std::set provides.
      EXPECT_LT(sets[d].size(), sets[d + 1].size()) << s.Name();
      EXPECT_TRUE(
          std::includes(sets[d + 1].begin(), sets[d + 1].end(), sets[d].begin(), sets[d].end()))
          << s.Name() << " " << gen::Suffixes()[static_cast<size_t>(d)];
    }
  }
}

TEST(GeneratedCharts, TheChartsTogetherUseEveryNoteKindAndTheGlitchEvent) {
  // The tallies run over all songs together: one song need not contain each kind, but the whole
  // set must.
  int holds = 0, chords = 0, noArrow = 0, folded = 0, glitches = 0, otherUnits = 0;
  for (const auto& s : gen::Songs()) {
    if (s.config["valueBeat"].get<double>() != 1000.0) ++otherUnits;
    const Chart c = gen::ReadChart(s.config["nameJson"], "-hard");
    // A missing bpm reads as 0 and fails the range check below instead of throwing.
    const double bpm = c.doc["song"].value("bpm", 0.0);
    EXPECT_GE(bpm, 90) << s.Name();
    EXPECT_LE(bpm, 180) << s.Name();
    const auto notes = c.All();
    for (size_t i = 0; i < notes.size(); ++i) {
      holds += notes[i].tailMs > 440 ? 1 : 0;
      noArrow += notes[i].lane < 0 ? 1 : 0;
      folded += notes[i].rawLane >= 4 ? 1 : 0;
      // Only neighbours in file order are compared, so a chord of three adjacent notes adds two to
      // the tally.
      if (i > 0 && notes[i].time == notes[i - 1].time && notes[i].lane >= 0 &&
          notes[i - 1].lane >= 0)
        ++chords;
    }
    if (c.doc["song"].contains("myEvent")) {
      // Starting below zero lets an event at time 0 pass; events sharing a time are accepted too.
      double previous = -1;
      for (const auto& e : c.doc["song"]["myEvent"]) {
        EXPECT_GE(e["time"].get<double>(), previous) << s.Name() << ": events out of order";
        previous = e["time"].get<double>();
        glitches += e["nameEvent"] == "glitch" ? 1 : 0;
      }
    }
  }
  EXPECT_GT(holds, 0);
  EXPECT_GT(chords, 0);
  EXPECT_GT(noArrow, 0);
  EXPECT_GT(folded, 0);
  EXPECT_GT(glitches, 0);
  EXPECT_GT(otherUnits, 0);
}

// Player notes in seconds with their lanes, sorted.
std::vector<std::pair<double, int>> PlayerNotes(const gen::SongRef& s, const std::string& suffix) {
  const Chart c = gen::ReadChart(s.config["nameJson"], suffix);
  // valueBeat is the number of chart units in a second: time 1500 with valueBeat 1000 becomes 1.5
  // s. This makes songs with different units comparable against limits in seconds.
  const double valueBeat = s.config["valueBeat"].get<double>();
  std::vector<std::pair<double, int>> out;
  for (const Note& n : c.All())
    if (n.mustHit && n.lane >= 0) out.push_back({n.time / valueBeat, n.lane});
  std::sort(out.begin(), out.end());
  return out;
}

TEST(GeneratedCharts, DifficultiesFormALadderWithShortJacksCalmStartsAndUsedOuterLanes) {
  for (const auto& s : gen::Songs()) {
    const double bpm =
        gen::ReadChart(s.config["nameJson"], "-hard").doc["song"]["bpm"].get<double>();
    // A grid step is a sixteenth, or a triplet eighth in a swung song: allow the wider.
    const double step = 60.0 / bpm / 3 + 0.002;
    std::vector<size_t> counts;
    for (const auto& suffix : gen::Suffixes()) {
      SCOPED_TRACE(s.Name() + suffix);
      const auto notes = PlayerNotes(s, suffix);
      ASSERT_FALSE(notes.empty());
      counts.push_back(notes.size());
      // Same-lane runs a grid step apart: four at most.
      for (int lane = 0; lane < 4; ++lane) {
        int run = 1;
        double last = -1;
        for (const auto& [t, l] : notes) {
          if (l != lane) continue;
          run = last >= 0 && t - last <= step ? run + 1 : 1;
          EXPECT_LE(run, 4) << "lane " << lane << " at " << t << " s";
          last = t;
        }
      }
      // No second with 11 notes before the last third of the playing time.
      const double from = notes.front().first, to = notes.back().first;
      for (size_t i = 0, j = 0; i < notes.size(); ++i) {
        while (notes[i].first - notes[j].first >= 1.0) ++j;
        if (notes[i].first < from + (to - from) * 2 / 3) {
          EXPECT_LE(i - j + 1, 10u) << "at " << notes[i].first << " s";
        }
      }
      for (int lane : {0, 3}) {
        const double share =
            static_cast<double>(std::count_if(notes.begin(), notes.end(),
                                              [&](const auto& n) { return n.second == lane; })) /
            static_cast<double>(notes.size());
        EXPECT_GE(share, 0.20) << "lane " << lane;
        EXPECT_LE(share, 0.30) << "lane " << lane;
      }
    }
    const double normalPerEasy = static_cast<double>(counts[1]) / static_cast<double>(counts[0]);
    const double hardPerNormal = static_cast<double>(counts[2]) / static_cast<double>(counts[1]);
    EXPECT_NEAR(normalPerEasy, 1.5, 0.2) << s.Name();
    EXPECT_NEAR(hardPerNormal, 2.0, 0.35) << s.Name();
  }
}

TEST(GeneratedCharts, TheTutorialTeachesTapsThenHoldsThenChords) {
  for (const auto& s : gen::Songs()) {
    if (s.config["nameSong"] != "Tutorial") continue;
    for (const auto& suffix : gen::Suffixes()) {
      SCOPED_TRACE(suffix);
      std::vector<Note> notes;
      for (const Note& n : gen::ReadChart(s.config["nameJson"], suffix).All())
        if (n.mustHit) notes.push_back(n);
      std::sort(notes.begin(), notes.end(),
                [](const Note& a, const Note& b) { return a.time < b.time; });
      double firstHold = -1, firstChord = -1;
      for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i].tailMs > 440 && firstHold < 0) firstHold = notes[i].time;
        // Its chords are rolled: a second lane within 80 ms (its spawner needs distinct times).
        if (i > 0 && firstChord < 0 && notes[i].time - notes[i - 1].time <= 80 &&
            notes[i].lane != notes[i - 1].lane)
          firstChord = notes[i - 1].time;
      }
      ASSERT_GT(firstHold, 0);
      ASSERT_GT(firstChord, 0);
      EXPECT_GT(firstHold, notes.front().time + 5000) << "holds before the taps were learnt";
      EXPECT_GT(firstChord, firstHold + 5000) << "chords before the holds were learnt";
    }
    return;
  }
  FAIL() << "no song named Tutorial";
}

}  // namespace
