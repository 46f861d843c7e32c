#pragma once
// A click track made on the spot, as WAV bytes or as an MP3 encoded by the lame command.
#include <cstdint>
#include <string>
#include <vector>

namespace tugbeat::test {

/// 16-bit mono WAV at `rate`: silence of `seconds` with a 4 ms burst starting at each click.
std::vector<uint8_t> ClickTrackWav(const std::vector<double>& clicks, double seconds,
                                   int rate = 44100);
/// The WAV encoded by lame with `lameArgs` (for example "-b 128" or "-V 2") in `dir`; empty
/// when the encoder fails.
std::vector<uint8_t> EncodeMp3(const std::vector<uint8_t>& wav, const std::string& lameArgs,
                               const std::string& dir);
/// The start of every burst in interleaved `samples`: where the level first rises past half
/// the loudest, after at least 0.1 s below it.
std::vector<double> ClickOnsets(const std::vector<float>& samples, int channels, int rate);

}  // namespace tugbeat::test
