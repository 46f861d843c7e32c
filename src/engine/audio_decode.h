#pragma once
// Audio clips from Ogg Vorbis, WAV or MP3 bytes. The format is told by the bytes, not the
// name: bundles carry Ogg data under ".mp3" names.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/resources.h"

namespace eng::detail {

/// About six minutes of stereo at 44.1 kHz (128 MB of samples): longer than any song.
inline constexpr uint64_t kMaxDecodedSamples = 32u << 20;

enum class AudioFormat { Unknown, Vorbis, Wav, Mp3 };
AudioFormat SniffAudio(const std::vector<uint8_t>& bytes);

struct AudioInfo {
  double length = 0;  // seconds
  int frequency = 0;
  int channels = 0;
};

/// Length, rate and channels without decoding; false (with `error` set) on bad bytes.
/// `timing` matters to MP3 only.
bool ProbeAudio(const std::vector<uint8_t>& bytes, AudioInfo& info, std::string& error,
                Mp3Timing timing = Mp3Timing::Gapless);
/// Interleaved float samples; false (with `error` set) on bad bytes. With `ready`, the frames
/// decoded so far are published there as they come (see DecodeVorbis), for a reader on
/// another thread.
bool DecodeAudio(const std::vector<uint8_t>& bytes, std::vector<float>& out, std::string& error,
                 std::atomic<size_t>* ready = nullptr, Mp3Timing timing = Mp3Timing::Gapless);

/// A clip over the bytes; null (and an error logged naming `what`) when they are neither Ogg
/// Vorbis, WAV nor MP3, or do not read.
std::shared_ptr<AudioClip> MakeClip(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                    const std::string& what);

}  // namespace eng::detail
