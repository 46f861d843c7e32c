#pragma once
// Building one call-and-response phrase of a chart on its beat grid, and the rules that
// keep the difficulties a fair ladder: each step about 1.5 (normal) and 2 (hard) times the
// notes of the one below, short same-lane bursts only, no 11-note seconds before the last
// third, and the outer lanes neither starved nor crowded.
#include <vector>

#include "charts.h"
#include "rng.h"

namespace cg {

/// Longest run of same-lane notes a grid step apart that a chart may hold.
constexpr int kMaxJack = 4;
/// Notes a player may meet in one second before the last third of a song.
constexpr int kMaxNotesPerSecond = 10;

struct PhraseBuilder {
  Rng& rng;
  int beats;
  double step;  // one grid step in beats: a sixteenth, or a triplet eighth in swung grooves
  std::vector<ChartNote> notes;  // beats relative to the section start

  bool LaneBusy(int lane, double b) const;
  bool AnyHoldOver(double b) const;
  int CountAt(double b) const;
  const ChartNote* LastBefore(double b) const;
  /// Same-lane notes a grid step apart that end just before `b`.
  int JackRun(int lane, double b) const;
  /// Same-lane notes a grid step apart that start just after `b`.
  int JackRunAfter(int lane, double b) const;
  int NextLane(int prev);
  /// A free lane near the melody for a note at `b`, or -1. A lane that has a note just a
  /// step before is taken only now and then, and never past kMaxJack in a row.
  int FreeLane(double b, int prefer);
  void Add(double b, int lane, double hold, int level);
  int Count(int maxLevel) const;
};

/// Moves notes between normal and hard (and adds or drops hard ones) until normal has about
/// `normalPerEasy` times easy's notes and hard about `hardPerNormal` times normal's.
/// `offbeat` is the phrase's eighth position within a beat.
void BalanceLadder(PhraseBuilder& p, double offbeat, bool sixteenths, double normalPerEasy,
                   double hardPerNormal);

/// Drops hard-only notes until no second of the phrase holds more than kMaxNotesPerSecond.
void CapDensity(PhraseBuilder& p, double secondsPerBeat);

/// Renames lanes phrase by phrase (each phrase keeps its shape) so every lane gets about a
/// quarter of the notes at every difficulty.
void BalanceLanes(std::vector<std::vector<ChartNote>>& phrases);

}  // namespace cg
