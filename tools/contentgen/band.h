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

/// The family of a song: some titles ask for one (a waltz, a polka, a shuffle), the others
/// take the families in a seeded order along the catalogue, so every family is heard.
int PickGroove(const SongSpec& song, uint64_t seed);

struct Band {
  int groove = 0;
  int kit = 0;  // drum kit program (bank 128)
  int bass = 33, comp = 89, playerLead = 0, opponentLead = 56;
};

Band PickBand(const SongSpec& song, int groove, uint64_t seed);

/// General MIDI names for the docs and the generator's report.
std::string ProgramName(int program);
std::string KitName(int kit);

}  // namespace cg
