#pragma once
// Seconds from beats for step files: tempo changes, stops, delays and warps, with the
// legacy warps (a negative tempo or stop) read the way the older files mean them.
#include <optional>
#include <string>
#include <vector>

namespace Core::Import {

/// (beat, value) pairs as the file lists them.
using BeatValues = std::vector<std::pair<double, double>>;

struct StepTiming {
  double offset = 0;  // beat 0 sits at -offset seconds
  BeatValues bpms;    // beats a minute from each beat on
  BeatValues stops;   // seconds frozen after the row's notes
  BeatValues delays;  // seconds frozen before the row's notes
  BeatValues warps;   // beats skipped from each beat (a length, never an end beat)
};

struct RowTime {
  double seconds = 0;
  bool inWarp = false;  // the row is skipped: its notes never play
};

/// The time of each beat of `beats` (ascending). Nothing, with `error` set, when the tempo is
/// missing, zero or not a number.
std::optional<std::vector<RowTime>> TimeBeats(const StepTiming& timing,
                                              const std::vector<double>& beats, std::string& error);

/// "0.000=120.000,4.5=60" into pairs; entries that are not two numbers are skipped and
/// counted in `bad`.
BeatValues ParseBeatValues(const std::string& text, int& bad);

}  // namespace Core::Import
