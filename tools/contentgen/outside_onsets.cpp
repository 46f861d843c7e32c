/*
 * Runs aubioonset on a song and returns the onsets it prints. OutsideOnsets writes the samples to
 * a temporary WAV file, reads the tool's output through a pipe and deletes the file. The atomic
 * switch is for callers to ask; OutsideOnsets itself does not check it.
 */
#include "outside_onsets.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ogg_writer.h"

namespace cg {

namespace {
std::atomic<bool> gOn{false};

// Mono 16-bit PCM.
bool WriteWav(const std::string& path, const std::vector<float>& s) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte head: 36 header bytes plus the data.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float x : s) {
    // Without the clamp, a decoded sample past full scale would wrap to the opposite sign.
    const float c = std::clamp(x, -1.0f, 1.0f);
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  return static_cast<bool>(out);
}
}  // namespace

void UseOutsideDetector(bool on) { gOn = on; }
bool OutsideDetectorOn() { return gOn; }

std::optional<std::vector<double>> OutsideOnsets(const std::vector<float>& s,
                                                 const std::string& tag) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("contentgen-" + std::to_string(::getpid()) + "-" + tag + ".wav"))
                               .string();
  if (!WriteWav(path, s)) return std::nullopt;
  const std::string cmd = "aubioonset -i '" + path + "' 2>/dev/null";
  std::vector<double> out;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  // Stays -1 if popen fails, so that case returns nothing, just like a non-zero exit.
  int status = -1;
  if (p) {
    double t = 0;
    while (std::fscanf(p, "%lf", &t) == 1) out.push_back(t);
    status = ::pclose(p);
  }
  // Removed before the status check, so a failed run leaves no file behind.
  std::filesystem::remove(path);
  if (status != 0) return std::nullopt;
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace cg
