/*
 * Builds mono audio by mixing: each Add function turns its start time into a sample index,
 * lengthens the buffer if needed and adds onto what is already there, so sounds can be laid down
 * in any order. Tones step a phase in [0, 1) through single-cycle tables; the drums combine the
 * sine table or seeded noise with decaying envelopes. RenderMenuTheme layers drums, bass, pad and
 * a random lead over eight bars, folds the tail onto the start, trims the buffer and calls Master
 * last, because mastering is nonlinear and scales by the final peak.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ogg_writer.h"
#include "rng.h"

namespace cg {
namespace synth {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Steps per cycle. A Table holds one extra point that repeats the cycle's start, so interpolating
// from index 4095 can read index 4096 without wrapping.
constexpr int kTable = 4096;

using Table = std::array<float, kTable + 1>;

// amps[h] is the strength of harmonic h + 1, so {1, 0, 0.33} is a fundamental plus a third
// harmonic. At least one entry must be nonzero, because the sum is divided by its peak.
Table Harmonics(const std::vector<double>& amps) {
  Table t{};
  double peak = 0;
  for (int i = 0; i <= kTable; ++i) {
    double v = 0;
    for (size_t h = 0; h < amps.size(); ++h) {
      v += amps[h] * std::sin(2 * kPi * static_cast<double>(h + 1) * i / kTable);
    }
    t[static_cast<size_t>(i)] = static_cast<float>(v);
    peak = std::max(peak, std::abs(v));
  }
  for (auto& x : t) x = static_cast<float>(x / peak);
  return t;
}

// The tables are built on the first call and live until the program ends, so callers may keep the
// reference.
const Table& TableFor(Wave w) {
  // Band-limited tables: a dozen harmonics at most, so lead notes up to B5 stay below the
  // Nyquist limit without aliasing.
  static const Table sine = Harmonics({1});
  // The zeros drop the even harmonics.
  static const Table reed = Harmonics({1, 0, 0.33, 0, 0.2, 0, 0.14, 0, 0.11, 0, 0.09});
  static const Table buzz =
      Harmonics({1, 0.5, 0.33, 0.25, 0.2, 0.17, 0.14, 0.12, 0.11, 0.1, 0.09, 0.08});
  static const Table bell = Harmonics({1, 0.45, 0.12, 0.22, 0.04, 0.08});
  static const Table flute = Harmonics({1, 0.25, 0.08, 0.03});
  static const Table saw = Harmonics({1, 0.5, 0.33, 0.25, 0.2, 0.17, 0.14, 0.12, 0.11, 0.1, 0.09,
                                      0.08, 0.077, 0.071, 0.067, 0.062});
  switch (w) {
    case Wave::Reed:
      return reed;
    case Wave::Buzz:
      return buzz;
    case Wave::Bell:
      return bell;
    case Wave::Flute:
      return flute;
    case Wave::Saw:
      return saw;
    // Sine leaves the switch for the final return, which also catches a value outside the enum.
    case Wave::Sine:
      break;
  }
  return sine;
}

// Interpolates linearly; phase must be in [0, 1). Phase 0.3 gives x = 1228.8, hence 0.2 of entry
// 1228 plus 0.8 of entry 1229.
inline float Lookup(const Table& t, double phase) {
  const double x = phase * kTable;
  const int i = static_cast<int>(x);
  const double f = x - i;
  return static_cast<float>(t[static_cast<size_t>(i)] * (1 - f) +
                            t[static_cast<size_t>(i) + 1] * f);
}

// The state wraps modulo 2^32 and is read as signed, giving values from -1 to 1. Equal seeds
// repeat the same noise, which keeps renders reproducible.
struct Noise {
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<int32_t>(s)) / 2147483648.0f;
  }
};

// A negative time becomes sample 0, so the sound starts late rather than losing its beginning.
size_t Index(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kSampleRate); }

// Never shortens. The resize may move the samples, so pointers into the buffer must be taken
// afterwards.
void Grow(Samples& out, size_t end) {
  if (out.size() < end) out.resize(end, 0.0f);
}
}  // namespace

double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Sets pitch once per block and envelope and phase once per sample. A glideTo of 0 means no glide;
// otherwise both frequencies must be positive.
void AddTone(Samples& out, double start, double length, double hz, const Voice& v, double glideTo) {
  const Table& table = TableFor(v.wave);
  const Table& sine = TableFor(Wave::Sine);
  const size_t i0 = Index(start);
  const size_t held = static_cast<size_t>(length * kSampleRate);
  const size_t total = held + static_cast<size_t>(v.release * kSampleRate);
  Grow(out, i0 + total);
  const double rate = 1.0 / kSampleRate;
  // Attack and decay last at least one sample, so neither division below can be by zero.
  const double attack = std::max(1.0, v.attack * kSampleRate);
  const double decay = std::max(1.0, v.decay * kSampleRate);
  const double invRelease = total > held ? 1.0 / static_cast<double>(total - held) : 0.0;
  float* dst = out.data() + i0;
  double phase = 0, lfo = 0, level = 0;
  for (size_t k = 0; k < total;) {
    // Pitch moves slowly: one value per block of 32 samples is plenty and far cheaper.
    const double t = static_cast<double>(k) * rate;
    double f = hz;
    // Equal times cover equal musical intervals: from 400 to 100 Hz, the halfway pitch is 200. The
    // clamp holds the target pitch through the release.
    if (glideTo > 0) f = hz * std::pow(glideTo / hz, std::min(1.0, t / std::max(length, 1e-3)));
    if (v.vibratoDepth > 0) {
      // Vibrato fades in, as a singer's does.
      const double depth = v.vibratoDepth * std::min(1.0, t / 0.15);
      f *= std::exp2(depth * Lookup(sine, lfo) / 12.0);
      // Runs once per block, so it advances by 32 samples and must match the block size below.
      lfo += v.vibratoHz * rate * 32;
      lfo -= std::floor(lfo);
    }
    const double step = f * rate;
    const size_t end = std::min(total, k + 32);
    for (; k < end; ++k) {
      const double x = static_cast<double>(k);
      double env;
      if (k < held) {
        if (x < attack) {
          env = x / attack;
        } else if (x < attack + decay) {
          // Falls linearly from 1 to sustain: with sustain 0.6, halfway through the decay gives
          // 0.8.
          env = 1 - (1 - v.sustain) * (x - attack) / decay;
        } else {
          env = v.sustain;
        }
        // Remembered so the release fades from the level actually reached; a note that ends during
        // its attack does not jump.
        level = env;
      } else {
        env = level * (1 - static_cast<double>(k - held) * invRelease);
      }
      // Accumulating phase keeps the wave continuous when the pitch changes between blocks. One
      // subtraction suffices while f stays below the sample rate.
      phase += step;
      if (phase >= 1) phase -= 1;
      dst[k] += static_cast<float>(v.gain * env * Lookup(table, phase));
    }
  }
}

// A sine sweeping from 168 Hz down towards 48 Hz; after 30 ms it is near 92 Hz. A click fading
// over 4 ms sharpens the start.
void AddKick(Samples& out, double start, double gain) {
  const size_t i0 = Index(start);
  const size_t n = static_cast<size_t>(0.32 * kSampleRate);
  Grow(out, i0 + n);
  const Table& sine = TableFor(Wave::Sine);
  double phase = 0, sweep = 1, body = 1;
  const double sweepK = std::exp(-1.0 / (0.03 * kSampleRate));
  const double bodyK = std::exp(-1.0 / (0.11 * kSampleRate));
  for (size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kSampleRate;
    phase += (48 + 120 * sweep) / kSampleRate;
    phase -= std::floor(phase);
    sweep *= sweepK;
    body *= bodyK;
    const double click = t < 0.004 ? (1 - t / 0.004) * 0.4 : 0;
    out[i0 + k] += static_cast<float>(gain * (Lookup(sine, phase) * body + click));
  }
}

// Mixes a 185 Hz tone with noise that decays more slowly, so the end is mostly hiss.
void AddSnare(Samples& out, double start, double gain, uint32_t seed) {
  const size_t i0 = Index(start);
  const size_t n = static_cast<size_t>(0.22 * kSampleRate);
  Grow(out, i0 + n);
  const Table& sine = TableFor(Wave::Sine);
  Noise noise{seed | 1u};
  float prev = 0;
  double phase = 0, noiseEnv = 1, toneEnv = 1;
  const double noiseK = std::exp(-1.0 / (0.075 * kSampleRate));
  const double toneK = std::exp(-1.0 / (0.04 * kSampleRate));
  for (size_t k = 0; k < n; ++k) {
    const float x = noise.Next();
    const float hp = x - prev;  // brighter than white noise
    prev = x;
    phase += 185.0 / kSampleRate;
    phase -= std::floor(phase);
    out[i0 + k] +=
        static_cast<float>(gain * (0.55 * hp * noiseEnv + 0.45 * Lookup(sine, phase) * toneEnv));
    noiseEnv *= noiseK;
    toneEnv *= toneK;
  }
}

void AddHat(Samples& out, double start, double gain, double decay, uint32_t seed) {
  const size_t i0 = Index(start);
  // Six time constants, where the envelope is down to about 0.25%: a decay of 0.025 lasts 0.15 s.
  const size_t n = static_cast<size_t>(decay * 6 * kSampleRate);
  Grow(out, i0 + n);
  Noise noise{seed | 1u};
  float p1 = 0, p2 = 0;
  double env = 1;
  const double k = std::exp(-1.0 / (decay * kSampleRate));
  for (size_t i = 0; i < n; ++i) {
    const float x = noise.Next();
    const float d1 = x - p1;
    const float d2 = d1 - p2;  // second difference: only the hiss remains
    p1 = x;
    p2 = d1;
    out[i0 + i] += static_cast<float>(gain * 0.5 * d2 * env);
    env *= k;
  }
}

// Two hats, ringing 2.7 s and 0.72 s; the second seed differs so the layers are not copies of one
// noise.
void AddCrash(Samples& out, double start, double gain, uint32_t seed) {
  AddHat(out, start, gain, 0.45, seed);
  AddHat(out, start, gain * 0.6, 0.12, seed * 7u + 3u);
}

void Master(Samples& s, double peak) {
  double maxAbs = 0;
  for (float& x : s) {
    // Dividing by tanh(1.3) maps an input of 1 to exactly 1 while louder sums are squeezed: 2
    // becomes about 1.15.
    x = static_cast<float>(std::tanh(1.3 * x) / std::tanh(1.3));
    maxAbs = std::max(maxAbs, static_cast<double>(std::abs(x)));
  }
  // Silent or empty input has no peak to divide by.
  if (maxAbs <= 0) return;
  const float g = static_cast<float>(peak / maxAbs);
  for (float& x : s) x *= g;
}

}  // namespace synth

using namespace synth;

namespace {

// The player's timbre: bell-like or fluty and steady.
Voice PlayerLead(int flavour) {
  Voice v;
  // Integer division: flavours 0 and 1 give Bell, 2 and above Flute.
  v.wave = flavour / 2 == 0 ? Wave::Bell : Wave::Flute;
  v.attack = 0.004;
  v.decay = 0.18;
  v.sustain = 0.6;
  v.release = 0.08;
  v.gain = 0.24;
  return v;
}

// Plays whatever falls on this one step. The equality tests need beats in exact quarters, which a
// double holds without rounding.
void Drums(Samples& out, const SongPlan& plan, double beat, int flavour, double gain,
           uint32_t seed) {
  const double t = plan.Seconds(beat);
  const double b = std::fmod(beat, 4.0);
  const uint32_t s = seed + static_cast<uint32_t>(beat * 4);
  switch (flavour) {
    case 0:
      for (double k : {0.0, 2.0, 2.5})
        if (b == k) AddKick(out, t, 0.8 * gain);
      for (double k : {1.0, 3.0})
        if (b == k) AddSnare(out, t, 0.45 * gain, s);
      break;
    case 1:
      if (std::fmod(b, 1.0) == 0) AddKick(out, t, 0.75 * gain);
      for (double k : {1.0, 3.0})
        if (b == k) AddSnare(out, t, 0.42 * gain, s);
      break;
    case 2:
      for (double k : {0.0, 1.5, 2.0})
        if (b == k) AddKick(out, t, 0.8 * gain);
      for (double k : {1.0, 3.0, 3.75})
        if (b == k) AddSnare(out, t, (k == 3.75 ? 0.2 : 0.45) * gain, s);
      break;
    default:
      for (double k : {0.0, 2.75})
        if (b == k) AddKick(out, t, 0.85 * gain);
      if (b == 2.0) AddSnare(out, t, 0.5 * gain, s);
      break;
  }
  const bool eighth = std::fmod(beat * 2, 1.0) == 0;
  if (flavour == 2 || eighth) {
    const bool off = std::fmod(beat, 1.0) != 0;
    const double hatGain = (flavour == 1 && off ? 0.16 : 0.1) * gain * (eighth ? 1.0 : 0.6);
    AddHat(out, t, hatGain, flavour == 1 && off ? 0.07 : 0.025, s * 31u + 7u);
  }
}

void Bass(Samples& out, const SongPlan& plan, double beat, double gain) {
  const int bar = static_cast<int>(beat / 4);
  const int root = plan.Chord(bar)[0] - 24;
  const double inBar = std::fmod(beat, 4.0);
  // True at 1.5 and 3.5 in the bar, where the root leaps an octave.
  const bool jump = std::fmod(inBar, 2.0) == 1.5;
  Voice v;
  v.wave = Wave::Saw;
  v.attack = 0.004;
  v.decay = 0.15;
  v.sustain = 0.5;
  v.release = 0.04;
  v.gain = (std::fmod(inBar, 1.0) == 0 ? 0.2 : 0.14) * gain;
  AddTone(out, plan.Seconds(beat), plan.SecondsPerBeat() * 0.42, MidiHz(root + (jump ? 12 : 0)), v);
}

void Pad(Samples& out, const SongPlan& plan, int chordBar, double startBeat, double beats,
         double gain) {
  Voice v;
  v.wave = Wave::Flute;
  v.attack = 0.12;
  v.decay = 0.3;
  v.sustain = 0.8;
  v.release = 0.4;
  v.gain = 0.045 * gain;
  for (int p : plan.Chord(chordBar)) {
    // Holding 0.2 s short with a 0.4 s release lets each chord fade under the next. The chord must
    // last longer than 0.2 s.
    AddTone(out, plan.Seconds(startBeat), plan.Seconds(beats) - 0.2, MidiHz(p - 12), v);
  }
}

}  // namespace

Samples RenderMenuTheme(uint64_t seed) {
  Rng rng(seed, "menu-theme");
  SongPlan plan;
  plan.bpm = 112;
  plan.minor = false;
  plan.keyRoot = 60 + rng.Int(0, 7);
  plan.progression = {0, 5, 3, 4};
  const int bars = 8;
  plan.totalBeats = bars * 4;
  const double loop = plan.Seconds(plan.totalBeats);
  // The two extra seconds catch notes ringing past the loop; they are folded back below.
  Samples out(static_cast<size_t>((loop + 2.0) * kSampleRate), 0.0f);
  for (int bar = 0; bar < bars; ++bar) {
    for (int q = 0; q < 16; ++q) {
      const double beat = bar * 4 + q * 0.25;
      Drums(out, plan, beat, 1, 0.6, 17);
      if (q % 2 == 0) Bass(out, plan, beat, 0.9);
    }
    Pad(out, plan, bar, bar * 4.0, 4, 1.4);
  }
  // A bright tune on the player's timbre, chord tones on eighths with rests.
  Voice lead = PlayerLead(0);
  lead.gain = 0.18;
  for (int e = 0; e < plan.totalBeats * 2; ++e) {
    // The rest is drawn first, so a skipped slot uses no further random numbers. Adding or
    // reordering draws changes the tune for a given seed.
    if (rng.Chance(0.35)) continue;
    const double beat = e * 0.5;
    const std::vector<int> chord = plan.Chord(static_cast<int>(beat / 4));
    const int tone = chord[static_cast<size_t>(rng.Int(0, 2))] + (rng.Chance(0.3) ? 12 : 0);
    AddTone(out, plan.Seconds(beat), plan.Seconds(0.4), MidiHz(tone), lead);
  }
  // Fold the ringing tail back onto the start so the loop point is seamless.
  const size_t n = static_cast<size_t>(loop * kSampleRate);
  // Must precede the resize, which discards the tail. The tail must not be longer than the loop.
  for (size_t k = n; k < out.size(); ++k) out[k - n] += out[k];
  out.resize(n);
  Master(out, 0.8);
  return out;
}

}  // namespace cg
