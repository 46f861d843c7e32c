/*
 * Chooses lanes for chart notes and brings finished phrases to the wanted note counts, density and
 * lane spread. The PhraseBuilder queries scan its note list, which need not be sorted, and
 * FreeLane combines them to find a lane that breaks no hold or repeat rule. BalanceLadder adds
 * notes through FreeLane and changes levels at random, CapDensity removes hard notes from crowded
 * seconds, and BalanceLanes renames lanes across all phrases together.
 */
#include "phrase_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cg {

namespace {
// Shortest gap after a hold ends before its lane is used again, in beats.
constexpr double kHoldClear = 0.5;
// Beats are sums of steps such as 1/3 that floating point cannot hold exactly, so they are
// compared with a tolerance.
constexpr double kEps = 1e-6;

bool Near(double a, double b) { return std::abs(a - b) < kEps; }
// The tolerance keeps a beat just under a whole number near 0 instead of near 1: 2.9999999 gives
// about -0.0000001.
double Frac(double b) { return b - std::floor(b + kEps); }
}  // namespace

bool PhraseBuilder::LaneBusy(int lane, double b) const {
  for (const auto& n : notes) {
    if (n.lane != lane) continue;
    if (Near(n.beat, b)) return true;
    // A hold at beat 2 lasting 1 beat blocks its lane up to and including 3.5. Just notes that
    // start earlier block this way; a later note in the lane does not.
    if (n.holdBeats > 0 && b > n.beat && b <= n.beat + n.holdBeats + kHoldClear) return true;
  }
  return false;
}

bool PhraseBuilder::AnyHoldOver(double b) const {
  for (const auto& n : notes) {
    // Unlike LaneBusy this looks at every lane, and it includes the beat on which the hold starts.
    if (n.holdBeats > 0 && b > n.beat - kEps && b <= n.beat + n.holdBeats + kHoldClear) return true;
  }
  return false;
}

int PhraseBuilder::CountAt(double b) const {
  int c = 0;
  for (const auto& n : notes) c += Near(n.beat, b) ? 1 : 0;
  return c;
}

// The pointer goes into notes, so it must not be used after Add, which may move the list. Null
// when nothing comes earlier.
const ChartNote* PhraseBuilder::LastBefore(double b) const {
  const ChartNote* best = nullptr;
  for (const auto& n : notes) {
    if (n.beat < b - kEps && (!best || n.beat > best->beat)) best = &n;
  }
  return best;
}

int PhraseBuilder::JackRun(int lane, double b) const {
  int run = 0;
  // Walks back a step at a time and stops at the first gap. With a step of 0.25, notes at 0.75 and
  // 0.5 but none at 0.25 give a run of 2 for beat 1. Beat 0 is still looked at.
  for (double at = b - step; at > -kEps; at -= step) {
    bool found = false;
    for (const auto& n : notes) found = found || (n.lane == lane && Near(n.beat, at));
    if (!found) break;
    ++run;
  }
  return run;
}

int PhraseBuilder::JackRunAfter(int lane, double b) const {
  int run = 0;
  for (double at = b + step; at < beats + kEps; at += step) {
    bool found = false;
    for (const auto& n : notes) found = found || (n.lane == lane && Near(n.beat, at));
    if (!found) break;
    ++run;
  }
  return run;
}

int PhraseBuilder::NextLane(int prev) {
  const double r = rng.Uniform();
  // Three in ten draws take any lane, and so does a negative prev. Of the rest, 15 % repeat the
  // lane and 55 % move to a neighbour, turning back at the edges: from lane 0 a step down becomes
  // lane 1.
  if (prev < 0 || r < 0.3) return rng.Int(0, 3);
  if (r < 0.45) return prev;
  int stepTo = rng.Chance(0.5) ? 1 : -1;
  int l = prev + stepTo;
  if (l < 0 || l > 3) l = prev - stepTo;
  return l;
}

