/*
 * Collects wall time, process CPU time and start-to-start intervals for each frame, then sums them
 * up as text. BeginFrame and EndFrame must bracket every frame in pairs, since EndFrame measures
 * from the marks BeginFrame left. With a trace open, EndFrame also writes a line including the
 * work notes gathered since the last one.
 */
#include "engine/sdl/frame_stats.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <sstream>

#include "engine/frame_work.h"

namespace eng::sdl {

namespace {
double StatsClock() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency();
}

// CPU seconds of the whole process, so a software rasteriser's worker threads count too.
double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}
}  // namespace

double FrameStats::Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Truncates to a lower sample instead of interpolating: with 10 values, p = 0.99 gives 8.91, so
  // index 8, the second largest.
  size_t i = static_cast<size_t>(std::clamp(p, 0.0, 1.0) * (v.size() - 1));
  return v[i];
}

FrameStats::~FrameStats() {
  // Work notes are switched off only if this object's trace had switched them on.
  if (trace_) {
    std::fclose(trace_);
    detail::EnableWorkNotes(false);
  }
}

bool FrameStats::OpenTrace(const std::string& file) {
  trace_ = std::fopen(file.c_str(), "w");
  if (!trace_) return false;
  std::fputs("# frame\tframe_ms\tcpu_ms\tinterval_ms\twork\n", trace_);
  detail::EnableWorkNotes(true);
  return true;
}

void FrameStats::BeginFrame() {
  start_ = StatsClock();
  startCpu_ = ProcessCpuSeconds();
  // Zero means no earlier frame, so the first frame adds no interval and this list is one shorter
  // than the others.
  if (lastStart_ > 0) intervals_.push_back(start_ - lastStart_);
  lastStart_ = start_;
}

void FrameStats::EndFrame() {
  work_.push_back(StatsClock() - start_);
  cpu_.push_back(ProcessCpuSeconds() - startCpu_);
  if (!trace_) return;
  notes_.clear();
  detail::TakeWorkNotes(notes_);
  std::fprintf(trace_, "%zu\t%.2f\t%.2f\t%.2f\t%s\n", work_.size(), work_.back() * 1000,
               cpu_.back() * 1000, intervals_.empty() ? 0.0 : intervals_.back() * 1000,
               notes_.c_str());
}

std::string FrameStats::Report() const {
  auto ms = [](double s) { return s * 1000.0; };
  auto over = [](const std::vector<double>& v) {
    return std::count_if(v.begin(), v.end(), [](double s) { return s > kBudget; });
  };
  auto worst = [](const std::vector<double>& v) {
    if (v.empty()) return std::make_pair(0.0, size_t{0});
    auto it = std::max_element(v.begin(), v.end());
    // Counted from 1 to match the trace, whose frame number is the list size after the push; frame
    // 0 in the report means no samples.
    return std::make_pair(*it, static_cast<size_t>(it - v.begin()) + 1);
  };
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(2);
  auto line = [&](const char* what, const std::vector<double>& v) {
    auto [w, at] = worst(v);
    out << what << ": median " << ms(Percentile(v, 0.5)) << ", p99 " << ms(Percentile(v, 0.99))
        << ", worst " << ms(w) << " (frame " << at << "), over 16.7 ms " << over(v) << "\n";
  };
  out << "frames: " << work_.size() << "\n";
  line("frame time ms (input to present)", work_);
  line("CPU time per frame ms (whole process)", cpu_);
  out << "frame interval ms: median " << ms(Percentile(intervals_, 0.5)) << ", p99 "
      << ms(Percentile(intervals_, 0.99)) << "\n";
  return out.str();
}

}  // namespace eng::sdl
