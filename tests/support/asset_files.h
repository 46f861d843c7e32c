#pragma once
// Small asset files made in tests, so engine tests do not depend on the generated content.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tugbeat::test {

using Bytes = std::vector<uint8_t>;

/// An RGBA PNG of one colour (0xRRGGBBAA).
Bytes MakePng(int width, int height, uint32_t rgba = 0xff0000ffu);
/// Ogg Vorbis of a sine tone, exactly `frames` sample frames long.
Bytes MakeOgg(int frames, int rate = 22050, int channels = 1);
/// 16-bit PCM WAV; `samples` interleaved.
Bytes MakeWav(const std::vector<int16_t>& samples, int rate, int channels);
Bytes ToBytes(const std::string& text);

void WriteFile(const std::string& path, const Bytes& data);
void WriteFile(const std::string& path, const std::string& text);
/// A zip archive of (entry name, data) in order; PNG and Ogg entries stored, the rest deflated.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, Bytes>>& entries);

}  // namespace tugbeat::test
