#pragma once
// Song plans and chart files. A plan is the note data of one song: call-and-response
// sections on a beat grid, with each note tagged by the easiest difficulty that has it.
// Charts are cut from the plan per difficulty; the music is rendered from the hard cut, so
// every note a player must press is heard.
#include <cstdint>
#include <string>
#include <vector>

#include "band.h"
#include "catalogue.h"

namespace cg {

struct ChartNote {
  double beat = 0;       // from the start of the song
  int lane = 0;          // 0 left, 1 down, 2 up, 3 right
  int chartLane = 0;     // as written: the lane, the lane + 4 (folded) or -1 (no arrow)
  double holdBeats = 0;  // 0 for a tap
  int level = 0;         // easiest difficulty with this note: 0 easy, 1 normal, 2 hard
  int pitch = -1;        // MIDI note the lead plays; -1 for a no-arrow marker
};

struct ChartSection {
  double startBeat = 0;
  int beats = 0;
  bool mustHit = false;
  std::vector<ChartNote> notes;
};

struct ChartEvent {
  std::string name;
  double seconds = 0;
};

struct SongPlan {
  double bpm = 120;
  double valueBeat = 1000;
  int introBeats = 8, sectionBeats = 8, outroBeats = 8, totalBeats = 0;
  double musicSeconds = 0;  // length of the clip
  int keyRoot = 60;         // MIDI root of the key
  bool minor = true;
  std::vector<int> progression;  // scale degree of each bar's chord, cycled
  std::vector<ChartSection> sections;
  std::vector<ChartEvent> events;
  int beatsPerBar = 4;   // 3 for a waltz
  int stepsPerBeat = 4;  // the note grid: sixteenths, or triplets when the groove swings
  Band band;

  double SecondsPerBeat() const { return 60.0 / bpm; }
  double Seconds(double beat) const { return beat * SecondsPerBeat(); }
  /// MIDI notes of the chord of a bar: root, third, fifth (diatonic triad of the key).
  std::vector<int> Chord(int bar) const;
  /// End of the last note (with its hold) in seconds.
  double LastNoteEnd() const;
};

SongPlan PlanSong(const SongSpec& song, uint64_t seed);

/// The chart JSON text of one difficulty (0 easy, 1 normal, 2 hard).
std::string ChartJson(const SongSpec& song, const SongPlan& plan, int difficulty);

}  // namespace cg