int PhraseBuilder::FreeLane(double b, int prefer) {
  const int lane = NextLane(prefer);
  // Drawn once for all four lanes, so either each of them may extend a run or none may.
  const bool burst = rng.Chance(0.3);
  for (int k = 0; k < 4; ++k) {
    const int l = (lane + k) % 4;
    if (LaneBusy(l, b)) continue;
    // A note between two same-lane runs joins them into one.
    const int run = JackRun(l, b), after = JackRunAfter(l, b);
    // Two notes before and two after would make a run of 5, over kMaxJack, and are refused even in
    // a burst.
    if (run + after + 1 > kMaxJack || ((run > 0 || after > 0) && !burst)) continue;
    return l;
  }
  return -1;
}

// Checks nothing; the caller must have made sure that the lane and beat are free.
void PhraseBuilder::Add(double b, int lane, double hold, int level) {
  ChartNote n;
  n.beat = b;
  n.lane = lane;
  n.chartLane = lane;
  n.holdBeats = hold;
  n.level = level;
  notes.push_back(n);
}

int PhraseBuilder::Count(int maxLevel) const {
  int c = 0;
  for (const auto& n : notes) c += n.level <= maxLevel ? 1 : 0;
  return c;
}

void BalanceLadder(PhraseBuilder& p, double offbeat, bool sixteenths, double normalPerEasy,
                   double hardPerNormal) {
  auto pick = [&](auto&& fits) -> ChartNote* {
    std::vector<ChartNote*> c;
    for (auto& n : p.notes)
      if (fits(n)) c.push_back(&n);
    return c.empty() ? nullptr
                     : c[static_cast<size_t>(p.rng.Int(0, static_cast<int>(c.size()) - 1))];
  };
  auto onGrid8 = [&](const ChartNote& n) {
    const double f = Frac(n.beat);
    return Near(f, 0) || Near(f, offbeat);
  };
  const int easy = p.Count(0);
  // Easy notes are never changed and set the scale: 20 of them at 1.5 ask for 30 in normal, and a
  // ratio of 2 then asks for 60 in hard.
  const int normal = static_cast<int>(std::lround(normalPerEasy * easy));
  // Normal: promote hard notes on beats and eighths, or hand some back.
  while (p.Count(1) < normal) {
    ChartNote* n = pick([&](const ChartNote& x) { return x.level == 2 && onGrid8(x); });
    if (!n) break;
    n->level = 1;
  }
  while (p.Count(1) > normal) {
    ChartNote* n = pick([&](const ChartNote& x) { return x.level == 1; });
    if (!n) break;
    // Hard counts all levels, so this leaves its total as it was.
    n->level = 2;
  }
  // Uses the count normal really reached, so hard keeps its ratio even when the loops above ran
  // out of candidates.
  const int hard = static_cast<int>(std::lround(hardPerNormal * p.Count(1)));
  // Hard: fill free grid places, or drop the off-grid notes first.
  for (int tries = 0; p.Count(2) < hard && tries < 400; ++tries) {
    const int slots = static_cast<int>(std::lround(p.beats / p.step));
    const double t = p.rng.Int(0, slots - 1) * p.step;
    const bool sixteenth = !Near(Frac(t), 0) && !Near(Frac(t), offbeat);
    // The end of the phrase stays free: with 8 beats, nothing is added after 7.25.
    if (t > p.beats - 0.75 || (sixteenth && !sixteenths) || p.CountAt(t) > 0 || p.AnyHoldOver(t))
      continue;
    const ChartNote* prev = p.LastBefore(t);
    const int l = p.FreeLane(t, prev ? prev->lane : -1);
    if (l >= 0) p.Add(t, l, 0, 2);
  }
  while (p.Count(2) > hard) {
    ChartNote* n = pick([&](const ChartNote& x) { return x.level == 2 && !onGrid8(x); });
    if (!n) n = pick([&](const ChartNote& x) { return x.level == 2; });
    if (!n) break;
    *n = p.notes.back();
    // The last note has been copied over the dropped one, so the list is no longer in beat order.
    p.notes.pop_back();
  }
}

