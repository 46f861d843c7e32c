#include "music.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "loudness.h"
#include "ogg_reader.h"
#include "ogg_writer.h"
#include "onsets.h"
#include "score.h"

namespace cg {

std::vector<double> PlayerNoteTimes(const SongPlan& plan, int difficulty) {
  std::vector<double> out;
  for (const auto& sec : plan.sections) {
    if (!sec.mustHit) continue;
    for (const auto& n : sec.notes) {
      if (n.pitch >= 0 && n.level <= difficulty) out.push_back(plan.Seconds(n.beat));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

Encoded EncodeMastered(const std::vector<float>& s, double lufs, float quality, uint32_t serial,
                       bool loop) {
  // Vorbis rounds peaks up a little; master, decode, and turn the ceiling down until what
  // a player hears stays under the limit.
  Encoded e;
  double ceiling = kTruePeakLimitDb - 1.0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::vector<float> mastered;
    if (loop) {
      // Three turns, mastered together; the middle one has the limiter settled at both ends.
      std::vector<float> three;
      for (int k = 0; k < 3; ++k) three.insert(three.end(), s.begin(), s.end());
      MasterTo(three, lufs, ceiling);
      mastered.assign(three.begin() + static_cast<long>(s.size()),
                      three.begin() + static_cast<long>(2 * s.size()));
    } else {
      mastered = s;
      MasterTo(mastered, lufs, ceiling);
    }
    ZeroMean(mastered);
    e.ogg = EncodeOggVorbis(mastered, quality, serial);
    e.heard = DecodeOggVorbis(e.ogg);
    e.truePeakDb = TruePeakDb(e.heard);
    if (e.truePeakDb < kTruePeakLimitDb - 0.05) break;
    ceiling -= e.truePeakDb - kTruePeakLimitDb + 0.3;
  }
  e.lufs = IntegratedLoudness(e.heard);
  e.dc = MeanOffset(e.heard);
  for (float x : e.heard) e.clipped += std::abs(x) >= 1.0f ? 1 : 0;
  return e;
}

SongMusic MakeSongMusic(const SongSpec& song, const SongPlan& plan, uint32_t serial) {
  const Score score = Arrange(plan, plan.band);
  std::vector<float> mix = RenderScore(score);
  RemoveSubsonic(mix);
  Encoded e = EncodeMastered(mix, kSongLufs, 0.0f, serial);
  SongMusic m;
  m.ogg = std::move(e.ogg);
  const std::vector<float>& heard = e.heard;
  m.figures.truePeakDb = e.truePeakDb;
  SongFigures& f = m.figures;
  f.name = song.nameJson;
  f.ordinal = song.ordinal;
  f.bpm = plan.bpm;
  const Groove& g = Grooves()[static_cast<size_t>(plan.band.groove)];
  f.groove = g.name;
  f.instruments = KitName(plan.band.kit) + ", " + ProgramName(plan.band.bass) + ", " +
                  ProgramName(plan.band.comp) + "; lead " + ProgramName(plan.band.playerLead) +
                  " against " + ProgramName(plan.band.opponentLead);
  f.drums = BodyDrumVector(score, plan);
  f.lufs = e.lufs;
  f.dc = e.dc;
  f.clipped = e.clipped;
  const std::vector<double> onsets = DetectOnsets(heard);
  const double playing = plan.Seconds(plan.totalBeats - plan.introBeats - plan.outroBeats);
  for (int d = 0; d < 3; ++d) {
    const std::vector<double> times = PlayerNoteTimes(plan, d);
    f.sync[static_cast<size_t>(d)] = SyncShare(onsets, times, kSyncToleranceSeconds);
    f.playerNotes[static_cast<size_t>(d)] = static_cast<int>(times.size());
    // Player sections are half the playing time.
    f.density[static_cast<size_t>(d)] = static_cast<double>(times.size()) / (playing / 2);
  }
  return m;
}

namespace {
std::mutex gMu;
std::vector<SongFigures> gFigures;
}  // namespace

void RecordFigures(const SongFigures& f) {
  std::lock_guard<std::mutex> lock(gMu);
  gFigures.push_back(f);
}

std::vector<SongFigures> RecordedFigures() {
  std::lock_guard<std::mutex> lock(gMu);
  std::vector<SongFigures> out = gFigures;
  std::sort(out.begin(), out.end(),
            [](const SongFigures& a, const SongFigures& b) { return a.ordinal < b.ordinal; });
  return out;
}

std::string FiguresSummary(const std::vector<SongFigures>& all) {
  if (all.empty()) return "";
  static const char* kDiff[3] = {"easy", "normal", "hard"};
  std::string out;
  char line[256];
  for (int d = 0; d < 3; ++d) {
    double hit = 0, notes = 0, worst = 2, dmin = 1e9, dmax = 0, dsum = 0;
    std::string worstName;
    for (const auto& f : all) {
      const size_t i = static_cast<size_t>(d);
      hit += f.sync[i] * f.playerNotes[i];
      notes += f.playerNotes[i];
      if (f.sync[i] < worst) {
        worst = f.sync[i];
        worstName = f.name;
      }
      dmin = std::min(dmin, f.density[i]);
      dmax = std::max(dmax, f.density[i]);
      dsum += f.density[i];
    }
    std::snprintf(
        line, sizeof line,
        "contentgen: %-6s sync %.1f %% of player notes within %.0f ms (worst %s %.1f %%); "
        "%.2f notes/s (%.2f-%.2f)\n",
        kDiff[d], 100 * hit / std::max(1.0, notes), kSyncToleranceSeconds * 1000, worstName.c_str(),
        100 * worst, dsum / static_cast<double>(all.size()), dmin, dmax);
    out += line;
  }
  double lo = 0, hi = -100, peak = -100;
  int clipped = 0;
  for (const auto& f : all) {
    lo = std::min(lo, f.lufs);
    hi = std::max(hi, f.lufs);
    peak = std::max(peak, f.truePeakDb);
    clipped += f.clipped;
  }
  std::snprintf(line, sizeof line,
                "contentgen: songs %.1f to %.1f LUFS, highest true peak %.2f dBTP, %d clipped "
                "samples\n",
                lo, hi, peak, clipped);
  out += line;
  return out;
}

std::string FiguresTable(const std::vector<SongFigures>& all) {
  std::string out =
      "| Song | BPM | Groove | Instruments | Notes/s easy, normal, hard | Sync easy, normal, hard "
      "| LUFS | dBTP |\n|---|---|---|---|---|---|---|---|\n";
  char line[512];
  for (const auto& f : all) {
    std::snprintf(
        line, sizeof line,
        "| `%s` | %.0f | %s | %s | %.2f, %.2f, %.2f | %.0f, %.0f, %.0f %% | %.1f | %.1f |\n",
        f.name.c_str(), f.bpm, f.groove.c_str(), f.instruments.c_str(), f.density[0], f.density[1],
        f.density[2], 100 * f.sync[0], 100 * f.sync[1], 100 * f.sync[2], f.lufs, f.truePeakDb);
    out += line;
  }
  return out;
}

}  // namespace cg
