/*
 * Turns a song plan into an encoded track with figures measured on its decoded audio, then turns
 * the figures of a run into report text. MakeSongMusic renders the mix and passes it to
 * EncodeMastered; the loudness, peak and onset checks use the samples decoded from that encode. It
 * just returns the figures: a caller puts them in the mutex-guarded list with RecordFigures and
 * reads them back with RecordedFigures. FiguresSummary and FiguresTable work on the list they are
 * given, not on the shared one.
 */
#include "music.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "loudness.h"
#include "ogg_reader.h"
#include "ogg_writer.h"
#include "onsets.h"
#include "outside_onsets.h"
#include "score.h"

namespace cg {

std::vector<double> PlayerNoteTimes(const SongPlan& plan, int difficulty) {
  std::vector<double> out;
  for (const auto& sec : plan.sections) {
    if (!sec.mustHit) continue;
    for (const auto& n : sec.notes) {
      // Levels nest: difficulty 2 takes levels 0, 1 and 2, difficulty 0 just level 0. A note with
      // a negative pitch is not counted at any difficulty.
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
  // Starts at -2 dB, one below the limit, so that the first encode has room for the peaks Vorbis
  // adds.
  double ceiling = kTruePeakLimitDb - 1.0;
  // At most five encodes. The figures below describe the last one made, whether or not it met the
  // limit.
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
    // Done before the encode, so any shift this gives the peaks is part of what TruePeakDb
    // measures.
    ZeroMean(mastered);
    e.ogg = EncodeOggVorbis(mastered, quality, serial);
    e.heard = DecodeOggVorbis(e.ogg);
    e.truePeakDb = TruePeakDb(e.heard);
    if (e.truePeakDb < kTruePeakLimitDb - 0.05) break;
    // Lowers the ceiling by the overshoot plus 0.3 dB. With a decoded peak of -0.8 against -1.0
    // that is 0.2 + 0.3, so -2.0 becomes -2.5.
    ceiling -= e.truePeakDb - kTruePeakLimitDb + 0.3;
  }
  e.lufs = IntegratedLoudness(e.heard);
  e.dc = MeanOffset(e.heard);
  // Decoded floats are not bounded to -1..1, so samples at or past full scale can still be counted
  // here.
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
  // Just e.ogg has been moved from; the samples in e.heard are still intact, and e must outlive
  // this reference.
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
  // Seconds between the intro and the outro, the base for the densities below.
  const double playing = plan.Seconds(plan.totalBeats - plan.introBeats - plan.outroBeats);
  for (int d = 0; d < 3; ++d) {
    const std::vector<double> times = PlayerNoteTimes(plan, d);
    f.sync[static_cast<size_t>(d)] = SyncShare(onsets, times, kSyncToleranceSeconds);
    f.playerNotes[static_cast<size_t>(d)] = static_cast<int>(times.size());
    // Player sections are half the playing time.
    f.density[static_cast<size_t>(d)] = static_cast<double>(times.size()) / (playing / 2);
  }
  // If the detector is off or returns nothing, f.heard keeps its -1 values, which both reports
  // read as not measured.
  if (OutsideDetectorOn()) {
    if (const auto outside = OutsideOnsets(heard, song.nameJson)) {
      for (int d = 0; d < 3; ++d) {
        const std::vector<double> times = PlayerNoteTimes(plan, d);
        f.heard[static_cast<size_t>(d)] = SyncShare(*outside, times, kSyncToleranceSeconds);
      }
      for (double t : PlayerNoteTimes(plan, 2)) {
        // The 1e-3 makes a note a hair before a beat count as on it: 2.9995 gives -0.0005, not
        // 0.9995.
        const double beats = t / plan.SecondsPerBeat(), in = beats - std::floor(beats + 1e-3);
        // In beats, the off-beat eighth is at 2/3 in a groove of three steps and at 1/2 otherwise.
        // What passes the test below is then a place such as 1/3, or 1/4 and 3/4.
        const double eighth = plan.stepsPerBeat == 3 ? 2.0 / 3 : 0.5;
        if (std::abs(in) < 0.02 || std::abs(in - 1) < 0.02 || std::abs(in - eighth) < 0.02)
          continue;
        ++f.betweenNotes;
        // With a one-note list SyncShare gives 0 or 1, so this counts single notes.
        f.betweenHeard += SyncShare(*outside, {t}, kSyncToleranceSeconds) > 0 ? 1 : 0;
      }
    }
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

// Returns a copy sorted by ordinal, so the report order does not depend on which song was recorded
// first.
std::vector<SongFigures> RecordedFigures() {
  std::lock_guard<std::mutex> lock(gMu);
  std::vector<SongFigures> out = gFigures;
  std::sort(out.begin(), out.end(),
            [](const SongFigures& a, const SongFigures& b) { return a.ordinal < b.ordinal; });
  return out;
}

namespace {
// The most alike other song by drums: its correlation and name.
std::pair<double, std::string> NearestDrums(const std::vector<SongFigures>& all, size_t i) {
  // This pair is returned as it is when no other song can be compared, so callers can get the name
  // "-".
  std::pair<double, std::string> best{-1, "-"};
  for (size_t j = 0; j < all.size(); ++j) {
    if (j == i || all[i].drums.empty() || all[j].drums.empty()) continue;
    const double r = Correlation(all[i].drums, all[j].drums);
    if (r > best.first) best = {r, all[j].name};
  }
  return best;
}
}  // namespace

std::string FiguresSummary(const std::vector<SongFigures>& all) {
  if (all.empty()) return "";
  static const char* kDiff[3] = {"easy", "normal", "hard"};
  std::string out;
  char line[320];
  for (int d = 0; d < 3; ++d) {
    const size_t i = static_cast<size_t>(d);
    // The worst share starts at 2, above any real share, so the first song always replaces it;
    // dmin starts high for the same reason.
    double hit = 0, notes = 0, worst = 2, dmin = 1e9, dmax = 0, dsum = 0;
    double outHit = 0, outNotes = 0, outWorst = 2;
    std::string worstName, outWorstName;
    for (const auto& f : all) {
      // Share times notes gives back the number of hits, so long songs weigh more. 90 % of 100
      // notes and 100 % of 300 make 390 of 400, or 97.5 %, not the 95 % a plain mean would give.
      hit += f.sync[i] * f.playerNotes[i];
      notes += f.playerNotes[i];
      if (f.sync[i] < worst) {
        worst = f.sync[i];
        worstName = f.name;
      }
      // Songs without a measurement are left out of both sums; their -1 would otherwise pull the
      // share down.
      if (f.heard[i] >= 0) {
        outHit += f.heard[i] * f.playerNotes[i];
        outNotes += f.playerNotes[i];
        if (f.heard[i] < outWorst) {
          outWorst = f.heard[i];
          outWorstName = f.name;
        }
      }
      dmin = std::min(dmin, f.density[i]);
      dmax = std::max(dmax, f.density[i]);
      dsum += f.density[i];
    }
    // The 1.0 floor avoids dividing by zero when no song has notes at this difficulty.
    std::snprintf(
        line, sizeof line,
        "contentgen: %-6s sync %.1f %% of player notes within %.0f ms (worst %s %.1f %%); "
        "%.2f notes/s (%.2f-%.2f)\n",
        kDiff[d], 100 * hit / std::max(1.0, notes), kSyncToleranceSeconds * 1000, worstName.c_str(),
        100 * worst, dsum / static_cast<double>(all.size()), dmin, dmax);
    out += line;
    if (outNotes > 0) {
      std::snprintf(line, sizeof line,
                    "contentgen: %-6s heard by aubio %.1f %% of player notes (worst %s %.1f %%)\n",
                    kDiff[d], 100 * outHit / outNotes, outWorstName.c_str(), 100 * outWorst);
      out += line;
    }
  }
  int between = 0, betweenHeard = 0, busy = 0;
  for (const auto& f : all) {
    between += f.betweenNotes;
    betweenHeard += f.betweenHeard;
    // Index 2 is hard, and both ends of the range count.
    busy += f.density[2] >= 4 && f.density[2] <= 8 ? 1 : 0;
  }
  if (between > 0) {
    std::snprintf(line, sizeof line,
                  "contentgen: hard's notes off the eighths heard by aubio %.1f %% of %d\n",
                  100.0 * betweenHeard / between, between);
    out += line;
  }
  std::snprintf(line, sizeof line,
                "contentgen: hard at 4-8 notes/s over the player's sections on %d of %zu songs\n",
                busy, all.size());
  out += line;
  // The peaks and hi start far below real levels, while lo starts at 0 because loudness is
  // expected to be negative.
  double lo = 0, hi = -100, peak = -100, dc = 0, likeness = -1;
  int clipped = 0;
  std::string alike;
  for (size_t k = 0; k < all.size(); ++k) {
    const auto& f = all[k];
    lo = std::min(lo, f.lufs);
    hi = std::max(hi, f.lufs);
    peak = std::max(peak, f.truePeakDb);
    dc = std::max(dc, std::abs(f.dc));
    clipped += f.clipped;
    const auto [r, other] = NearestDrums(all, k);
    // On a tie the song met first stays, so the named pair follows the order of the list.
    if (r > likeness) {
      likeness = r;
      alike = f.name + " and " + other;
    }
  }
  std::snprintf(line, sizeof line,
                "contentgen: songs %.1f to %.1f LUFS, highest true peak %.2f dBTP, %d clipped "
                "samples, largest DC %.5f\n",
                lo, hi, peak, clipped, dc);
  out += line;
  // Still -1 when no two songs had drums to compare; the line is then left out, as it is for a
  // negative best match.
  if (likeness >= 0) {
    std::snprintf(line, sizeof line, "contentgen: most alike drums %.2f (%s)\n", likeness,
                  alike.c_str());
    out += line;
  }
  return out;
}

std::string FiguresTable(const std::vector<SongFigures>& all) {
  std::string out =
      "| Song | BPM | Groove | Instruments | Notes/s easy, normal, hard | Attacks heard easy, "
      "normal, hard | Drums nearest | DC | LUFS | dBTP |\n|---|---|---|---|---|---|---|---|---|---|"
      "\n";
  char line[640];
  for (size_t k = 0; k < all.size(); ++k) {
    const auto& f = all[k];
    char heard[64];
    // MakeSongMusic fills the three shares together, so the first one tells whether all were
    // measured.
    if (f.heard[0] >= 0) {
      std::snprintf(heard, sizeof heard, "%.0f, %.0f, %.0f %%", 100 * f.heard[0], 100 * f.heard[1],
                    100 * f.heard[2]);
    } else {
      std::snprintf(heard, sizeof heard, "-");
    }
    const auto [r, other] = NearestDrums(all, k);
    // The values must stay in the order of the header's columns above.
    std::snprintf(
        line, sizeof line,
        "| `%s` | %.0f | %s | %s | %.2f, %.2f, %.2f | %s | %.2f `%s` | %.5f | %.1f | %.1f "
        "|\n",
        f.name.c_str(), f.bpm, f.groove.c_str(), f.instruments.c_str(), f.density[0], f.density[1],
        f.density[2], heard, r, other.c_str(), f.dc, f.lufs, f.truePeakDb);
    out += line;
  }
  return out;
}

}  // namespace cg
