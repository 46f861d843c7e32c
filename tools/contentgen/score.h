#pragma once
// A song's arrangement as note events, and its rendering through FluidSynth with a General
// MIDI soundfont. Rendering uses no audio driver and no randomised effects, so the same
// score gives the same samples on every run.
#include <array>
#include <vector>

#include "band.h"
#include "charts.h"

namespace cg {

struct ScoreNote {
  double start = 0, length = 0;  // seconds
  int channel = 0, key = 60, velocity = 100;
};

/// Channels: lead of the player, lead of the opponent, bass, comping, and drums on 9.
enum ScoreChannel { kChPlayer = 0, kChOpponent = 1, kChBass = 2, kChComp = 3, kChDrums = 9 };

struct Score {
  double seconds = 0;
  int kit = 0;
  std::array<int, 16> programs{};
  std::array<int, 16> volumes{};  // controller 7, 0..127
  std::vector<ScoreNote> notes;
};

/// The whole song: a count-in on sticks over a quiet chord, the band under every section,
/// the lead playing every note of the hard chart at its time, and a final held chord.
Score Arrange(const SongPlan& plan, const Band& band);

/// A loop for the menu: the groove under every bar (no count-in, no final chord) and the
/// notes of the plan's sections on the opponent's lead.
Score ArrangeLoop(const SongPlan& plan, const Band& band);

/// The drums of a song's body bars (after the intro, before the last bar) as one averaged
/// bar in the shape of DrumVector, for comparing songs.
std::vector<double> BodyDrumVector(const Score& score, const SongPlan& plan);

/// Mono samples at kSampleRate, not yet mastered.
std::vector<float> RenderScore(const Score& score);

/// The soundfont file used; rendering fails with a clear message when it is missing.
const char* SoundFontPath();

}  // namespace cg
