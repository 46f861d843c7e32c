#pragma once
// Tap-along calibration: taps against a steady beat, each measured from the nearest beat as
// the player hears it. The median, without the outliers, is the player's offset.
#include <vector>

namespace Core {

class Calibration {
 public:
  static constexpr double kBeat = 0.5;  // seconds between beats
  static constexpr int kMinTaps = 16;
  /// A tap further from the median than this, and than 3 median deviations, is an outlier.
  static constexpr double kOutlierMs = 60;

  struct Result {
    int offsetMs = 0;
    float spreadMs = 0;  // standard deviation of the taps kept
    int used = 0, dropped = 0;
  };

  void Reset() { errorsMs_.clear(); }
  /// A tap at `clockTime` seconds of the beat's clock, whose beats are heard `outputDelay`
  /// seconds late. Past kMinTaps the oldest tap goes: the count stops at its target and the
  /// result follows the player's latest, steadiest taps.
  void AddTap(double clockTime, double outputDelay);
  int Taps() const { return static_cast<int>(errorsMs_.size()); }
  bool Ready() const { return Taps() >= kMinTaps; }
  Result Compute() const;

 private:
  std::vector<double> errorsMs_;
};

}  // namespace Core
