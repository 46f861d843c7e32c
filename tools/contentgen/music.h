#pragma once
// A song's finished music: arranged, rendered, mastered, encoded, and checked on its own
// decoded output for loudness, true peak and sync.
#include <array>
#include <string>
#include <vector>

#include "charts.h"
#include "output.h"

namespace cg {

constexpr double kSongLufs = -14.0;
constexpr double kTruePeakLimitDb = -1.0;
constexpr double kSyncToleranceSeconds = 0.020;

struct SongFigures {
  std::string name, groove, instruments;
  int ordinal = 0;  // catalogue order
  double bpm = 0;
  double lufs = 0, truePeakDb = 0, dc = 0;
  int clipped = 0;                   // decoded samples at or past full scale
  std::array<double, 3> sync{};      // share of player notes on an onset, per difficulty
  std::array<int, 3> playerNotes{};  // per difficulty
  std::array<double, 3> density{};   // player notes a second, over the player's sections
  std::vector<double> drums;         // the body bars' drums (BodyDrumVector)
  // Measured by the outside detector (aubio), when the run asked for it: the share of player
  // notes with an onset within kSyncToleranceSeconds, per difficulty (-1: not measured), and
  // hard's notes off the eighths (sixteenths, triplets) heard and counted.
  std::array<double, 3> heard{-1, -1, -1};
  int betweenHeard = 0, betweenNotes = 0;
};

struct SongMusic {
  Bytes ogg;
  SongFigures figures;
};

/// A clip mastered to `lufs` and encoded at `quality`, with its decoded figures. The ceiling
/// comes down until the decoded true peak is under kTruePeakLimitDb. A `loop` is mastered as
/// a loop (its end runs into its start).
struct Encoded {
  Bytes ogg;
  double lufs = 0, truePeakDb = 0, dc = 0;
  int clipped = 0;
  std::vector<float> heard;
};
Encoded EncodeMastered(const std::vector<float>& s, double lufs, float quality, uint32_t serial,
                       bool loop = false);

SongMusic MakeSongMusic(const SongSpec& song, const SongPlan& plan, uint32_t serial);

/// Player-note times in seconds at a difficulty (0 easy, 1 normal, 2 hard).
std::vector<double> PlayerNoteTimes(const SongPlan& plan, int difficulty);

/// Figures of every song made in this run, for the closing report (thread-safe).
void RecordFigures(const SongFigures& f);
std::vector<SongFigures> RecordedFigures();
/// The catalogue-wide summary lines: sync per difficulty and the worst song, the loudness
/// and peak range, densities per difficulty.
std::string FiguresSummary(const std::vector<SongFigures>& all);
/// One Markdown table row a song, under a header: the table of docs/CONTENT.md.
std::string FiguresTable(const std::vector<SongFigures>& all);

}  // namespace cg
