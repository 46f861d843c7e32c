/*
 * Gives each song of the catalogue its own band: a groove family, a drum kit, instruments and
 * small changes to the drum pattern, all derived from a seed. SongBand is the way in; on the first
 * request for a seed it has ChooseBands cast the whole catalogue at once, because each choice is
 * weighed against the songs already cast. Candidates come from DrawBand, SongDrums turns them into
 * step patterns, and DrumVector and Correlation measure how alike two songs' drums are. SongDrums
 * draws nothing at random, so the drums that were compared are the ones a caller later gets for
 * the same band.
 */
#include "band.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "rng.h"

namespace cg {

namespace {
// Leads with a clear attack for the player; the opponent's come from other families.
const std::vector<int> kPlayerLeads = {0, 1, 2, 3, 8, 11, 12, 13, 24, 25, 26, 46, 106, 107, 7};
// Shares no program with kPlayerLeads, which is why DrawBand checks each lead against the comping
// instrument but not against the other lead. A program added to both lists would break that.
const std::vector<int> kOpponentLeads = {56, 57, 59, 61, 62, 64, 65, 66,
                                         68, 71, 80, 81, 16, 21, 22, 17};

// Indexed by zero-based program number, so an entry's position is its meaning: 56 in the list
// above is the trumpet. Inserting or dropping a name would shift all those after it.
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

namespace {
// Three loudness levels for the letters of a step pattern. Any other character, the '.' of a rest
// included, gives 0, which DrumVector takes as no hit.
int LetterVelocity(char c) { return c == 'X' ? 112 : c == 'x' ? 88 : c == 'o' ? 52 : 0; }

// The keys that can carry the steady pulse: hats, ride and shaker. SongDrums rewrites such a line
// for the timekeeper style and trades 42 and 51 in the chorus.
bool Timekeeper(int key) { return key == 42 || key == 51 || key == 70; }

// The family a title asks for (a waltz, a polka...), or -1.
int HintedGroove(const SongSpec& song) {
  static const std::vector<std::pair<std::string, std::string>> kHints = {
      {"Waltz", "waltz"},   {"Polka", "polka"},   {"Shuffle", "shuffle"},
      {"Boogie", "swing"},  {"Funk", "funk"},     {"Ballad", "half-time"},
      {"Lullaby", "waltz"}, {"Gavotte", "march"}, {"Hustle", "four on the floor"}};
  // The search is case-sensitive, matches inside longer words, and the first hint in table order
  // wins: a title with both "Boogie" and "Waltz" gets the waltz. A hint whose groove name is not
  // among Grooves() is passed over and the later ones still get their turn.
  for (const auto& [word, groove] : kHints) {
    if (song.title.find(word) == std::string::npos) continue;
    for (size_t i = 0; i < Grooves().size(); ++i)
      if (Grooves()[i].name == groove) return static_cast<int>(i);
  }
  return -1;
}

// Every draw advances the same generator, so adding, removing or reordering draws changes the
// bands that existing seeds produce. The redraws of a lead stop after eight tries, so a lead equal
// to the comping instrument is unlikely but not ruled out.
Band DrawBand(Rng& rng, int groove) {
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
  const int steps = g.beatsPerBar * g.stepsPerBeat;
  b.drums.timekeeper = rng.Int(0, 3);
  // The range starts at 1 because step 0 is the downbeat; -1 means no extra hit. With four beats
  // of four steps the last step is 15.
  b.drums.extraKick = rng.Chance(0.6) ? rng.Int(1, steps - 1) : -1;
  b.drums.ghost = rng.Chance(0.5) ? rng.Int(1, steps - 1) : -1;
  b.drums.percussion = rng.Int(0, 5);
  return b;
}

// What the game hears of a song's drums over its body, for choosing: the verse and its
// variation take two thirds of the sections, the chorus the last third.
std::vector<double> SongVector(const Band& b) {
  const int spb = Grooves()[static_cast<size_t>(b.groove)].stepsPerBeat;
  std::vector<double> v = DrumVector(SongDrums(b, 0), spb);
  const std::vector<double> v1 = DrumVector(SongDrums(b, 1), spb);
  const std::vector<double> v2 = DrumVector(SongDrums(b, 2), spb);
  // Each of the three variants weighs one third, so a hit of velocity 88 that is present in the
  // chorus alone counts as about 29.
  for (size_t i = 0; i < v.size(); ++i) v[i] = (v[i] + v1[i]) / 3 + v2[i] / 3;
  return v;
}

// Casts the songs one after another in catalogue order, each against those already done, so a
// change to one song can alter the bands of later ones. Results are stored by ordinal, which
// therefore has to be unique and below the number of songs.
std::vector<Band> ChooseBands(uint64_t seed) {
  const Catalogue cat = BuildCatalogue();
  const std::vector<const SongSpec*> songs = cat.AllSongs();
  const size_t families = Grooves().size();
  // A seeded order of the families breaks ties between the least used ones.
  std::vector<int> order(families);
  for (size_t i = 0; i < families; ++i) order[i] = static_cast<int>(i);
  Rng shuffle(seed, "grooves");
  for (size_t i = families - 1; i > 0; --i)
    std::swap(order[i], order[static_cast<size_t>(shuffle.Int(0, static_cast<int>(i)))]);
  std::vector<int> uses(families, 0);
  // Hinted families are counted before any song is cast, so that songs with a free choice already
  // steer away from families that later titles will claim.
  for (const SongSpec* s : songs)
    if (const int h = HintedGroove(*s); h >= 0) ++uses[static_cast<size_t>(h)];

  std::vector<Band> bands(songs.size());
  std::vector<std::vector<double>> vectors(songs.size());
  std::vector<bool> done(songs.size(), false);
  int previous = -1;
  for (const SongSpec* s : songs) {
    const size_t at = static_cast<size_t>(s->ordinal);
    int groove = HintedGroove(*s);
    if (groove < 0) {
      // Takes the least used family other than the previous song's. The strict comparison lets the
      // earliest in the shuffled order win a tie. Hinted songs skip this, so two of them in a row
      // may share a family.
      for (int f : order) {
        if (f == previous) continue;
        if (groove < 0 || uses[static_cast<size_t>(f)] < uses[static_cast<size_t>(groove)])
          groove = f;
      }
      ++uses[static_cast<size_t>(groove)];
    }
    previous = groove;
    Band best;
    double bestScore = 1e9;
    // Stops at the first draw with no clash and acceptable likeness; after 200 draws the best one
    // seen is kept, even if imperfect. The first song has nothing to be compared with and so takes
    // its first draw.
    for (int attempt = 0; attempt < 200 && bestScore > 0; ++attempt) {
      // Each attempt has its own generator, keyed by song and attempt number, so a song's
      // candidates do not depend on how many draws other songs needed.
      Rng rng(seed, "band:" + s->nameJson + (attempt ? ":" + std::to_string(attempt) : ""));
      const Band b = DrawBand(rng, groove);
      const std::vector<double> v = SongVector(b);
      double likeness = 0;
      int clashes = 0;
      for (size_t j = 0; j < songs.size(); ++j) {
        if (!done[j]) continue;
        // Starting from 0 means that negative correlations count as no likeness, and the closest
        // earlier song alone decides.
        likeness = std::max(likeness, Correlation(v, vectors[j]));
        // Songs of one family are set apart by their instruments.
        const Band& o = bands[j];
        if (o.groove == b.groove) {
          clashes += o.playerLead == b.playerLead ? 1 : 0;
          clashes += o.opponentLead == b.opponentLead ? 1 : 0;
          clashes += o.kit == b.kit && o.comp == b.comp ? 1 : 0;
        }
      }
      // Likeness up to the limit costs nothing; beyond it, 0.1 too much weighs as much as one
      // shared instrument. Two clashes and an excess of 0.05 score 2.5.
      const double score = clashes + std::max(0.0, likeness - kMaxDrumLikeness) * 10;
      if (score < bestScore) {
        bestScore = score;
        best = b;
      }
    }
    bands[at] = best;
    vectors[at] = SongVector(best);
    done[at] = true;
  }
  return bands;
}
}  // namespace

// The lock is held while the bands are chosen, so concurrent first callers wait rather than repeat
// the work. The mutex is not recursive: nothing ChooseBands calls may come back here. An ordinal
// outside the catalogue makes at() throw.
Band SongBand(const SongSpec& song, uint64_t seed) {
  static std::mutex mu;
  static std::map<uint64_t, std::vector<Band>> cache;
  std::lock_guard<std::mutex> lock(mu);
  auto it = cache.find(seed);
  if (it == cache.end()) it = cache.emplace(seed, ChooseBands(seed)).first;
  return it->second.at(static_cast<size_t>(song.ordinal));
}

// Works on a copy of the groove's lines in a fixed order: timekeeper, extra kick and ghost,
// percussion, then the changes for the variant. Variant 0 is the plain pattern, 1 adds the open
// hat, 2 also changes the cymbal. The groove's patterns must be at least one bar of steps long,
// since steps are written by index.
std::vector<DrumLine> SongDrums(const Band& band, int variant) {
  const Groove& g = Grooves()[static_cast<size_t>(band.groove)];
  const int spb = g.stepsPerBeat, steps = g.beatsPerBar * spb;
  // With four steps to the beat this is step 2, with two it is step 1; with three it is the last
  // triplet, which gives the swung eighth.
  const int offbeat = spb == 3 ? 2 : spb / 2;  // the eighth between two beats
  std::vector<DrumLine> lines = g.drums;
  const DrumStyle& d = band.drums;
  // Lines are found by index: adding one moves the others.
  auto line = [&](int key) -> size_t {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].key == key) return i;
    lines.push_back({key, std::string(static_cast<size_t>(steps), '.')});
    return lines.size() - 1;
  };
  // The hats.
  int hats = -1;
  for (size_t i = 0; i < lines.size(); ++i)
    if (Timekeeper(lines[i].key)) hats = static_cast<int>(i);
  // Style 0 keeps whatever the groove has, so a groove without a timekeeper gets a line only for
  // the other styles. Otherwise hats stays -1 and the later steps check for that.
  if (hats < 0 && d.timekeeper != 0) hats = static_cast<int>(line(42));
  if (hats >= 0 && d.timekeeper != 0) {
    for (int i = 0; i < steps; ++i) {
      const bool beat = i % spb == 0, off = i % spb == offbeat;
      char c = '.';
      // Over a beat of four steps, style 1 gives "xooo", style 2 "x..." and style 3 "..x.".
      if (d.timekeeper == 1) c = beat ? 'x' : 'o';
      if (d.timekeeper == 2) c = beat ? 'x' : '.';
      if (d.timekeeper == 3) c = off ? 'x' : '.';
      lines[static_cast<size_t>(hats)].steps[static_cast<size_t>(i)] = c;
    }
  }
  for (auto& l : lines) {
    const size_t kick = static_cast<size_t>(d.extraKick), ghost = static_cast<size_t>(d.ghost);
    // The added hits fill rests only, so they cannot soften a hit the groove already has. The -1
    // for "none" turns into a huge index in the cast above, so the sign test has to come before
    // the lookup.
    if ((l.key == 35 || l.key == 36) && d.extraKick >= 0 && l.steps[kick] == '.')
      l.steps[kick] = 'x';
    if (l.key == 38 && d.ghost >= 0 && l.steps[ghost] == '.') l.steps[ghost] = 'o';
  }
  // A percussion layer of the song's own.
  if (d.percussion > 0) {
    static const int kKeys[6] = {0, 54, 70, 56, 75, 37};
    // The reference holds only while no line is added, since growing the vector may move its
    // elements; the loop below therefore must not call line().
    DrumLine& p = lines[line(kKeys[d.percussion])];
    for (int i = 0; i < steps; ++i) {
      const int beat = i / spb, in = i % spb;
      char c = '.';
      switch (d.percussion) {
        case 1:  // tambourine on the backbeat, soft on the offbeats
          c = in == 0 && beat % 2 == 1 ? 'x' : in == offbeat ? 'o' : '.';
          break;
        case 2:  // shaker eighths
          c = in == 0 ? 'o' : in == offbeat ? 'x' : '.';
          break;
        case 3:  // cowbell on the beats
          c = in == 0 ? (beat == 0 ? 'X' : 'x') : '.';
          break;
        case 4:  // claves: three against the beat
          // Hits fall every 3/8 of a bar, rounded up to a whole step. In 16 steps that is 0, 6 and
          // 12; in 12 steps the spacing is 4.5, giving 0, 5 and 9.
          c = (i * 8) % (3 * steps) < 8 ? 'x' : '.';
          break;
        default:  // side stick on the last offbeat
          c = beat == g.beatsPerBar - 1 && in == offbeat ? 'x' : '.';
          break;
      }
      // The key may already have a line in the groove, such as a shaker keeping time, so the layer
      // fills its rests and leaves its hits alone.
      if (p.steps[static_cast<size_t>(i)] == '.') p.steps[static_cast<size_t>(i)] = c;
    }
  }
  if (variant >= 1) {
    // Every other section and the chorus: an open hat on the bar's last offbeat.
    const size_t last = static_cast<size_t>(steps - spb + offbeat);
    // The closed hat or ride is silenced where the open hat sounds, so the two do not strike
    // together. In a bar of 16 steps, four to the beat, that is step 14.
    if (hats >= 0) lines[static_cast<size_t>(hats)].steps[last] = '.';
    lines[line(46)].steps[last] = 'x';
  }
  if (variant == 2) {
    // The chorus changes the cymbal that keeps time: the hats to the ride, the ride to hats.
    for (auto& l : lines)
      if (Timekeeper(l.key) && l.key != 70) l.key = l.key == 51 ? 42 : 51;
  }
  return lines;
}