void CapDensity(PhraseBuilder& p, double secondsPerBeat) {
  const double window = 1.0 / secondsPerBeat;  // one second, in beats
  for (int guard = 0; guard < 1000; ++guard) {
    std::sort(p.notes.begin(), p.notes.end(),
              [](const ChartNote& a, const ChartNote& b) { return a.beat < b.beat; });
    size_t worstFrom = 0, worstCount = 0;
    // Needs the sort above. For each note i, j moves up to the first note less than one second
    // before it, so notes exactly a second apart do not share a window.
    for (size_t i = 0, j = 0; i < p.notes.size(); ++i) {
      while (p.notes[i].beat - p.notes[j].beat >= window - kEps) ++j;
      if (i - j + 1 > worstCount) {
        worstCount = i - j + 1;
        worstFrom = j;
      }
    }
    if (worstCount <= static_cast<size_t>(kMaxNotesPerSecond)) return;
    // Drop the last hard-only note of the busiest second.
    size_t drop = p.notes.size();
    for (size_t k = worstFrom; k < worstFrom + worstCount; ++k)
      if (p.notes[k].level == 2) drop = k;
    // Just easy and normal notes are left in that second; they are never dropped, so the work ends
    // here.
    if (drop == p.notes.size()) return;
    p.notes.erase(p.notes.begin() + static_cast<long>(drop));
  }
}

void BalanceLanes(std::vector<std::vector<ChartNote>>& phrases) {
  std::array<int, 4> perm = {0, 1, 2, 3};
  std::vector<std::array<int, 4>> perms;
  do perms.push_back(perm);
  while (std::next_permutation(perm.begin(), perm.end()));
  using Counts = std::array<std::array<double, 4>, 3>;  // per difficulty, per lane
  std::vector<Counts> own(phrases.size(), Counts{});
  for (size_t i = 0; i < phrases.size(); ++i)
    for (const auto& n : phrases[i])
      for (int d = n.level; d < 3; ++d)
        own[i][static_cast<size_t>(d)][static_cast<size_t>(n.lane)] += 1;
  // Lane l of phrase i becomes chosen[i][l]. One mapping serves the whole phrase, so chords and
  // same-lane runs survive.
  std::vector<std::array<int, 4>> chosen(phrases.size(), perms.front());
  auto add = [&](Counts& total, size_t i, double sign) {
    for (size_t d = 0; d < 3; ++d)
      for (size_t l = 0; l < 4; ++l)
        total[d][static_cast<size_t>(chosen[i][l])] += sign * own[i][d][l];
  };
  // Shares near a quarter, and a steep price for leaving 20-30 %.
  auto cost = [](const Counts& total) {
    double c = 0;
    for (const auto& lanes : total) {
      const double sum = lanes[0] + lanes[1] + lanes[2] + lanes[3];
      if (sum <= 0) continue;
      for (double v : lanes) {
        const double off = std::abs(v / sum - 0.25);
        // The steep part starts at 4 points off. A 30 % share costs 0.0025 + 0.002 = 0.0045, a 35
        // % share 0.01 + 0.072 = 0.082.
        c += off * off + 20 * std::pow(std::max(0.0, off - 0.04), 2);
      }
    }
    return c;
  };
  Counts total{};
  // Greedy in order, then a few rounds that revisit each phrase with all others placed.
  for (int round = 0; round < 4; ++round) {
    for (size_t i = 0; i < phrases.size(); ++i) {
      // Must come before chosen[i] changes, because add reads it to know which lanes to take the
      // counts from. In round 0 the phrase is not in the total yet.
      if (round > 0) add(total, i, -1);
      double best = 1e18;
      std::array<int, 4> keep = chosen[i];
      for (const auto& pm : perms) {
        chosen[i] = pm;
        add(total, i, +1);
        const double c = cost(total);
        add(total, i, -1);
        // The small margin keeps rounding noise from replacing an equally good earlier choice.
        if (c < best - 1e-12) {
          best = c;
          keep = pm;
        }
      }
      chosen[i] = keep;
      add(total, i, +1);
    }
  }
  for (size_t i = 0; i < phrases.size(); ++i) {
    for (auto& n : phrases[i]) {
      n.lane = chosen[i][static_cast<size_t>(n.lane)];
      n.chartLane = n.lane;
    }
  }
}

}  // namespace cg
