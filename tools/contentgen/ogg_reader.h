#pragma once
// Decoding our own Ogg Vorbis output, so levels are checked on what a player hears.
#include <vector>

#include "output.h"

namespace cg {

/// Mono samples of an Ogg Vorbis stream (the first channel); empty when it does not decode.
std::vector<float> DecodeOggVorbis(const Bytes& ogg);

}  // namespace cg
