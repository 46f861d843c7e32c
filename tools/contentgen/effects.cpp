// The menu loop and the short effects for the menus, the countdown and the result screens,
// written as scores for the songs' soundfont.
#include "effects.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "band.h"
#include "charts.h"
#include "loudness.h"
#include "ogg_writer.h"
#include "rng.h"
#include "score.h"

namespace cg {

namespace {
constexpr double kPi = 3.14159265358979323846;

// General MIDI programs and percussion keys the effects use.
enum Program {
  kCelesta = 8,
  kGlockenspiel = 9,
  kMusicBox = 10,
  kVibraphone = 11,
  kMarimba = 12,
  kChoirAahs = 52,
  kTrumpet = 56,
  kMutedTrumpet = 59,
  kBrassSection = 61,
  kClarinet = 71,
  kSynthBass = 38,
};
enum Drum {
  kKick = 36,
  kSideStick = 37,
  kSnare = 38,
  kLowTom = 45,
  kCrash = 49,
  kTambourine = 54,
  kClaves = 75,
  kHighWood = 76,
  kLowWood = 77,
};

constexpr double kFadeSeconds = 0.03;

struct Effect {
  Score score;
  explicit Effect(int kit = 0) {
    score.kit = kit;
    score.volumes.fill(100);
  }
  // Channel `ch` plays `program`.
  Effect& Voice(int ch, int program) {
    score.programs[static_cast<size_t>(ch)] = program;
    return *this;
  }
  void Note(int ch, double start, double length, int key, int velocity) {
    score.notes.push_back({start, length, ch, key, velocity});
  }
  void Hit(double start, int key, int velocity) {
    score.notes.push_back({start, 0.1, kChDrums, key, velocity});
  }
};

// Renders with room for the release, drops the silent end and fades the last few ms out.
Samples Finish(Effect& e) {
  double end = 0;
  for (const auto& n : e.score.notes) end = std::max(end, n.start + n.length);
  e.score.seconds = end + 1.5;
  Samples s = RenderScore(e.score);
  RemoveSubsonic(s);
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::abs(x));
  // The tail ends where the sound has died 45 dB under its peak (and no sooner than the
  // notes), then fades over 30 ms to silence.
  const float floor = peak * 0.0056f;
  size_t last = s.size();
  while (last > 0 && std::abs(s[last - 1]) < floor) --last;
  const size_t minEnd = static_cast<size_t>((end + 0.02) * kSampleRate);
  const size_t fade = static_cast<size_t>(kFadeSeconds * kSampleRate);
  s.resize(std::min(s.size(), std::max(last, minEnd) + fade));
  const size_t from = s.size() - std::min(fade, s.size());
  for (size_t i = from; i < s.size(); ++i) {
    const double x = static_cast<double>(i + 1 - from) / static_cast<double>(s.size() - from);
    s[i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * x));  // 1 down to 0
  }
  return s;
}

// A sung count: a choir vowel with a bell on its start, a fifth above.
Samples Count(int midi, double length) {
  Effect e;
  e.Voice(0, kChoirAahs).Voice(1, kGlockenspiel);
  e.Note(0, 0, length, midi, 110);
  e.Note(1, 0, length * 0.5, midi + 7, 90);
  return Finish(e);
}

void Arpeggio(Effect& e, int ch, const std::vector<int>& notes, double step, double last,
              int velocity) {
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool end = i + 1 == notes.size();
    e.Note(ch, step * static_cast<double>(i), end ? last : step * 0.9, notes[i], velocity);
  }
}

}  // namespace

std::vector<std::string> SfxNames() {
  return {"click",  "three",  "two",     "one",  "go",   "victory", "gameover", "miss_0",
          "miss_1", "miss_2", "confirm", "coin", "spin", "reward",  "purchase", "locked"};
}

