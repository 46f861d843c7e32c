#include "band.h"

#include "rng.h"

namespace cg {

namespace {
// Leads with a clear attack for the player; the opponent's come from other families.
const std::vector<int> kPlayerLeads = {0, 1, 2, 3, 8, 11, 12, 13, 24, 25, 26, 46, 106, 107, 7};
const std::vector<int> kOpponentLeads = {56, 57, 59, 61, 62, 64, 65, 66,
                                         68, 71, 80, 81, 16, 21, 22, 17};

const char* kNames[128] = {"acoustic grand piano",
                           "bright piano",
                           "electric grand",
                           "honky-tonk piano",
                           "electric piano",
                           "electric piano 2",
                           "harpsichord",
                           "clavinet",
                           "celesta",
                           "glockenspiel",
                           "music box",
                           "vibraphone",
                           "marimba",
                           "xylophone",
                           "tubular bells",
                           "dulcimer",
                           "drawbar organ",
                           "percussive organ",
                           "rock organ",
                           "church organ",
                           "reed organ",
                           "accordion",
                           "harmonica",
                           "bandoneon",
                           "nylon guitar",
                           "steel guitar",
                           "jazz guitar",
                           "clean guitar",
                           "muted guitar",
                           "overdriven guitar",
                           "distortion guitar",
                           "guitar harmonics",
                           "acoustic bass",
                           "finger bass",
                           "picked bass",
                           "fretless bass",
                           "slap bass",
                           "slap bass 2",
                           "synth bass",
                           "synth bass 2",
                           "violin",
                           "viola",
                           "cello",
                           "contrabass",
                           "tremolo strings",
                           "pizzicato strings",
                           "harp",
                           "timpani",
                           "strings",
                           "slow strings",
                           "synth strings",
                           "synth strings 2",
                           "choir aahs",
                           "voice oohs",
                           "synth voice",
                           "orchestra hit",
                           "trumpet",
                           "trombone",
                           "tuba",
                           "muted trumpet",
                           "french horn",
                           "brass section",
                           "synth brass",
                           "synth brass 2",
                           "soprano sax",
                           "alto sax",
                           "tenor sax",
                           "baritone sax",
                           "oboe",
                           "english horn",
                           "bassoon",
                           "clarinet",
                           "piccolo",
                           "flute",
                           "recorder",
                           "pan flute",
                           "blown bottle",
                           "shakuhachi",
                           "whistle",
                           "ocarina",
                           "square lead",
                           "saw lead",
                           "calliope lead",
                           "chiff lead",
                           "charang",
                           "voice lead",
                           "fifths lead",
                           "bass and lead",
                           "new age pad",
                           "warm pad",
                           "polysynth pad",
                           "choir pad",
                           "bowed pad",
                           "metal pad",
                           "halo pad",
                           "sweep pad",
                           "rain",
                           "soundtrack",
                           "crystal",
                           "atmosphere",
                           "brightness",
                           "goblins",
                           "echoes",
                           "sci-fi",
                           "sitar",
                           "banjo",
                           "shamisen",
                           "koto",
                           "kalimba",
                           "bagpipe",
                           "fiddle",
                           "shanai",
                           "tinkle bell",
                           "agogo",
                           "steel drums",
                           "woodblock",
                           "taiko drum",
                           "melodic tom",
                           "synth drum",
                           "reverse cymbal",
                           "fret noise",
                           "breath noise",
                           "seashore",
                           "bird tweet",
                           "telephone",
                           "helicopter",
                           "applause",
                           "gunshot"};
}  // namespace

Band PickBand(const SongSpec& song, int groove, uint64_t seed) {
  Rng rng(seed, "band:" + song.nameJson);
  const Groove& g = Grooves()[static_cast<size_t>(groove)];
  Band b;
  b.groove = groove;
  b.kit = rng.Pick(g.kits);
  b.bass = rng.Pick(g.bassPrograms);
  b.comp = rng.Pick(g.compPrograms);
  b.playerLead = rng.Pick(kPlayerLeads);
  // The lead must stand apart from the comping instrument too.
  for (int tries = 0; b.playerLead == b.comp && tries < 8; ++tries)
    b.playerLead = rng.Pick(kPlayerLeads);
  b.opponentLead = rng.Pick(kOpponentLeads);
  for (int tries = 0; b.opponentLead == b.comp && tries < 8; ++tries)
    b.opponentLead = rng.Pick(kOpponentLeads);
  return b;
}

std::string ProgramName(int program) {
  return program >= 0 && program < 128 ? kNames[program] : "?";
}

std::string KitName(int kit) {
  switch (kit) {
    case 0:
      return "standard kit";
    case 8:
      return "room kit";
    case 16:
      return "power kit";
    case 24:
      return "electronic kit";
    case 25:
      return "808 kit";
    case 32:
      return "jazz kit";
    case 40:
      return "brush kit";
    case 48:
      return "orchestra kit";
    default:
      return "kit " + std::to_string(kit);
  }
}

}  // namespace cg
