// The music as a player hears it: two songs made again by the real generator, decoded and
// measured from the outside for loudness, peaks and how well the attacks meet the charts
// (with aubio's stock onset detector, which was never tuned on this game's output); and the
// packaged effects matched in loudness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "generated_files.h"
#include "loudness.h"
#include "ogg_reader.h"
#include "onsets.h"

namespace {
namespace fs = std::filesystem;

std::vector<float> Decode(const std::optional<std::string>& bytes) {
  if (!bytes) return {};
  return cg::DecodeOggVorbis(cg::Bytes(bytes->begin(), bytes->end()));
}

// Player-note times in seconds, one per note (a chord counts twice).
std::vector<double> PlayerSeconds(const gen::Chart& c, double valueBeat) {
  std::vector<double> out;
  for (const auto& sec : c.sections)
    for (const gen::Note& n : sec)
      if (n.mustHit && n.lane >= 0) out.push_back(n.time / valueBeat);
  std::sort(out.begin(), out.end());
  return out;
}

// Writes mono 16-bit PCM at 44100 Hz.
void WriteWav(const fs::path& path, const std::vector<float>& s) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(44100);
  u32(44100 * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float x : s) {
    const float c = std::clamp(x, -1.0f, 1.0f);
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
}

// Onset times that aubio's `aubioonset` finds with its default method and settings; empty
// (and a test failure) when the tool is not installed.
std::vector<double> AubioOnsets(const fs::path& wav) {
  std::vector<double> out;
  const std::string cmd = "aubioonset -i '" + wav.string() + "' 2>/dev/null";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  double t = 0;
  while (std::fscanf(p, "%lf", &t) == 1) out.push_back(t);
  const int status = ::pclose(p);
  EXPECT_EQ(status, 0) << "aubioonset failed: install aubio-tools (scripts/setup.sh)";
  std::sort(out.begin(), out.end());
  return out;
}

class GeneratedMusic : public ::testing::Test {
 protected:
  // One packaged song (slow, swung: its offbeats are triplets) and one streamed song (fast,
  // with sixteenths), generated afresh.
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("tugbeat-music-" + std::to_string(::getpid()));
    const std::string cmd = std::string(TUGBEAT_CONTENTGEN_BIN) + " --assets " +
                            (dir_ / "assets").string() + " --bundles " +
                            (dir_ / "bundles").string() +
                            " --seed 20261223 --only charts,music --songs VelvetCaw,GlitchVeil"
                            " --jobs 2 > " +
                            (dir_ / "log.txt").string() + " 2>&1";
    fs::create_directories(dir_);
    status_ = std::system(cmd.c_str());
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static std::optional<std::string> Fresh(const std::string& nameJson, bool streamed) {
    if (!streamed)
      return gen::ReadFile((dir_ / "assets/Sounds" / ("Inst-" + nameJson + ".ogg")).string());
    return gen::ZipEntry((dir_ / "bundles/Android" / ("inst-" + nameJson)).string(),
                         "Inst-" + nameJson + ".mp3");
  }
  static std::optional<std::string> Built(const std::string& nameJson, bool streamed) {
    if (!streamed) return gen::ReadFile(gen::Assets("Sounds/Inst-" + nameJson + ".ogg"));
    return gen::ZipEntry(gen::Served("Android/inst-" + nameJson), "Inst-" + nameJson + ".mp3");
  }

