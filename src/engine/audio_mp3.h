#pragma once
// MP3 clips through libmpg123, under either of the two timings charts are made against. Builds
// without libmpg123 (the web build) read no MP3: the calls fail and say so.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/resources.h"

namespace eng::detail {

struct AudioInfo;

/// MPEG audio by its first bytes: an ID3v2 tag or a layer I-III frame header.
bool LooksLikeMp3(const std::vector<uint8_t>& bytes);
bool ProbeMp3(const std::vector<uint8_t>& bytes, Mp3Timing timing, AudioInfo& info,
              std::string& error);
/// As DecodeAudio; at most `maxSamples` interleaved samples.
bool DecodeMp3(const std::vector<uint8_t>& bytes, Mp3Timing timing, uint64_t maxSamples,
               std::vector<float>& out, std::string& error, std::atomic<size_t>* ready);

}  // namespace eng::detail
