/*
 * Makes a WAV with short bursts at known times, can turn it into an MP3 with the lame command, and
 * finds the bursts again in decoded samples. A test can thus compare the times it asked for with
 * those that come out of a decoder.
 */
#include "support/click_track.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tugbeat::test {

namespace {
// Writes the lowest bytes of v, low byte first, as WAV expects.
void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> ClickTrackWav(const std::vector<double>& clicks, double seconds, int rate) {
  const auto frames = static_cast<size_t>(seconds * rate);
  std::vector<int16_t> pcm(frames, 0);
  // 1/250 s is 4 ms, or 176 frames at 44100 Hz.
  const int burst = rate / 250;
  for (double c : clicks) {
    const auto at = static_cast<size_t>(std::lround(c * rate));
    // A burst that reaches the end of the track is cut there. The phase of 1.0 makes its first
    // sample about 20195, already above half the peak of 24000, so ClickOnsets can find the burst
    // at its very first frame.
    for (int i = 0; i < burst && at + i < frames; ++i)
      pcm[at + i] = static_cast<int16_t>(24000 * std::sin(2 * M_PI * 2000.0 * i / rate + 1.0));
  }
  const auto data = static_cast<uint32_t>(frames * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + data);  // the header and the samples, in one allocation
  Put(b, "RIFF");
  Put(b, 36 + data, 4);
  Put(b, "WAVE");
  Put(b, "fmt ");
  Put(b, 16, 4);
  Put(b, 1, 2);
  Put(b, 1, 2);
  Put(b, static_cast<uint32_t>(rate), 4);
  Put(b, static_cast<uint32_t>(rate * 2), 4);
  Put(b, 2, 2);
  Put(b, 16, 2);
  Put(b, "data");
  Put(b, data, 4);
  for (int16_t s : pcm) Put(b, static_cast<uint16_t>(s), 2);
  return b;
}

std::vector<uint8_t> EncodeMp3(const std::vector<uint8_t>& wav, const std::string& lameArgs,
                               const std::string& dir) {
  const std::string in = dir + "/click.wav", out = dir + "/click.mp3";
  {
    // The inner scope closes the file, so all bytes are written before lame reads it.
    std::ofstream f(in, std::ios::binary);
    f.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  }
  // An old result must not pass for the new one.
  std::filesystem::remove(out);
  // lameArgs stays unquoted so that the shell splits it into separate options.
  const std::string cmd = "lame --quiet " + lameArgs + " '" + in + "' '" + out + "'";
  if (std::system(cmd.c_str()) != 0) return {};
  std::ifstream f(out, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::vector<double> ClickOnsets(const std::vector<float>& samples, int channels, int rate) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  std::vector<double> onsets;
  const auto quiet = static_cast<size_t>(rate / 10);
  // Starting at the full gap lets a burst at frame 0 count.
  size_t sinceLoud = quiet;
  for (size_t f = 0; f * channels < samples.size(); ++f) {
    // Only the first channel is tested, though the peak covers all of them. The sine dips below
    // half within a burst, but far more briefly than the 0.1 s gap (4410 frames at 44100 Hz), so a
    // burst gives one onset.
    if (std::fabs(samples[f * channels]) > loudest / 2) {
      if (sinceLoud >= quiet) onsets.push_back(static_cast<double>(f) / rate);
      sinceLoud = 0;
    } else {
      ++sinceLoud;
    }
  }
  return onsets;
}

}  // namespace tugbeat::test