  static inline fs::path dir_;
  static inline int status_ = -1;
};

TEST_F(GeneratedMusic, TwoSongsAreLevelledAndTheirAttacksMeetThePlayerNotes) {
  ASSERT_EQ(status_, 0) << gen::ReadFile((dir_ / "log.txt").string()).value_or("no log");
  for (const auto& [name, streamed] : {std::pair{"VelvetCaw", false}, {"GlitchVeil", true}}) {
    SCOPED_TRACE(name);
    const auto fresh = Fresh(name, streamed);
    ASSERT_TRUE(fresh.has_value());
    // Same seed, same bytes: the build's copy came from an earlier run of the same generator.
    EXPECT_TRUE(fresh == Built(name, streamed)) << "rendering is not deterministic";
    const std::vector<float> heard = Decode(fresh);
    ASSERT_GT(heard.size(), 44100u * 50);
    EXPECT_NEAR(cg::IntegratedLoudness(heard), -14.0, 1.0);
    EXPECT_LT(cg::TruePeakDb(heard), -1.0);
    EXPECT_LT(cg::SamplePeakDb(heard), 0.0) << "clipped samples";

    const std::vector<double> onsets = cg::DetectOnsets(heard);
    for (const auto& suffix : gen::Suffixes()) {
      const gen::Chart c = gen::ReadChart(name, suffix);
      const double valueBeat = c.doc["song"]["valueBeat"].get<double>();
      EXPECT_GE(cg::SyncShare(onsets, PlayerSeconds(c, valueBeat), 0.020), 0.90) << suffix;
    }
    // No offset: the mix is high-passed below 20 Hz before it is mastered.
    double sum = 0;
    for (float x : heard) sum += x;
    EXPECT_LT(std::abs(sum / static_cast<double>(heard.size())), 0.001) << "DC offset";
    // Nothing sounds on the very first samples: the song counts itself in.
    double start = 0;
    for (size_t i = 0; i < 4410; ++i)
      start = std::max(start, static_cast<double>(std::abs(heard[i])));
    EXPECT_LT(start, 0.05);
  }
}

// Measured from outside: aubio's default onset method finds an attack within 20 ms of
// nearly every player note, the notes between the eighths included.
TEST_F(GeneratedMusic, AnOutsideOnsetDetectorHearsAnAttackOnEveryPlayerNote) {
  ASSERT_EQ(status_, 0) << gen::ReadFile((dir_ / "log.txt").string()).value_or("no log");
  size_t heardAll = 0, notesAll = 0, heardBetween = 0, notesBetween = 0;
  for (const auto& [name, streamed] : {std::pair{"VelvetCaw", false}, {"GlitchVeil", true}}) {
    SCOPED_TRACE(name);
    const fs::path wav = dir_ / (std::string(name) + ".wav");
    WriteWav(wav, Decode(Fresh(name, streamed)));
    const std::vector<double> onsets = AubioOnsets(wav);
    ASSERT_FALSE(onsets.empty());
    auto heard = [&](double t) {
      auto it = std::lower_bound(onsets.begin(), onsets.end(), t - 0.020);
      return it != onsets.end() && *it <= t + 0.020;
    };
    for (const auto& suffix : gen::Suffixes()) {
      const gen::Chart c = gen::ReadChart(name, suffix);
      const double valueBeat = c.doc["song"]["valueBeat"].get<double>();
      const double bpm = c.doc["song"]["bpm"].get<double>();
      const std::vector<double> times = PlayerSeconds(c, valueBeat);
      size_t hit = 0;
      for (double t : times) {
        const bool h = heard(t);
        hit += h ? 1 : 0;
        // Off the eighths: a sixteenth, or a triplet that is not the swung offbeat.
        const double beats = t * bpm / 60.0, in = beats - std::floor(beats + 1e-3);
        const bool between = std::abs(in) > 0.02 && std::abs(in - 1) > 0.02 &&
                             std::abs(in - 0.5) > 0.02 && std::abs(in - 2.0 / 3) > 0.02;
        if (between && suffix == "-hard") {
          heardBetween += h ? 1 : 0;
          ++notesBetween;
        }
      }
      ASSERT_FALSE(times.empty());
      const double share = static_cast<double>(hit) / static_cast<double>(times.size());
      EXPECT_GE(share, 0.90) << suffix;
      heardAll += hit;
      notesAll += times.size();
    }
  }
  EXPECT_GE(static_cast<double>(heardAll) / static_cast<double>(notesAll), 0.97);
  ASSERT_GT(notesBetween, 20u);
  EXPECT_GE(static_cast<double>(heardBetween) / static_cast<double>(notesBetween), 0.90);
}

TEST(GeneratedMusicMeasures, LoudnessPeakAndOnsetsOfKnownSignals) {
  // A 1 kHz sine at full scale reads -3.01 LUFS after K-weighting (+0.69 dB at 1 kHz).
  std::vector<float> sine(44100 * 3);
  for (size_t i = 0; i < sine.size(); ++i)
    sine[i] = static_cast<float>(std::sin(2 * M_PI * 1000.0 * i / 44100.0));
  EXPECT_NEAR(cg::IntegratedLoudness(sine), -3.01, 0.1);
  for (float& x : sine) x *= 0.1f;
  EXPECT_NEAR(cg::IntegratedLoudness(sine), -23.01, 0.1);
  EXPECT_LE(cg::IntegratedLoudness(std::vector<float>(44100, 0.0f)), -70.0);

  // A sine at a quarter of the rate sampled off its crests: samples read -3 dB, the
  // reconstructed wave reaches 0 dBTP.
  std::vector<float> quarter(4410);
  for (size_t i = 0; i < quarter.size(); ++i)
    quarter[i] = static_cast<float>(std::sin(M_PI / 2 * i + M_PI / 4));
  EXPECT_NEAR(cg::SamplePeakDb(quarter), -3.01, 0.05);
  EXPECT_NEAR(cg::TruePeakDb(quarter), 0.0, 0.3);

  // Short 3 kHz pings every 0.5 s are found within a few milliseconds; silence has no onsets.
  std::vector<float> clicks(44100 * 3, 0.0f);
  for (int k = 1; k <= 5; ++k)
    for (size_t i = 0; i < 400; ++i)
      clicks[static_cast<size_t>(k * 22050) + i] =
          0.5f * std::exp(-static_cast<float>(i) / 80.0f) *
          static_cast<float>(std::sin(2 * M_PI * 3000.0 * static_cast<double>(i) / 44100.0));
  const auto found = cg::DetectOnsets(clicks);
  ASSERT_EQ(found.size(), 5u);
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(found[static_cast<size_t>(k - 1)], k * 0.5, 0.01);
  EXPECT_DOUBLE_EQ(cg::SyncShare(found, {0.5, 1.0, 1.3}, 0.02), 2.0 / 3.0);
  EXPECT_TRUE(cg::DetectOnsets(std::vector<float>(44100, 0.0f)).empty());
}

double Mean(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += x;
  return s.empty() ? 0.0 : sum / static_cast<double>(s.size());
}

double PeakOf(const std::vector<float>& s, size_t from, size_t to) {
  double peak = 0;
  for (size_t i = from; i < to && i < s.size(); ++i)
    peak = std::max(peak, static_cast<double>(std::abs(s[i])));
  return peak;
}

TEST(GeneratedMusicEffects, EveryEffectIsWithinThreeDecibelsOfTheOthersCentredAndFadedOut) {
  double lo = 100, hi = -100;
  std::string quietest, loudest;
  for (const char* name :
       {"click", "three", "two", "one", "go", "victory", "gameover", "miss_0", "miss_1", "miss_2",
        "confirm", "coin", "spin", "reward", "purchase", "locked"}) {
    const std::vector<float> s =
        Decode(gen::ReadFile(gen::Assets(std::string("Sounds/sfx_") + name + ".ogg")));
    ASSERT_FALSE(s.empty()) << name;
    const double lufs = cg::IntegratedLoudness(s);
    if (lufs < lo) {
      lo = lufs;
      quietest = name;
    }
    if (lufs > hi) {
      hi = lufs;
      loudest = name;
    }
    EXPECT_LT(cg::TruePeakDb(s), -1.0) << name;
    EXPECT_LT(std::abs(Mean(s)), 0.001) << name << ": DC offset";
    // It fades out rather than stopping: its last 5 ms are 40 dB under its peak.
    const double peak = PeakOf(s, 0, s.size());
    EXPECT_LT(PeakOf(s, s.size() - 220, s.size()), peak * 0.01) << name << " ends abruptly";
  }
  EXPECT_LE(hi - lo, 3.0) << quietest << " " << lo << " LUFS, " << loudest << " " << hi << " LUFS";
}

TEST(GeneratedMusicEffects, TheMenuThemeIsLevelledCentredAndLoopsWithoutASeam) {
  const std::vector<float> s = Decode(gen::ReadFile(gen::Assets("Sounds/menu_theme.ogg")));
  ASSERT_GT(s.size(), 44100u * 16);
  EXPECT_NEAR(cg::IntegratedLoudness(s), -16.0, 1.0);
  EXPECT_LT(cg::TruePeakDb(s), -1.0);
  EXPECT_LT(std::abs(Mean(s)), 0.001) << "DC offset";
  // The step from its last sample to its first is no bigger than steps inside the clip, and
  // the music goes on across the seam: no gap on either side.
  std::vector<double> steps;
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  std::sort(steps.begin(), steps.end());
  EXPECT_LE(std::abs(s.front() - s.back()), steps[steps.size() * 999 / 1000]);
  const size_t ms50 = 2205;
  const double before = PeakOf(s, s.size() - ms50, s.size()), after = PeakOf(s, 0, ms50);
  EXPECT_GT(before, 0.02);
  EXPECT_GT(after, 0.02);
}

}  // namespace
