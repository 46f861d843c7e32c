#pragma once
// The menu music and the sound effects, played by the same General MIDI band through
// FluidSynth as the songs and high-passed; the caller masters them like the songs. All output is
// mono at kSampleRate.
#include <cstdint>
#include <string>
#include <vector>

namespace cg {

using Samples = std::vector<float>;

constexpr double kMenuLufs = -16.0;
constexpr double kEffectLufs = -16.0;

/// The menu music: 8 bars at 112 BPM. Its last sample runs into its first (the ring of the
/// last bar is folded onto the start and it is mastered as a loop), so it loops without a
/// seam. Not yet
/// levelled (to kMenuLufs, as a loop).
Samples RenderMenuTheme(uint64_t seed);

/// Names of the sound effects; each is written as "Sounds/sfx_<name>".
std::vector<std::string> SfxNames();
/// One effect, high-passed and ending in a short fade; not yet levelled (to kEffectLufs).
Samples RenderSfx(const std::string& name);

}  // namespace cg