// Adds one hit to a vector of four blocks of 48 places: kicks, then drums such as snare and toms,
// then hats and cymbals, then everything else. The caller must supply all 192 entries.
void AddToDrumVector(std::vector<double>& v, int key, double at, double velocity) {
  int kind = 3;
  if (key == 35 || key == 36)
    kind = 0;
  else if ((key >= 37 && key <= 41) || key == 43 || key == 45 || key == 47 || key == 48 ||
           key == 50)
    kind = 1;
  else if (key == 42 || key == 44 || key == 46 || key == 49 || key == 51 || key == 57 || key == 59)
    kind = 2;
  // Twelve places to the beat fit both straight and triplet steps, so grooves of different
  // resolution can be compared: beat 1.5 lands on place 18 from either a two-step or a four-step
  // grid. Anything from the fifth beat on is dropped.
  const int place = static_cast<int>(std::lround(at * 12));
  if (place < 0 || place >= 48) return;
  v[static_cast<size_t>(kind * 48 + place)] += velocity;
}

std::vector<double> DrumVector(const std::vector<DrumLine>& lines, int stepsPerBeat) {
  std::vector<double> v(4 * 48, 0.0);
  for (const auto& l : lines)
    for (size_t i = 0; i < l.steps.size(); ++i)
      if (const int vel = LetterVelocity(l.steps[i]))
        AddToDrumVector(v, l.key, static_cast<double>(i) / stepsPerBeat, vel);
  return v;
}

// Pearson correlation over the length both vectors share, from -1 to 1. Because the means are
// removed and the spread divided out, playing the same pattern louder does not make it look
// different.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const size_t n = std::min(a.size(), b.size());
  if (n == 0) return 0;
  double ma = 0, mb = 0;
  for (size_t i = 0; i < n; ++i) {
    ma += a[i];
    mb += b[i];
  }
  ma /= static_cast<double>(n);
  mb /= static_cast<double>(n);
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < n; ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  // A vector with no variation, such as one without hits, would divide by zero; it counts as
  // unlike everything.
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

// Numbers outside the table give "?" rather than reading past it.
std::string ProgramName(int program) {
  return program >= 0 && program < 128 ? kNames[program] : "?";
}

// A kit number without a name here still gets a readable label, for example "kit 9".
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
