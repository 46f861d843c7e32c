#pragma once
// Who plays a song: its groove family (drum, bass and comping patterns) and the General
// MIDI instruments of its band, all drawn from the seed. The player's lead always has a
// clear attack (keys, mallets, plucked strings) so what must be pressed is heard; the
// opponent sings on a different family of instruments (brass, reeds, organs, leads).
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue.h"

namespace cg {

/// One bar of a groove, written one character per step: drums 'X' accent, 'x' hit, 'o'
/// ghost; bass 'R' root, '3' third, '5' fifth, '6' sixth, 'O' octave, 'r' soft root, '-'
/// held; comping 'C' chord, '-' held; '.' silence everywhere.
struct DrumLine {
  int key;  // General MIDI percussion key
  std::string steps;
};

struct Groove {
  std::string name;
  int beatsPerBar = 4;
  int stepsPerBeat = 4;  // 4: sixteenths; 3: triplets (swung grooves)
  std::vector<DrumLine> drums;
  std::string bass;
  std::string comp;                                   // empty: a held pad under each bar
  std::vector<int> kits, bassPrograms, compPrograms;  // candidates, drawn by the seed
  bool Swung() const { return stepsPerBeat == 3; }
};

/// Every groove family; a song names one by its index.
const std::vector<Groove>& Grooves();

/// How a song plays its family's drum pattern, so no two songs of a family sound alike.
struct DrumStyle {
  int timekeeper = 0;  // the hats: 0 as written, 1 every step, 2 on the beats, 3 off the beats
  int extraKick = -1;  // a step of the bar that gains a kick, or -1
  int ghost = -1;      // a step that gains a ghost snare, or -1
  int percussion = 0;  // 0 none, 1 tambourine, 2 shaker, 3 cowbell, 4 claves, 5 side stick
};

struct Band {
  int groove = 0;
  int kit = 0;  // drum kit program (bank 128)
  int bass = 33, comp = 89, playerLead = 0, opponentLead = 56;
  DrumStyle drums;
};

/// The band of a song, chosen for the whole catalogue at once: a family for every song (a
/// title's dance first, then the least used families), instruments that set songs of one
/// family apart, and a drum style whose body-bar pattern correlates at most kMaxDrumLikeness
/// with every other song's.
Band SongBand(const SongSpec& song, uint64_t seed);

/// Highest correlation allowed between two songs' drum patterns when the bands are chosen
/// (what the game plays stays under 0.9 after the arrangement's own changes).
constexpr double kMaxDrumLikeness = 0.8;

/// One bar of a song's drums in a section variant: 0 the verse, 1 its variation (every other
/// section), 2 the chorus (the last third: the hats change to the ride, with an open hat).
std::vector<DrumLine> SongDrums(const Band& band, int variant);

/// A bar's drums as a vector for comparing songs: the velocity at each of 48 places a bar
/// (twelve a beat, so sixteenths and triplets both fall on it) for four kinds of drum (kick,
/// snare and toms, cymbals, other percussion).
std::vector<double> DrumVector(const std::vector<DrumLine>& lines, int stepsPerBeat);
/// Adds one hit to such a vector; `at` is in beats from the bar's start.
void AddToDrumVector(std::vector<double>& v, int key, double at, double velocity);
/// Pearson correlation of two vectors; 0 when either is flat.
double Correlation(const std::vector<double>& a, const std::vector<double>& b);

/// General MIDI names for the docs and the generator's report.
std::string ProgramName(int program);
std::string KitName(int kit);

}  // namespace cg
