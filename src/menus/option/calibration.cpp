/*
 * Folds each tap onto its nearest beat as a signed error, late positive, and reduces the stored
 * errors to an offset that stray taps hardly move.
 */
#include "menus/option/calibration.h"

#include <algorithm>
#include <cmath>

namespace Core {

namespace {
double MedianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
}  // namespace

void Calibration::AddTap(double clockTime, double outputDelay) {
  // The nearest heard beat, half a beat either side.
  double phase = std::fmod(clockTime - outputDelay, kBeat);
  // fmod keeps the sign of its dividend, so a tap before the first heard beat gives a negative
  // phase.
  if (phase < 0) phase += kBeat;
  // A phase of 0.48 s becomes -0.02: 20 ms early.
  if (phase >= kBeat / 2) phase -= kBeat;
  if (Taps() >= kMinTaps) errorsMs_.erase(errorsMs_.begin());
  errorsMs_.push_back(phase * 1000);
}

Calibration::Result Calibration::Compute() const {
  Result r;
  if (errorsMs_.empty()) return r;
  const double median = MedianOf(errorsMs_);
  std::vector<double> deviations;
  for (double e : errorsMs_) deviations.push_back(std::fabs(e - median));
  // 1.4826 turns a median deviation into a standard deviation for normally spread taps. A median
  // deviation of 20 ms allows 89 ms; one of 10 gives 44, so the 60 ms floor applies.
  const double limit = std::max(kOutlierMs, 3 * 1.4826 * MedianOf(deviations));
  std::vector<double> kept;
  for (double e : errorsMs_)
    if (std::fabs(e - median) <= limit) kept.push_back(e);
  r.used = static_cast<int>(kept.size());
  r.dropped = Taps() - r.used;
  r.offsetMs = static_cast<int>(std::lround(MedianOf(kept)));
  double mean = 0;
  for (double e : kept) mean += e;
  // The tap nearest the median is within the limit, so `kept` is not empty here.
  mean /= static_cast<double>(kept.size());
  double squares = 0;
  for (double e : kept) squares += (e - mean) * (e - mean);
  r.spreadMs = static_cast<float>(std::sqrt(squares / static_cast<double>(kept.size())));
  return r;
}

}  // namespace Core
