#pragma once
// Music and sound effects, synthesised. All output is mono at kSampleRate.
#include <cstdint>
#include <string>
#include <vector>

#include "charts.h"

namespace cg {

using Samples = std::vector<float>;

/// The menu music. Its last sample runs into its first, so it loops without a seam.
Samples RenderMenuTheme(uint64_t seed);

/// Names of the sound effects; each is written as "Sounds/sfx_<name>".
std::vector<std::string> SfxNames();
Samples RenderSfx(const std::string& name);

// Building blocks shared by the music and the effects.
namespace synth {

enum class Wave { Sine, Reed, Buzz, Bell, Flute, Saw };

struct Voice {
  Wave wave = Wave::Sine;
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.05;
  double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
  double gain = 0.2;
};

double MidiHz(double midi);
/// Adds one note starting at `start` seconds, held for `length` seconds plus the release.
void AddTone(Samples& out, double start, double length, double hz, const Voice& v,
             double glideTo = 0);
void AddKick(Samples& out, double start, double gain);
void AddSnare(Samples& out, double start, double gain, uint32_t seed);
void AddHat(Samples& out, double start, double gain, double decay, uint32_t seed);
void AddCrash(Samples& out, double start, double gain, uint32_t seed);
/// Soft-clips and scales so the loudest sample sits at `peak`.
void Master(Samples& s, double peak);

}  // namespace synth
}  // namespace cg
