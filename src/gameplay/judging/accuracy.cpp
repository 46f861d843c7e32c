/*
 * Turns a song's hit errors and miss count into tier counts, a weighted percent, a grade and the
 * combo flags. Accuracy::Of runs each error through the tiers, sums their weights and passes the
 * percent to GradeOf, while Mark and PercentText only format the values they are given. Nothing is
 * kept between calls.
 */
#include "gameplay/judging/accuracy.h"

#include <cmath>
#include <cstdio>

namespace Core {

TimingTier TimingTiers::Of(float errorMs) {
  const float e = std::fabs(errorMs);
  if (e <= kPerfectMs) return TimingTier::Perfect;
  if (e <= kGreatMs) return TimingTier::Great;
  if (e <= kGoodMs) return TimingTier::Good;
  return TimingTier::Ok;
}

double TimingTiers::Weight(TimingTier tier) {
  switch (tier) {
    case TimingTier::Perfect:
      return 1.0;
    case TimingTier::Great:
      return 0.8;
    case TimingTier::Good:
      return 0.5;
    case TimingTier::Ok:
      return 0.2;
    case TimingTier::Miss:
      return 0.0;
  }
  return 0.0;
}

Accuracy Accuracy::Of(std::span<const float> errorsMs, int misses) {
  Accuracy a;
  double points = 0;
  for (float e : errorsMs) {
    const TimingTier t = TimingTiers::Of(e);
    points += TimingTiers::Weight(t);
    switch (t) {
      case TimingTier::Perfect:
        ++a.perfect;
        break;
      case TimingTier::Great:
        ++a.great;
        break;
      case TimingTier::Good:
        ++a.good;
        break;
      default:
        ++a.ok;
        break;
    }
  }
  // A negative miss count is taken as zero, so it can't shrink the divisor below the number of
  // hits.
  a.miss = misses > 0 ? misses : 0;
  const int judged = static_cast<int>(errorsMs.size()) + a.miss;
  if (judged == 0) return a;
  // Three perfects, one great and one miss give 3.8 points over 5 judged, so 76 percent and a C.
  a.percent = 100.0 * points / judged;
  a.grade = GradeOf(a.percent);
  a.fullCombo = a.miss == 0;
  a.allPerfect = a.fullCombo && a.perfect == judged;
  return a;
}

Grade Accuracy::GradeOf(double percent) {
  if (percent >= 95) return Grade::S;
  if (percent >= 90) return Grade::A;
  if (percent >= 80) return Grade::B;
  if (percent >= 70) return Grade::C;
  return Grade::D;
}

std::string Accuracy::Mark(Grade grade, bool fullCombo, bool allPerfect) {
  // Indexed by the enum's value, so the order must match Grade, which runs from D up to S.
  static constexpr const char* kNames[] = {"D", "C", "B", "A", "S"};
  std::string mark = kNames[static_cast<int>(grade)];
  if (allPerfect)
    mark += " AP";
  else if (fullCombo)
    mark += " FC";
  return mark;
}

std::string Accuracy::PercentText(double percent) {
  // Rounded down: 94.996 must not read as the 95.00 an S needs.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f%%", std::floor(percent * 100.0) / 100.0);
  return buf;
}

}  // namespace Core
