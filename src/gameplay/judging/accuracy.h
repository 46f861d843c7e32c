#pragma once
// How well a song was played, apart from the score that earns coins: each hit falls in a
// timing tier by its error in real time (so a slowed or sped-up song is judged as the player
// felt it), the tiers weigh into an accuracy in percent, and the accuracy gives a grade.
//
// The tiers sit inside the narrowest tap window (108 ms on hard): whatever the difficulty, a
// hit more than 90 ms off is only "OK".
#include <span>
#include <string>

namespace Core {

enum class TimingTier { Perfect, Great, Good, Ok, Miss };

struct TimingTiers {
  static constexpr float kPerfectMs = 22, kGreatMs = 45, kGoodMs = 90;
  /// The tier of a hit `errorMs` off its arrival (real milliseconds, either sign).
  static TimingTier Of(float errorMs);
  /// What a hit of `tier` is worth, 0..1.
  static double Weight(TimingTier tier);
};

enum class Grade { D, C, B, A, S };

struct Accuracy {
  int perfect = 0, great = 0, good = 0, ok = 0, miss = 0;
  /// 0..100; 0 for a song with nothing judged.
  double percent = 0;
  Grade grade = Grade::D;
  /// No miss at all (and something was judged).
  bool fullCombo = false;
  /// A full combo of perfect hits only.
  bool allPerfect = false;

  /// From the hits' errors in real milliseconds and the misses counted.
  static Accuracy Of(std::span<const float> errorsMs, int misses);
  static Grade GradeOf(double percent);
  /// "S", "A", ... with "FC" for a full combo or "AP" for all perfect: "S AP".
  static std::string Mark(Grade grade, bool fullCombo, bool allPerfect);
  /// "98.25%".
  static std::string PercentText(double percent);
};

}  // namespace Core
