#include "onsets.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "ogg_writer.h"

namespace cg {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kWindow = 512;  // 11.6 ms: short enough to place an attack within a few ms
constexpr int kHop = 192;     // 4.4 ms

using Cx = std::complex<float>;

// In-place radix-2 transform of kWindow points, twiddles made once.
void Fft(std::vector<Cx>& a) {
  static const std::vector<Cx> kTwiddle = [] {
    std::vector<Cx> t(kWindow / 2);
    for (int k = 0; k < kWindow / 2; ++k) {
      t[static_cast<size_t>(k)] = std::polar(1.0f, static_cast<float>(-2 * kPi * k / kWindow));
    }
    return t;
  }();
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const size_t stride = n / len;
    for (size_t i = 0; i < n; i += len) {
      for (size_t k = 0; k < len / 2; ++k) {
        const Cx u = a[i + k], v = a[i + k + len / 2] * kTwiddle[k * stride];
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}
}  // namespace

std::vector<double> DetectOnsets(const std::vector<float>& s) {
  std::vector<float> window(kWindow);
  for (int i = 0; i < kWindow; ++i)
    window[static_cast<size_t>(i)] =
        static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * i / kWindow));
  const size_t frames = s.size() > kWindow ? (s.size() - kWindow) / kHop + 1 : 0;
  std::vector<double> flux(frames, 0.0);
  std::vector<float> prev(kWindow / 2, 0.0f), mag(kWindow / 2);
  std::vector<Cx> buf(kWindow);
  for (size_t f = 0; f < frames; ++f) {
    for (int i = 0; i < kWindow; ++i) {
      buf[static_cast<size_t>(i)] =
          Cx(s[f * kHop + static_cast<size_t>(i)] * window[static_cast<size_t>(i)], 0.0f);
    }
    Fft(buf);
    double sum = 0;
    for (size_t k = 1; k < kWindow / 2; ++k) {
      // log(1 + 100 |X|), from the power to spare a square root.
      mag[k] = 0.5f * std::log1p(1e4f * std::norm(buf[k]));
      sum += std::max(0.0f, mag[k] - prev[k]);
    }
    flux[f] = f ? sum : 0;
    std::swap(prev, mag);
  }
  // A peak counts when it is the largest within 18 ms and clearly above the median of the
  // 120 ms around it; the median ignores a strong neighbour that a mean would follow.
  std::vector<double> out;
  const size_t near = 4, wide = 14;
  std::vector<double> around;
  for (size_t f = 1; f < frames; ++f) {
    const size_t a = f > near ? f - near : 0, b = std::min(frames, f + near + 1);
    if (flux[f] <
        *std::max_element(flux.begin() + static_cast<long>(a), flux.begin() + static_cast<long>(b)))
      continue;
    const size_t wa = f > wide ? f - wide : 0, wb = std::min(frames, f + wide + 1);
    around.assign(flux.begin() + static_cast<long>(wa), flux.begin() + static_cast<long>(wb));
    std::nth_element(around.begin(), around.begin() + static_cast<long>(around.size() / 2),
                     around.end());
    if (flux[f] > 1.5 * around[around.size() / 2] + 2.0) {
      out.push_back((static_cast<double>(f * kHop) + kWindow / 2.0) / kSampleRate);
    }
  }
  return out;
}

double SyncShare(const std::vector<double>& onsets, const std::vector<double>& noteTimes,
                 double tolerance) {
  if (noteTimes.empty()) return 1.0;
  size_t hit = 0;
  for (double t : noteTimes) {
    auto it = std::lower_bound(onsets.begin(), onsets.end(), t - tolerance);
    if (it != onsets.end() && *it <= t + tolerance) ++hit;
  }
  return static_cast<double>(hit) / static_cast<double>(noteTimes.size());
}

}  // namespace cg
