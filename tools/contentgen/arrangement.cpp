#include <algorithm>
#include <cmath>

#include "score.h"

namespace cg {

namespace {
constexpr int kSticks = 31, kCrash = 49, kKick = 36;

int DrumVelocity(char c) { return c == 'X' ? 112 : c == 'x' ? 88 : c == 'o' ? 52 : 0; }

// Steps a note written at `i` lasts: itself and the '-' marks after it.
int HeldSteps(const std::string& steps, size_t i) {
  int n = 1;
  while (i + static_cast<size_t>(n) < steps.size() && steps[i + static_cast<size_t>(n)] == '-') ++n;
  return n;
}

int BassInterval(char c, const std::vector<int>& chord) {
  switch (c) {
    case '3':
      return chord[1] - chord[0];
    case '5':
      return chord[2] - chord[0];
    case '6':
      return chord[1] - chord[0] == 3 ? 8 : 9;  // the sixth of the chord's own scale
    case 'O':
      return 12;
    default:
      return 0;
  }
}

struct Writer {
  const SongPlan& plan;
  Score& score;
  void Note(double beat, double beats, int channel, int key, int velocity) {
    score.notes.push_back({plan.Seconds(beat), plan.Seconds(beats), channel, key, velocity});
  }
  void Hit(double beat, int key, int velocity) {
    score.notes.push_back({plan.Seconds(beat), 0.12, kChDrums, key, velocity});
  }
  void Chord(int bar, double beat, double beats, int velocity) {
    for (int p : plan.Chord(bar)) Note(beat, beats, kChComp, p - 12, velocity);
  }
};

void Bar(Writer& w, const Groove& g, int bar, double at) {
  const double step = 1.0 / g.stepsPerBeat;
  for (const DrumLine& line : g.drums) {
    for (size_t i = 0; i < line.steps.size(); ++i) {
      if (const int v = DrumVelocity(line.steps[i]))
        w.Hit(at + step * static_cast<double>(i), line.key, v);
    }
  }
  const std::vector<int> chord = w.plan.Chord(bar);
  const int root = chord[0] - 24;
  for (size_t i = 0; i < g.bass.size(); ++i) {
    const char c = g.bass[i];
    if (c == '.' || c == '-') continue;
    const double len = step * HeldSteps(g.bass, i) * 0.92;
    w.Note(at + step * static_cast<double>(i), len, kChBass, root + BassInterval(c, chord),
           c == 'r'   ? 72
           : c == 'R' ? 104
                      : 92);
  }
  if (g.comp.empty()) {
    w.Chord(bar, at, w.plan.beatsPerBar - 0.05, 62);
  } else {
    for (size_t i = 0; i < g.comp.size(); ++i) {
      if (g.comp[i] != 'C') continue;
      w.Chord(bar, at + step * static_cast<double>(i), step * HeldSteps(g.comp, i) * 0.85, 76);
    }
  }
}

void Lead(Writer& w, const SongPlan& plan) {
  for (const auto& sec : plan.sections) {
    for (const ChartNote& n : sec.notes) {
      if (n.pitch < 0) {
        // A note without an arrow is a cymbal accent, never a pitch to answer.
        w.Hit(n.beat, kCrash, 96);
        continue;
      }
      double beats;
      if (n.holdBeats > 0) {
        beats = n.holdBeats;
      } else {
        double next = sec.startBeat + sec.beats;
        for (const auto& m : sec.notes) {
          if (m.pitch >= 0 && m.beat > n.beat + 1e-9) next = std::min(next, m.beat);
        }
        const double secs = std::clamp(plan.Seconds(next - n.beat) * 0.8, 0.08, 0.42);
        beats = secs / plan.SecondsPerBeat();
      }
      int chordSize = 0;
      for (const auto& m : sec.notes) chordSize += (m.pitch >= 0 && m.beat == n.beat) ? 1 : 0;
      const int velocity = (sec.mustHit ? 112 : 100) - (chordSize > 1 ? 12 : 0);
      w.Note(n.beat, beats, sec.mustHit ? kChPlayer : kChOpponent, n.pitch, velocity);
    }
  }
}
}  // namespace

Score Arrange(const SongPlan& plan, const Band& band) {
  Score score;
  score.seconds = plan.musicSeconds;
  score.kit = band.kit;
  score.programs[kChPlayer] = band.playerLead;
  score.programs[kChOpponent] = band.opponentLead;
  score.programs[kChBass] = band.bass;
  score.programs[kChComp] = band.comp;
  score.volumes.fill(100);
  score.volumes[kChPlayer] = 118;
  score.volumes[kChOpponent] = 100;
  score.volumes[kChComp] = 64;
  score.volumes[kChDrums] = 90;
  Writer w{plan, score};
  const Groove& g = Grooves()[static_cast<size_t>(band.groove)];
  const int bpb = plan.beatsPerBar;
  const int bars = plan.totalBeats / bpb, introBars = plan.introBeats / bpb;
  for (int bar = 0; bar < bars; ++bar) {
    const double at = bar * static_cast<double>(bpb);
    if (bar == bars - 1) {
      // The last bar is one held chord over a crash.
      w.Hit(at, kKick, 110);
      w.Hit(at, kCrash, 100);
      w.Chord(0, at, bpb, 80);
      w.Note(at, bpb, kChBass, plan.Chord(0)[0] - 24, 100);
      continue;
    }
    if (bar < introBars) {
      // A quiet chord, then sticks counting the last bar in: nothing hits on the first sample.
      w.Chord(bar, at + 0.02, bpb - 0.05, 48);
      if (bar == introBars - 1) {
        for (int b = 0; b < bpb; ++b) w.Hit(at + b, kSticks, b == 0 ? 100 : 88);
      }
      continue;
    }
    Bar(w, g, bar, at);
    const int fromIntro = bar * bpb - plan.introBeats;
    if (fromIntro % (plan.sectionBeats * 2) == 0) w.Hit(at, kCrash, 84);
  }
  Lead(w, plan);
  return score;
}

}  // namespace cg
