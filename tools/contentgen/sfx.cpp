// Short sound effects for the menus, the countdown and the result screens.
#include <cmath>
#include <stdexcept>

#include "loudness.h"
#include "ogg_writer.h"
#include "synth.h"

namespace cg {
using namespace synth;

namespace {

// All effects sit a little under the songs, and level with each other.
constexpr double kEffectLufs = -16.0;

Voice Beep(Wave w, double gain, double release) {
  Voice v;
  v.wave = w;
  v.attack = 0.005;
  v.decay = 0.08;
  v.sustain = 0.7;
  v.release = release;
  v.gain = gain;
  return v;
}

// A "sung" count: a vowel-like tone that glides up into its pitch, with a fifth on top.
Samples Count(double midi, double length) {
  Samples s;
  Voice v = Beep(Wave::Reed, 0.35, 0.12);
  v.vibratoHz = 6;
  v.vibratoDepth = 0.2;
  AddTone(s, 0, length, MidiHz(midi - 2), v, MidiHz(midi));
  AddTone(s, 0.01, length, MidiHz(midi + 7), Beep(Wave::Bell, 0.18, 0.12));
  return s;
}

Samples Arpeggio(const std::vector<double>& notes, double step, double last, Wave w, double gain) {
  Samples s;
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool end = i + 1 == notes.size();
    AddTone(s, step * static_cast<double>(i), end ? last : step * 0.9, MidiHz(notes[i]),
            Beep(w, gain, end ? 0.5 : 0.05));
  }
  return s;
}

}  // namespace

std::vector<std::string> SfxNames() {
  return {"click",  "three",  "two",     "one",  "go",   "victory", "gameover", "miss_0",
          "miss_1", "miss_2", "confirm", "coin", "spin", "reward",  "purchase", "locked"};
}

Samples RenderSfx(const std::string& name) {
  Samples s;
  if (name == "click") {
    AddTone(s, 0, 0.012, 1800, Beep(Wave::Sine, 0.5, 0.03));
    AddTone(s, 0, 0.01, 3600, Beep(Wave::Sine, 0.2, 0.015));
  } else if (name == "three") {
    s = Count(69, 0.32);  // pitches rise with the count: 3, 2, 1, go
  } else if (name == "two") {
    s = Count(73, 0.32);
  } else if (name == "one") {
    s = Count(76, 0.32);
  } else if (name == "go") {
    s = Count(81, 0.5);
    AddTone(s, 0, 0.5, MidiHz(76), Beep(Wave::Bell, 0.18, 0.3));
    AddCrash(s, 0, 0.35, 11);
  } else if (name == "victory") {
    s = Arpeggio({72, 76, 79, 84}, 0.13, 0.8, Wave::Bell, 0.3);
    for (double m : {72.0, 76.0, 79.0}) {
      AddTone(s, 0.39, 0.8, MidiHz(m), Beep(Wave::Flute, 0.12, 0.6));
    }
    AddCrash(s, 0.39, 0.3, 5);
  } else if (name == "gameover") {
    Voice v = Beep(Wave::Buzz, 0.22, 0.3);
    v.vibratoHz = 5;
    v.vibratoDepth = 0.4;
    const double notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
      AddTone(s, 0.42 * i, i == 3 ? 1.1 : 0.36, MidiHz(notes[i]), v, i == 3 ? MidiHz(62) : 0.0);
    }
  } else if (name.rfind("miss_", 0) == 0) {
    const int k = name.back() - '0';
    Voice v = Beep(Wave::Buzz, 0.35, 0.08);
    AddTone(s, 0, 0.14 + 0.03 * k, MidiHz(50 - 2 * k), v, MidiHz(38 - 2 * k));
    AddSnare(s, 0, 0.25, 70 + static_cast<uint32_t>(k));
  } else if (name == "confirm") {
    s = Arpeggio({76, 83}, 0.08, 0.15, Wave::Bell, 0.3);
  } else if (name == "coin") {
    s = Arpeggio({83, 88}, 0.07, 0.25, Wave::Reed, 0.22);
  } else if (name == "spin") {
    // Ratchet ticks that speed up and then slow down, like a wheel let go.
    double t = 0;
    for (int i = 0; i < 28; ++i) {
      const double x = i / 27.0;
      const double gap = 0.11 - 0.08 * std::sin(x * 3.14159265);
      AddTone(s, t, 0.008, 2600 - 400 * x, Beep(Wave::Sine, 0.3, 0.02));
      t += gap;
    }
  } else if (name == "reward") {
    s = Arpeggio({79, 83, 86, 91, 95}, 0.07, 0.6, Wave::Bell, 0.24);
    AddHat(s, 0, 0.2, 0.3, 9);
  } else if (name == "purchase") {
    AddSnare(s, 0, 0.3, 21);
    Samples c = Arpeggio({88, 91, 96}, 0.06, 0.3, Wave::Bell, 0.26);
    s.resize(std::max(s.size(), c.size()), 0.0f);
    for (size_t i = 0; i < c.size(); ++i) s[i] += c[i];
  } else if (name == "locked") {
    AddTone(s, 0, 0.09, MidiHz(52), Beep(Wave::Reed, 0.3, 0.03));
    AddTone(s, 0.12, 0.14, MidiHz(47), Beep(Wave::Reed, 0.3, 0.06));
  } else {
    throw std::logic_error("unknown sound effect " + name);
  }
  // Soft-clip first, then bring every effect to one loudness under a safe peak.
  Master(s, 0.85);
  MasterTo(s, kEffectLufs, -2.0);
  return s;
}

}  // namespace cg
