#pragma once
// Per-frame figures of the desktop loop: frame time (input to present), CPU time of the whole
// process, the interval between frame starts. `--stats` prints their medians, p99s, worst
// frames and counts over budget; `--trace FILE` writes one line per frame with what was read,
// decoded or made into a texture in it, so that a hitch can be found and named.
#include <cstdio>
#include <string>
#include <vector>

namespace eng::sdl {

class FrameStats {
 public:
  static constexpr double kBudget = 1.0 / 60;

  ~FrameStats();
  /// Opens the trace file (truncating it); false when it cannot be written.
  bool OpenTrace(const std::string& file);
  void BeginFrame();
  /// After the present.
  void EndFrame();
  /// The figures as printed by --stats, without the music clock's.
  std::string Report() const;

  const std::vector<double>& frameTimes() const { return work_; }
  const std::vector<double>& cpuTimes() const { return cpu_; }

  static double Percentile(std::vector<double> v, double p);

 private:
  std::vector<double> intervals_;  // seconds between frame starts
  std::vector<double> work_;       // seconds from a frame's input to its present
  std::vector<double> cpu_;        // process CPU seconds per frame
  double start_ = 0, startCpu_ = 0, lastStart_ = 0;
  std::FILE* trace_ = nullptr;
  std::string notes_;
};

}  // namespace eng::sdl