Samples RenderSfx(const std::string& name) {
  Effect e;
  if (name == "click") {
    e.Hit(0, kHighWood, 100);
  } else if (name == "three") {
    return Count(69, 0.32);  // pitches rise with the count: 3, 2, 1, go
  } else if (name == "two") {
    return Count(73, 0.32);
  } else if (name == "one") {
    return Count(76, 0.32);
  } else if (name == "go") {
    e.Voice(0, kBrassSection).Voice(1, kGlockenspiel);
    for (int m : {69, 73, 76, 81}) e.Note(0, 0, 0.5, m, 112);
    e.Note(1, 0, 0.3, 88, 90);
    e.Hit(0, kCrash, 100);
    e.Hit(0, kKick, 100);
  } else if (name == "victory") {
    e.Voice(0, kTrumpet).Voice(1, kBrassSection).Voice(2, kGlockenspiel);
    Arpeggio(e, 0, {72, 76, 79, 84}, 0.13, 0.9, 110);
    for (int m : {60, 64, 67, 72}) e.Note(1, 0.39, 0.9, m, 100);
    Arpeggio(e, 2, {84, 88, 91, 96}, 0.13, 0.5, 80);
    e.Hit(0.39, kCrash, 110);
    e.Hit(0.39, kKick, 100);
  } else if (name == "gameover") {
    // A falling "wah" line on the muted trumpet, the last note held.
    e.Voice(0, kMutedTrumpet).Voice(1, kSynthBass);
    const int notes[] = {67, 66, 65, 62};
    for (int i = 0; i < 4; ++i) {
      e.Note(0, 0.42 * i, i == 3 ? 1.1 : 0.36, notes[i], 105);
      e.Note(1, 0.42 * i, i == 3 ? 1.1 : 0.36, notes[i] - 24, 90);
    }
  } else if (name.rfind("miss_", 0) == 0) {
    // A low buzzy thud: a short synth-bass note on a low tom, a little lower each time.
    const int k = name.back() - '0';
    e.Voice(0, kSynthBass);
    e.Note(0, 0, 0.14 + 0.03 * k, 45 - 2 * k, 120);
    e.Hit(0, kLowTom, 100);
    e.Hit(0, kSnare, 50 + 10 * k);
  } else if (name == "confirm") {
    e.Voice(0, kCelesta);
    Arpeggio(e, 0, {76, 83}, 0.08, 0.2, 110);
  } else if (name == "coin") {
    e.Voice(0, kMusicBox).Voice(1, kGlockenspiel);
    Arpeggio(e, 0, {83, 88}, 0.07, 0.3, 110);
    Arpeggio(e, 1, {83, 88}, 0.07, 0.3, 80);
  } else if (name == "spin") {
    // Ratchet ticks that speed up and then slow down, like a wheel let go.
    double t = 0;
    for (int i = 0; i < 28; ++i) {
      const double x = i / 27.0;
      e.Hit(t, i % 2 ? kClaves : kHighWood, 70 + static_cast<int>(30 * std::sin(x * kPi)));
      t += 0.11 - 0.08 * std::sin(x * kPi);
    }
  } else if (name == "reward") {
    e.Voice(0, kGlockenspiel).Voice(1, kVibraphone);
    Arpeggio(e, 0, {79, 83, 86, 91, 95}, 0.07, 0.6, 105);
    for (int m : {67, 71, 74}) e.Note(1, 0.28, 0.6, m, 85);
    e.Hit(0, kTambourine, 90);
  } else if (name == "purchase") {
    e.Voice(0, kCelesta).Voice(1, kMarimba);
    e.Hit(0, kSnare, 90);
    Arpeggio(e, 0, {88, 91, 96}, 0.06, 0.3, 110);
    Arpeggio(e, 1, {76, 79, 84}, 0.06, 0.3, 90);
  } else if (name == "locked") {
    e.Voice(0, kClarinet);
    e.Note(0, 0, 0.09, 52, 110);
    e.Note(0, 0.12, 0.16, 47, 110);
    e.Hit(0, kSideStick, 80);
  } else {
    throw std::logic_error("unknown sound effect " + name);
  }
  return Finish(e);
}

Samples RenderMenuTheme(uint64_t seed) {
  Rng rng(seed, "menu-theme");
  SongPlan plan;
  plan.bpm = 112;
  plan.minor = false;
  plan.keyRoot = 60 + rng.Int(0, 7);
  plan.progression = {0, 5, 3, 4};
  const int bars = 8;
  plan.totalBeats = bars * 4;
  int funk = 0;
  for (size_t i = 0; i < Grooves().size(); ++i)
    if (Grooves()[i].name == "funk") funk = static_cast<int>(i);
  Band band;
  band.groove = funk;
  band.kit = 0;
  band.bass = 33;          // finger bass
  band.comp = 4;           // electric piano
  band.opponentLead = 11;  // vibraphone: the tune
  const double loop = plan.Seconds(plan.totalBeats);
  plan.musicSeconds = loop + 3.0;
  // A bright tune, chord tones on eighths with rests.
  ChartSection tune{0, plan.totalBeats, false, {}};
  for (int q = 0; q < plan.totalBeats * 2; ++q) {
    if (rng.Chance(0.35)) continue;
    ChartNote n;
    n.beat = q * 0.5;
    const std::vector<int> chord = plan.Chord(static_cast<int>(n.beat / 4));
    n.pitch = chord[static_cast<size_t>(rng.Int(0, 2))] + (rng.Chance(0.3) ? 12 : 0);
    tune.notes.push_back(n);
  }
  plan.sections.push_back(tune);
  Samples out = RenderScore(ArrangeLoop(plan, band));
  // What rings past the end is what the start hears when the loop comes round again.
  const size_t n = static_cast<size_t>(std::lround(loop * kSampleRate));
  for (size_t k = n; k < out.size(); ++k) out[k - n] += out[k];
  out.resize(n);
  // Filter three turns and keep the middle one: the filter is in its steady state at both of
  // its ends, so its end runs into its start.
  Samples three;
  for (int k = 0; k < 3; ++k) three.insert(three.end(), out.begin(), out.end());
  RemoveSubsonic(three);
  return Samples(three.begin() + static_cast<long>(n), three.begin() + static_cast<long>(2 * n));
}

}  // namespace cg
