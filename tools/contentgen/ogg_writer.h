#pragma once
// Ogg Vorbis encoding of mono float samples.
#include <cstdint>
#include <vector>

#include "output.h"

namespace cg {

constexpr int kSampleRate = 44100;

/// Encodes `samples` (mono, -1..1, 44100 Hz) at a VBR `quality` (-0.1..1). The stream serial
/// number is fixed by the caller so the bytes are the same on every run.
Bytes EncodeOggVorbis(const std::vector<float>& samples, float quality, uint32_t serial);

}  // namespace cg
