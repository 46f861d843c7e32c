#include <algorithm>
#include <cmath>

#include "score.h"

namespace cg {

namespace {
constexpr int kSticks = 31, kCrash = 49, kKick = 36;

// Any other character is a rest with velocity 0, which Bar uses to skip the hit.
int DrumVelocity(char c) { return c == 'X' ? 112 : c == 'x' ? 88 : c == 'o' ? 52 : 0; }

// Every player note must be an attack a listener hears, so the band makes room for it: under
// a player section the drums play softer, nothing bright hits on a player note's step, and a
// cymbal just before one is hushed so its ring does not cover the new note.
constexpr double kPlayerSectionDrums = 0.7;  // drums under a player section
constexpr double kOnNoteDrums = 0.5;         // kick, snare and toms on a player note's step
constexpr double kBeforeNoteCymbal = 0.3;    // a short cymbal up to 1.5 steps before one
constexpr double kBeforeNoteRing = 0.25;     // an open hat, ride or crash up to 2 beats before
constexpr double kRingBeats = 2.0;
constexpr double kOnNoteComp = 0.3;    // a comping chord on a player note's step
constexpr double kNearNoteBass = 0.6;  // a bass note on or just before one
constexpr int kPlayerVelocity = 127;
constexpr double kLeadGapSeconds = 0.05;  // silence between two lead notes: a new attack

// Hats, rides, shakers and the like: the bright, high sounds that hide a note's attack.
bool Bright(int key) {
  switch (key) {
    case 37:  // side stick
    case 42:  // closed hat
    case 44:  // pedal hat
    case 46:  // open hat
    case 49:  // crash
    case 51:  // ride
    case 54:  // tambourine
    case 56:  // cowbell
    case 57:  // crash 2
    case 59:  // ride 2
    case 70:  // maracas
      return true;
    default:
      return false;
  }
}
bool Rings(int key) { return key == 46 || key == 49 || key == 51 || key == 57 || key == 59; }

// Steps a note written at `i` lasts: itself and the '-' marks after it.
int HeldSteps(const std::string& steps, size_t i) {
  // In "R--." the note at index 0 lasts 3 steps.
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
  std::vector<double> player;                    // beats of the player's notes, ascending
  std::vector<std::pair<double, double>> spans;  // player sections, in beats
  bool PlayerIn(double a, double b) const {
    auto it = std::lower_bound(player.begin(), player.end(), a - 1e-6);
    return it != player.end() && *it <= b + 1e-6;
  }
  bool InPlayerSection(double beat) const {
    for (const auto& [a, b] : spans)
      if (beat > a - 1e-6 && beat < b - 1e-6) return true;
    return false;
  }
  /// A drum hit's velocity once the player's notes have been made room for.
  int DrumHit(double beat, int key, int velocity, double step) const {
    double scale = 1;
    if (PlayerIn(beat, beat)) {
      scale = Bright(key) ? 0 : kOnNoteDrums;
    } else if (Bright(key) && PlayerIn(beat + 1e-3, beat + 1.5 * step)) {
      scale = kBeforeNoteCymbal;
    } else if (Rings(key) && PlayerIn(beat + 1e-3, beat + kRingBeats)) {
      scale = kBeforeNoteRing;
    }
    if (InPlayerSection(beat)) scale *= kPlayerSectionDrums;
    return static_cast<int>(velocity * scale);
  }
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

// One bar of the band. `drums` is the song's pattern for this section; a `fill` bar ends
// with toms running down over its last beat (around the player's notes, never on them).
void Bar(Writer& w, const Groove& g, const std::vector<DrumLine>& drums, int bar, double at,
         bool fill) {
  const double step = 1.0 / g.stepsPerBeat;
  const int bpb = g.beatsPerBar;
  const double fillFrom = at + bpb - 1 + step;  // the fill takes the last beat after its start
  if (fill) {
    static const int kToms[3] = {48, 45, 41};  // high-mid tom down to the low floor tom
    for (int k = 0; k < g.stepsPerBeat - 1; ++k) {
      const double t = fillFrom + step * k;
      if (w.PlayerIn(t - step * 0.5, t + step * 1.5)) continue;
      const int v = w.DrumHit(t, kToms[k], 80 + 12 * k, step);
      if (v >= 8) w.Hit(t, kToms[k], v);
    }
  }
  for (const DrumLine& line : drums) {
    for (size_t i = 0; i < line.steps.size(); ++i) {
      const double t = at + step * static_cast<double>(i);
      const bool kick = line.key == 35 || line.key == 36;
      if (fill && t > fillFrom - 1e-6 && !kick) continue;
      // Under the player the cymbals that ring change to short ones: the ride to the closed
      // hat, the open hat to the pedal hat.
      int key = line.key;
      if (w.InPlayerSection(t)) key = key == 51 || key == 59 ? 42 : key == 46 ? 44 : key;
      if (const int v = w.DrumHit(t, key, DrumVelocity(line.steps[i]), step); v >= 8)
        w.Hit(t, key, v);
    }
  }
  const std::vector<int> chord = w.plan.Chord(bar);
  const int root = chord[0] - 24;
  for (size_t i = 0; i < g.bass.size(); ++i) {
    const char c = g.bass[i];
    if (c == '.' || c == '-') continue;
    const double len = step * HeldSteps(g.bass, i) * 0.92;
    const double t = at + step * static_cast<double>(i);
    // A slapped or picked bass has an attack of its own: just before a player note, or on
    // its step, it plays softer.
    const double near = w.PlayerIn(t - 1e-3, t + 1.5 * step) ? kNearNoteBass : 1.0;
    w.Note(t, len, kChBass, root + BassInterval(c, chord),
           static_cast<int>((c == 'r'   ? 72
                             : c == 'R' ? 104
                                        : 92) *
                            near));
  }
  if (g.comp.empty()) {
    w.Chord(bar, at, w.plan.beatsPerBar - 0.05, 62);
  } else {
    for (size_t i = 0; i < g.comp.size(); ++i) {
      if (g.comp[i] != 'C') continue;
      const double t = at + step * static_cast<double>(i);
      const bool onNote = w.PlayerIn(t - step / 2, t + step / 2);
      w.Chord(bar, t, step * HeldSteps(g.comp, i) * 0.85,
              static_cast<int>(76 * (onNote ? kOnNoteComp : 1.0)));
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
        // The note stops before the next one starts, so that one is a fresh attack and never
        // a legato change of pitch.
        const double gap = plan.Seconds(next - n.beat);
        const double secs = std::clamp(std::min(gap * 0.8, gap - kLeadGapSeconds), 0.04, 0.42);
        beats = secs / plan.SecondsPerBeat();
      }
      int chordSize = 0;
      for (const auto& m : sec.notes) chordSize += (m.pitch >= 0 && m.beat == n.beat) ? 1 : 0;
      const int velocity = (sec.mustHit ? kPlayerVelocity : 100) - (chordSize > 1 ? 12 : 0);
      w.Note(n.beat, beats, sec.mustHit ? kChPlayer : kChOpponent, n.pitch, velocity);
    }
  }
}

Score BandScore(const SongPlan& plan, const Band& band) {
  Score score;
  score.seconds = plan.musicSeconds;
  score.kit = band.kit;
  score.programs[kChPlayer] = band.playerLead;
  score.programs[kChOpponent] = band.opponentLead;
  score.programs[kChBass] = band.bass;
  score.programs[kChComp] = band.comp;
  score.volumes.fill(100);
  score.volumes[kChPlayer] = 127;
  score.volumes[kChOpponent] = 100;
  score.volumes[kChComp] = 64;
  score.volumes[kChDrums] = 90;
  return score;
}
}  // namespace

Score ArrangeLoop(const SongPlan& plan, const Band& band) {
  Score score = BandScore(plan, band);
  Writer w{plan, score, {}, {}};
  const Groove& g = Grooves()[static_cast<size_t>(band.groove)];
  const std::vector<DrumLine> drums = SongDrums(band, 0);
  for (int bar = 0; bar < plan.totalBeats / plan.beatsPerBar; ++bar)
    Bar(w, g, drums, bar, bar * static_cast<double>(plan.beatsPerBar), false);
  Lead(w, plan);
  return score;
}

Score Arrange(const SongPlan& plan, const Band& band) {
  Score score = BandScore(plan, band);
  Writer w{plan, score, {}, {}};
  for (const auto& sec : plan.sections) {
    if (!sec.mustHit) continue;
    w.spans.emplace_back(sec.startBeat, sec.startBeat + sec.beats);
    for (const auto& n : sec.notes)
      if (n.pitch >= 0) w.player.push_back(n.beat);
  }
  std::sort(w.player.begin(), w.player.end());
  const Groove& g = Grooves()[static_cast<size_t>(band.groove)];
  const int bpb = plan.beatsPerBar;
  const int bars = plan.totalBeats / bpb, introBars = plan.introBeats / bpb;
  // The drums move with the form: pairs of sections alternate the verse pattern and its
  // variation, the last third of the pairs is the chorus, and each answer ends on a fill.
  const std::vector<DrumLine> verse = SongDrums(band, 0), variation = SongDrums(band, 1),
                              chorus = SongDrums(band, 2);
  const int sections = (plan.totalBeats - plan.introBeats - plan.outroBeats) / plan.sectionBeats;
  const int pairs = sections / 2;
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
      // A quiet chord, then sticks counting the last bar in: nothing sounds in the first
      // tenth of a second.
      const double from = bar == 0 ? 0.12 / plan.SecondsPerBeat() : 0.02;
      w.Chord(bar, at + from, bpb - from - 0.03, 48);
      if (bar == introBars - 1) {
        for (int b = 0; b < bpb; ++b) w.Hit(at + b, kSticks, b == 0 ? 100 : 88);
      }
      continue;
    }
    const int fromIntro = bar * bpb - plan.introBeats;
    const int section = fromIntro / plan.sectionBeats, pair = section / 2;
    const bool body = section < sections;
    const bool lastOfAnswer =
        body && section % 2 == 1 && (fromIntro + bpb) % plan.sectionBeats == 0 && pair + 1 < pairs;
    const std::vector<DrumLine>& drums = !body                   ? verse
                                         : 3 * pair >= 2 * pairs ? chorus
                                         : pair % 2              ? variation
                                                                 : verse;
    Bar(w, g, drums, bar, at, lastOfAnswer);
    if (fromIntro % (plan.sectionBeats * 2) == 0) w.Hit(at, kCrash, 84);
  }
  Lead(w, plan);
  return score;
}

std::vector<double> BodyDrumVector(const Score& score, const SongPlan& plan) {
  std::vector<double> v(4 * 48, 0.0);
  const int bpb = plan.beatsPerBar;
  const int from = plan.introBeats, to = plan.totalBeats - bpb;
  for (const ScoreNote& n : score.notes) {
    if (n.channel != kChDrums) continue;
    const double beat = n.start / plan.SecondsPerBeat();
    if (beat < from - 1e-6 || beat > to - 1e-6) continue;
    AddToDrumVector(v, n.key, beat - bpb * std::floor((beat + 1e-6) / bpb), n.velocity);
  }
  const double bars = static_cast<double>(to - from) / bpb;
  for (double& x : v) x /= bars;
  return v;
}

}  // namespace cg
