// The groove families. Patterns are one bar each; see DrumLine for the step letters.
#include <algorithm>

#include "band.h"
#include "rng.h"

namespace cg {

namespace {
// General MIDI percussion keys.
constexpr int kKick = 36, kKick2 = 35, kStick = 37, kSnare = 38, kClap = 39, kHat = 42, kPedal = 44,
              kOpenHat = 46, kRide = 51, kTamb = 54, kShaker = 70, kCowbell = 56;
// Kits (bank 128).
constexpr int kStandard = 0, kRoom = 8, kPower = 16, kElectronic = 24, kTr808 = 25, kJazz = 32,
              kBrush = 40, kOrchestra = 48;
}  // namespace

// The list is built on the first call and then shared by reference; C++ guards the setup of a
// function-local static, so callers on several threads get the same finished list. Callers keep
// positions in it rather than names, so inserting, removing or reordering an entry changes which
// groove a given seed and song end up with.
const std::vector<Groove>& Grooves() {
  // In each entry the two numbers after the name multiply to the length of every non-empty pattern
  // string below them: 4 and 4 give 16 steps, swing's 4 and 3 give 12, and waltz's 3 and 4 also
  // give 12. A new entry has to keep that match in its drum lines and in both strings that follow
  // them.
  static const std::vector<Groove> k = {
      {"straight rock",
       4,
       4,
       {{kKick, "X.......X.x....."}, {kSnare, "....X.......X..."}, {kHat, "x.x.x.x.x.x.x.x."}},
       "R.R.R.R.R.R.5.R.",
       "",
       {kStandard, kRoom, kPower},
       {33, 34, 32},
       {89, 48, 50, 90}},
      {"four on the floor",
       4,
       4,
       {{kKick, "X...X...X...X..."},
        {kClap, "....X.......X..."},
        {kHat, "x...x...x...x..."},
        {kOpenHat, "..x...x...x...x."}},
       "R.O.R.O.R.O.R.O.",
       "",
       {kElectronic, kStandard, kTr808},
       {38, 39, 33},
       {50, 90, 48}},
      {"funk",
       4,
       4,
       {{kKick, "X..x..x...X..x.."}, {kSnare, "....X..o.o..X..o"}, {kHat, "xoxoxoxoxoxoxoxo"}},
       "R..r..R.O..5.R..",
       "..C...C...C.C...",
       {kStandard, kRoom},
       {36, 37, 33},
       {7, 27, 4}},
      {"half-time",
       4,
       4,
       {{kKick, "X.........x....."}, {kSnare, "........X......."}, {kHat, "x.x.x.x.x.x.x.x."}},
       "R-------5---R---",
       "",
       {kPower, kRoom, kStandard},
       {35, 33, 38},
       {89, 88, 52, 49}},
      {"swing",
       4,
       3,
       {{kRide, "x..x.xx..x.x"},
        {kPedal, "...x.....x.."},
        {kKick, "o.....o....."},
        {kSnare, ".....o.....o"}},
       "R..3..5..O..",
       "...C.....C..",
       {kJazz, kBrush},
       {32, 35},
       {0, 26, 4}},
      {"shuffle",
       4,
       3,
       {{kKick, "x.....x....."}, {kSnare, "...X.....X.."}, {kHat, "x.xx.xx.xx.x"}},
       "R.R3.35.56.5",
       "",
       {kStandard, kRoom},
       {33, 34, 32},
       {16, 17, 89}},
      {"breakbeat",
       4,
       4,
       {{kKick, "X.x.......X....."}, {kSnare, "....X..o.o..X..o"}, {kHat, "x.x.x.x.x.x.x.xx"}},
       "R.....R...5.R...",
       "",
       {kRoom, kStandard, kElectronic},
       {38, 33, 39},
       {90, 50, 88}},
      {"waltz",
       3,
       4,
       {{kKick, "X..........."}, {kSnare, "....o...o..."}, {kPedal, "....x...x..."}},
       "R-------5---",
       "....C...C...",
       {kBrush, kJazz, kOrchestra},
       {32, 43, 33},
       {0, 21, 24}},
      {"polka",
       4,
       4,
       {{kKick, "X.......X......."}, {kSnare, "..x...x...x...x."}, {kTamb, "..x...x...x...x."}},
       "R...5...R...5...",
       "..C...C...C...C.",
       {kStandard, kOrchestra},
       {58, 32},
       {21, 61, 16}},
      {"one drop",
       4,
       4,
       {{kKick, "........X......."}, {kStick, "........X......."}, {kHat, "x.x.x.x.x.x.x.xo"}},
       "R.....R.5...3...",
       "..C...C...C...C.",
       {kStandard, kRoom},
       {33, 32, 38},
       {16, 27, 4}},
      {"bossa",
       4,
       4,
       {{kKick, "x..xx..xx..xx..x"}, {kStick, "x..x..x...x..x.."}, {kShaker, "xoxoxoxoxoxoxoxo"}},
       "R..5R..5R..5R..5",
       "C..C..C...C..C..",
       {kJazz, kBrush, kStandard},
       {32, 35},
       {24, 4, 0}},
      {"march",
       4,
       4,
       {{kKick2, "X...X...X...X..."}, {kSnare, "o.o.X.oo..o.X.oo"}},
       "R...5...R...5...",
       "",
       {kOrchestra, kStandard},
       {58, 57, 32},
       {61, 48, 60}},
      {"motorik",
       4,
       4,
       {{kKick, "X...X.x.X...X.x."}, {kSnare, "....X.......X..."}, {kHat, "xoxoxoxoxoxoxoxo"}},
       "R.R.R.R.R.R.R.R.",
       "",
       {kElectronic, kStandard, kTr808},
       {38, 39, 34},
       {90, 50, 81}},
      {"boom bap",
       4,
       4,
       {{kKick, "X......x..X....."},
        {kSnare, "....X.......X..."},
        {kHat, "x.x.x.x.x.x.x.xo"},
        {kCowbell, "..............o."}},
       "R.....r...R.....",
       "C-------....C---",
       {kTr808, kRoom, kStandard},
       {38, 33, 35},
       {4, 5, 89}},
  };
  return k;
}

// Returns a position in Grooves(). A telling word in the title decides first and ignores the seed;
// otherwise the seed fixes one shuffled order for the whole run and the song's ordinal picks a
// place in it.
int PickGroove(const SongSpec& song, uint64_t seed) {
  const std::vector<Groove>& all = Grooves();
  auto named = [&](const std::string& name) {
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].name == name) return static_cast<int>(i);
    // A name that matches no entry falls back to position 0, straight rock, without any message,
    // so renaming a groove means updating the hint table below as well.
    return 0;
  };
  // The left side is searched for in titles and the right side has to equal a groove name exactly.
  // Several words may lead to the same groove, as Waltz and Lullaby do.
  static const std::vector<std::pair<std::string, std::string>> kHints = {
      {"Waltz", "waltz"},   {"Polka", "polka"},   {"Shuffle", "shuffle"},
      {"Boogie", "swing"},  {"Funk", "funk"},     {"Ballad", "half-time"},
      {"Lullaby", "waltz"}, {"Gavotte", "march"}, {"Hustle", "four on the floor"}};
  // Table order settles titles with two hints: one holding both Funk and Waltz becomes a waltz,
  // since that row comes first. The search is case-sensitive and matches inside longer words, so
  // Funky counts as Funk.
  for (const auto& [word, groove] : kHints) {
    if (song.title.find(word) != std::string::npos) return named(groove);
  }
  // A seeded order of the families, walked along the catalogue.
  std::vector<int> order(all.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // The generator depends on the run seed and a fixed tag, not on the song, so each call in a run
  // rebuilds the same order. Mixing the song in here would lose the even spread that the ordinal
  // gives.
  Rng rng(seed, "grooves");
  // A Fisher-Yates shuffle from the back: each place swaps with one drawn from the range up to
  // itself, so the result stays a permutation. The start value needs a non-empty list, because
  // size() - 1 would wrap round on zero.
  for (size_t i = order.size() - 1; i > 0; --i) {
    std::swap(order[i], order[static_cast<size_t>(rng.Int(0, static_cast<int>(i)))]);
  }
  // With 14 families, ordinals 0 to 13 get 14 different grooves and ordinal 14 gets the same one
  // as ordinal 0. A song settled by its title still uses up its ordinal, so its neighbours' picks
  // do not shift.
  return order[static_cast<size_t>(song.ordinal) % order.size()];
}

}  // namespace cg
