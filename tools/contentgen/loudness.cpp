#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "ogg_writer.h"

namespace cg {

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages, derived for our rate from their analogue prototypes (the
// standard lists coefficients for 48 kHz only).
Biquad Shelf() {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(kPi * f0 / kSampleRate);
  const double vh = std::pow(10.0, gainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass() {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(kPi * f0 / kSampleRate);
  const double a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double Lufs(double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20)); }
}  // namespace

double IntegratedLoudness(const std::vector<float>& s) {
  // Sums over 100 ms steps; a 400 ms block (75 % overlap) is four consecutive steps.
  Biquad shelf = Shelf(), hp = HighPass();
  const size_t step = static_cast<size_t>(0.1 * kSampleRate);
  std::vector<double> steps;
  double acc = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double y = hp.Run(shelf.Run(s[i]));
    acc += y * y;
    if ((i + 1) % step == 0) {
      steps.push_back(acc);
      acc = 0;
    }
  }
  std::vector<double> blocks;
  if (steps.size() < 4) {
    if (!s.empty()) {
      double sum = acc;
      for (double v : steps) sum += v;
      blocks.push_back(sum / static_cast<double>(s.size()));
    }
  } else {
    for (size_t i = 0; i + 4 <= steps.size(); ++i) {
      blocks.push_back((steps[i] + steps[i + 1] + steps[i + 2] + steps[i + 3]) /
                       static_cast<double>(4 * step));
    }
  }
  auto gatedMean = [&](double gateLufs) {
    double sum = 0;
    size_t n = 0;
    for (double b : blocks) {
      if (Lufs(b) > gateLufs) {
        sum += b;
        ++n;
      }
    }
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0) return -70.0;
  const double relative = gatedMean(Lufs(absolute) - 10.0);
  return relative > 0 ? Lufs(relative) : -70.0;
}

namespace {
// Each sample's magnitude, or the highest of the three points interpolated after it at four
// times the rate when that is higher: a polyphase windowed-sinc of 12 taps a phase.
std::vector<float> PeakEnvelope(const std::vector<float>& s) {
  constexpr int kFactor = 4, kTaps = 12;
  static const auto kCoef = [] {
    std::vector<float> c(kFactor * kTaps);
    for (int p = 0; p < kFactor; ++p) {
      for (int t = 0; t < kTaps; ++t) {
        const double x = (t - kTaps / 2 + 1) - static_cast<double>(p) / kFactor;
        const double sinc = std::abs(x) < 1e-12 ? 1.0 : std::sin(kPi * x) / (kPi * x);
        const double w = 0.5 + 0.5 * std::cos(kPi * x / (kTaps / 2.0));
        c[static_cast<size_t>(p * kTaps + t)] = static_cast<float>(sinc * w);
      }
    }
    return c;
  }();
  const size_t n = s.size();
  std::vector<float> padded(n + kTaps, 0.0f);
  std::copy(s.begin(), s.end(), padded.begin() + (kTaps / 2 - 1));
  std::vector<float> env(n);
  for (size_t i = 0; i < n; ++i) {
    float peak = std::abs(s[i]);
    const float* x = padded.data() + i;  // x[kTaps/2 - 1] is s[i]
    for (int p = 1; p < kFactor; ++p) {
      const float* c = kCoef.data() + p * kTaps;
      float acc = 0;
      for (int t = 0; t < kTaps; ++t) acc += c[t] * x[t];
      peak = std::max(peak, std::abs(acc));
    }
    env[i] = peak;
  }
  return env;
}
}  // namespace

double TruePeakDb(const std::vector<float>& s) {
  float peak = 0;
  for (float v : PeakEnvelope(s)) peak = std::max(peak, v);
  return 20.0 * std::log10(std::max(static_cast<double>(peak), 1e-10));
}

double SamplePeakDb(const std::vector<float>& s) {
  double peak = 0;
  for (float x : s) peak = std::max(peak, static_cast<double>(std::abs(x)));
  return 20.0 * std::log10(std::max(peak, 1e-10));
}

namespace {
// Gain that keeps every sample under `ceiling`: the needed gain is spread over a short
// window before and after each peak (minimum over 2L, then an average over L, which never
// exceeds the need at the peak), and it recovers slowly afterwards.
void Limit(std::vector<float>& s, double ceiling) {
  const size_t n = s.size();
  const size_t look = static_cast<size_t>(0.004 * kSampleRate);
  std::vector<float> need = PeakEnvelope(s);
  for (float& a : need) a = a > ceiling ? static_cast<float>(ceiling / a) : 1.0f;
  // Sliding minimum over [i - look, i + look].
  std::vector<float> low(n);
  std::deque<size_t> q;
  for (size_t i = 0, j = 0; i < n; ++i) {
    while (j < n && j <= i + look) {
      while (!q.empty() && need[q.back()] >= need[j]) q.pop_back();
      q.push_back(j++);
    }
    while (q.front() + look < i) q.pop_front();
    low[i] = need[q.front()];
  }
  // Average over [i - look/2, i + look/2].
  const size_t half = look / 2;
  std::vector<double> prefix(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + low[i];
  const double release = 1.0 - std::exp(-1.0 / (0.08 * kSampleRate));
  double g = 1.0;
  for (size_t i = 0; i < n; ++i) {
    const size_t a = i > half ? i - half : 0, b = std::min(n, i + half + 1);
    const double smooth = (prefix[b] - prefix[a]) / static_cast<double>(b - a);
    g = smooth < g ? smooth : g + (smooth - g) * release;
    s[i] = static_cast<float>(s[i] * g);
  }
}

void Scale(std::vector<float>& s, double db) {
  const float g = static_cast<float>(std::pow(10.0, db / 20.0));
  for (float& x : s) x *= g;
}
}  // namespace

void RemoveSubsonic(std::vector<float>& s, double hz) {
  // A fourth-order Butterworth: two second-order stages with the poles' own Q values.
  const double k = std::tan(kPi * hz / kSampleRate);
  for (double q : {0.5411961001461971, 1.3065629648763766}) {
    const double a0 = 1.0 + k / q + k * k;
    Biquad b{1.0 / a0, -2.0 / a0, 1.0 / a0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    for (float& x : s) x = static_cast<float>(b.Run(x));
  }
}

double MeanOffset(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += x;
  return s.empty() ? 0.0 : sum / static_cast<double>(s.size());
}

void ZeroMean(std::vector<float>& s) {
  if (s.size() < 2) return;
  // A raised cosine over the whole clip carries the correction: it is zero at both ends, so
  // nothing steps at the start, the end or a loop's seam, and it lies far below 20 Hz.
  const double n = static_cast<double>(s.size());
  const double c = MeanOffset(s) * n / (n / 2.0);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] -= static_cast<float>(c * (0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / n)));
}

void MasterTo(std::vector<float>& s, double targetLufs, double ceilingDb) {
  const double ceiling = std::pow(10.0, ceilingDb / 20.0);
  // Limiting takes some loudness back; later passes push harder to make up for it.
  double lufs = IntegratedLoudness(s);
  for (int pass = 0; pass < 5; ++pass) {
    if (lufs <= -69.0) return;
    Scale(s, (targetLufs - lufs) * (pass == 0 ? 1.0 : 1.6));
    Limit(s, ceiling);
    lufs = IntegratedLoudness(s);
    if (std::abs(lufs - targetLufs) < 0.25) return;
  }
}

}  // namespace cg
