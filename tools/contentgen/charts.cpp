#include "charts.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "phrase_builder.h"
#include "rng.h"

namespace cg {
using json = nlohmann::ordered_json;

namespace {

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Shortest gap after a hold ends before its lane is used again, in beats.
constexpr double kHoldClear = 0.5;

/// Hold length in beats that lasts 0.55 to 1.6 seconds and ends inside the section.
double PickHold(Rng& rng, double spb, double beat, int beats) {
  const double maxBeats = beats - 0.5 - beat;
  std::vector<double> options;
  for (double h : {1.0, 1.5, 2.0, 3.0}) {
    const double s = h * spb;
    if (s >= 0.55 && s <= 1.6 && h <= maxBeats) options.push_back(h);
  }
  if (options.empty()) return 0;
  return options[static_cast<size_t>(rng.Int(0, static_cast<int>(options.size()) - 1))];
}

// What the tutorial teaches, in this order: taps, then held notes, then chords.
enum class Lesson { Taps, Holds, Chords, Song };

// How much busier the player's answers are than the calls, by tempo: the grid is in beats, so
// a slow song needs more notes a beat to give hard 4 to 8 notes a second.
double AnswerBoost(double bpm) { return std::clamp(140.0 / bpm, 0.95, 1.45); }

// The ladder of a phrase: normal has this many times easy's notes, hard this many normal's.
constexpr double kNormalPerEasy = 1.5, kHardPerNormalCall = 2.0, kHardPerNormalAnswer = 2.2;

std::vector<ChartNote> MakePhrase(Rng& rng, const SongPlan& plan, double intensity, Lesson lesson,
                                  bool answer) {
  const double bpm = plan.bpm;
  const int beats = plan.sectionBeats;
  // Offbeat eighths sit at the half beat, or on the last triplet when the groove swings.
  const int sub = plan.stepsPerBeat;
  const double eighth = sub == 3 ? 2.0 / 3.0 : 0.5;
  PhraseBuilder p{rng, beats, 1.0 / sub, {}};
  const double spb = 60.0 / bpm;
  const bool tut = lesson != Lesson::Song;
  const double boost = answer && !tut ? AnswerBoost(bpm) : 1.0;
  const double pEasy = std::min(answer ? 0.95 : 0.85, (tut ? 0.55 : 0.66) * intensity * boost);
  const double pHold = lesson == Lesson::Taps ? 0.0 : tut ? 0.3 : answer ? 0.1 : 0.15;

  // Easy skeleton: at most one note a beat, holds that silence the phrase while they last.
  int lane = -1;
  double busyUntil = -1;
  for (int b = 0; b < beats; ++b) {
    if (b < busyUntil) continue;
    const bool last = b == beats - 1;
    if (last && rng.Chance(0.6)) continue;  // breathe before the answer
    if (!rng.Chance(b == 0 ? 0.9 : pEasy)) continue;
    lane = p.NextLane(lane);
    double hold = rng.Chance(pHold) ? PickHold(rng, spb, b, beats) : 0;
    p.Add(b, lane, hold, 0);
    if (hold > 0) busyUntil = b + hold + kHoldClear;
  }
  if (p.notes.empty()) p.Add(0, rng.Int(0, 3), 0, 0);

  // Normal: eighth notes between the beats, a few two-lane chords on strong beats.
  const double pEighth = (tut ? 0.22 : 0.36) * intensity;
  for (int b = 0; b < beats; ++b) {
    const double t = b + eighth;
    if (t > beats - 1 || p.AnyHoldOver(t) || p.CountAt(t) > 0) continue;
    if (!rng.Chance(pEighth)) continue;
    const ChartNote* prev = p.LastBefore(t);
    const int l = p.FreeLane(t, prev ? prev->lane : -1);
    if (l >= 0) p.Add(t, l, 0, 1);
  }
  if (!tut) {
    for (size_t i = 0, n = p.notes.size(); i < n; ++i) {
      const ChartNote base = p.notes[i];
      if (base.level != 0 || std::fmod(base.beat, 2.0) != 0 || !rng.Chance(0.14)) continue;
      if (p.AnyHoldOver(base.beat + 1e-6) && base.holdBeats == 0) continue;
      const int l = (base.lane + rng.Int(1, 3)) % 4;
      if (!p.LaneBusy(l, base.beat) && p.JackRun(l, base.beat) == 0) p.Add(base.beat, l, 0, 1);
    }
  }

  // Hard: sixteenths (fewer at fast tempos), fills in the rests, more chords.
  const double pSixteenth =
      (tut ? 0.0 : 0.3) * intensity * boost * (bpm > 150 ? (answer ? 0.7 : 0.45) : 1.0);
  const double pFill = (tut ? 0.3 : 0.5) * intensity * boost;
  for (int q = 0; q < beats * sub; ++q) {
    const double t = static_cast<double>(q) / sub;
    if (t > beats - 0.75 || p.CountAt(t) > 0) continue;
    const bool onBeat = q % sub == 0, onEighth = sub == 3 ? q % 3 == 2 : q % 2 == 0;
    const double prob = onBeat ? pFill : onEighth ? pFill * 0.6 : pSixteenth;
    if (!rng.Chance(prob)) continue;
    const ChartNote* prev = p.LastBefore(t);
    const int l = p.FreeLane(t, prev ? prev->lane : -1);
    if (l >= 0) p.Add(t, l, 0, 2);
  }
  if (!tut) {
    for (size_t i = 0, n = p.notes.size(); i < n; ++i) {
      const ChartNote base = p.notes[i];
      if (p.CountAt(base.beat) > 1 || base.holdBeats > 0 || !rng.Chance(0.16)) continue;
      const int l = (base.lane + rng.Int(1, 3)) % 4;
      if (!p.LaneBusy(l, base.beat) && p.JackRun(l, base.beat) == 0) p.Add(base.beat, l, 0, 2);
    }
  }
  BalanceLadder(p, eighth, !tut, kNormalPerEasy,
                answer && !tut ? kHardPerNormalAnswer : kHardPerNormalCall);
  if (lesson == Lesson::Chords) {
    // The tutorial's spawner takes one note at a time, so its chords are rolled: the second
    // lane follows 60 ms after the first, well inside one press.
    const double roll = 0.06 / spb;
    for (size_t i = 0, n = p.notes.size(); i < n; ++i) {
      const ChartNote base = p.notes[i];
      if (base.holdBeats > 0 || std::fmod(base.beat, 1.0) != 0 || p.CountAt(base.beat + roll) > 0)
        continue;
      const ChartNote* after = nullptr;
      for (const auto& m : p.notes)
        if (m.beat > base.beat + 1e-9 && (!after || m.beat < after->beat)) after = &m;
      if (after && after->beat - base.beat < 2 * roll + 0.1) continue;
      const int l = (base.lane + 2) % 4;
      if (!p.LaneBusy(l, base.beat) && !p.AnyHoldOver(base.beat + roll))
        p.Add(base.beat + roll, l, 0, base.level);
    }
  }
  std::sort(p.notes.begin(), p.notes.end(), [](const ChartNote& a, const ChartNote& b) {
    return a.beat != b.beat ? a.beat < b.beat : a.lane < b.lane;
  });
  return p.notes;
}

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

// Bars past the progression wrap around, so it must not be empty. In minor with keyRoot 57, degree
// 5 has base 8: the root is 60 + 65 % 12 = 65, the third adds (0 - 8 + 12) % 12 = 4 and the fifth
// (3 - 8 + 12) % 12 = 7, giving 65, 69, 72.
std::vector<int> SongPlan::Chord(int bar) const {
  const int* scale = minor ? kMinor : kMajor;
  const int degree = progression[static_cast<size_t>(bar) % progression.size()];
  const int base = scale[degree % 7];
  // The root sits in the octave above middle C whatever the key, so the lead stays in a
  // singing register; third and fifth stack above it.
  const int root = 60 + (keyRoot + base) % 12;
  std::vector<int> out = {root};
  for (int k = 1; k < 3; ++k) out.push_back(root + (scale[(degree + 2 * k) % 7] - base + 12) % 12);
  return out;
}

double SongPlan::LastNoteEnd() const {
  double end = 0;
  for (const auto& s : sections)
    for (const auto& n : s.notes) end = std::max(end, Seconds(n.beat + n.holdBeats));
  return end;
}

SongPlan PlanSong(const SongSpec& song, uint64_t seed) {
  Rng rng(seed, "chart:" + song.nameJson);
  SongPlan plan;
  plan.bpm = song.bpmLo + rng.Int(0, std::max(0, song.bpmHi - song.bpmLo));
  plan.valueBeat = song.valueBeat;
  plan.minor = rng.Chance(0.55);
  plan.keyRoot = 57 + rng.Int(0, 9);  // A3..F#4
  static const std::vector<std::vector<int>> kMinorProgs = {
      {0, 5, 2, 6}, {0, 3, 4, 0}, {0, 6, 5, 4}, {0, 5, 3, 4}};
  static const std::vector<std::vector<int>> kMajorProgs = {
      {0, 4, 5, 3}, {0, 3, 4, 4}, {0, 5, 3, 4}, {0, 1, 3, 4}};
  plan.progression = plan.minor ? rng.Pick(kMinorProgs) : rng.Pick(kMajorProgs);
  plan.band = SongBand(song, seed);
  const int groove = plan.band.groove;
  plan.beatsPerBar = Grooves()[static_cast<size_t>(groove)].beatsPerBar;
  plan.stepsPerBeat = Grooves()[static_cast<size_t>(groove)].stepsPerBeat;
  const int bpb = plan.beatsPerBar;

  const double spb = plan.SecondsPerBeat();
  const double bar = bpb * spb;
  const int sectionBars = bpb == 3 ? 4 : song.tutorial || plan.bpm < 125 ? 2 : 4;
  plan.sectionBeats = sectionBars * bpb;
  // Arrows need about two seconds of travel before the first note.
  plan.introBeats = bpb * std::max(2, static_cast<int>(std::ceil(3.2 / bar)));
  plan.outroBeats = bpb * std::max(2, static_cast<int>(std::ceil(2.6 / bar)));
  const double pairSeconds = 2 * plan.sectionBeats * spb;
  const double body = song.targetSeconds - plan.Seconds(plan.introBeats + plan.outroBeats) - 1.5;
  int pairs = std::max(3, static_cast<int>(std::lround(body / pairSeconds)));
  auto total = [&](int n) { return plan.introBeats + n * 2 * plan.sectionBeats + plan.outroBeats; };
  while (plan.Seconds(total(pairs)) + 1.5 < 60.0) ++pairs;
  plan.totalBeats = total(pairs);
  plan.musicSeconds = plan.Seconds(plan.totalBeats) + 1.5;

  plan.sections.push_back({0, plan.introBeats, false, {}});
  double at = plan.introBeats;
  // Each pair is the opponent's call and the player's answer: the answer is a phrase of its
  // own over the same key and chords (its own rhythm and contour), busier than the call. The
  // tutorial's answer is its call upside down (the lanes mirrored), so the player meets each
  // new kind of note just after hearing it.
  std::vector<std::vector<ChartNote>> calls, answers;
  for (int k = 0; k < pairs; ++k) {
    const double intensity = 0.85 + 0.3 * k / std::max(1, pairs - 1);
    Lesson lesson = Lesson::Song;
    if (song.tutorial)
      lesson = 3 * k < pairs ? Lesson::Taps : 3 * k < 2 * pairs ? Lesson::Holds : Lesson::Chords;
    for (int side = 0; side < (song.tutorial ? 1 : 2); ++side) {
      PhraseBuilder p{rng, plan.sectionBeats, 1.0 / plan.stepsPerBeat,
                      MakePhrase(rng, plan, intensity, lesson, side == 1)};
      // The busiest seconds are kept for the last third of the song.
      if (3 * k < 2 * pairs) CapDensity(p, spb);
      (side == 0 ? calls : answers).push_back(p.notes);
    }
  }
  // Each side's lanes are balanced on their own: the player's shares are what a player feels.
  BalanceLanes(calls);
  if (song.tutorial) {
    answers = calls;
    for (auto& phrase : answers)
      for (auto& n : phrase) n.lane = n.chartLane = 3 - n.lane;
  } else {
    BalanceLanes(answers);
  }
  std::vector<std::vector<ChartNote>> phrases;
  for (int k = 0; k < pairs; ++k) {
    const auto& call = calls[static_cast<size_t>(k)];
    auto& reply = answers[static_cast<size_t>(k)];
    // A short answer can come out close to its call by chance: then its lanes are turned
    // (shifted round or mirrored) to the turn that shares the fewest notes with the call.
    auto shared = [&](const std::vector<ChartNote>& r) {
      int same = 0;
      for (const auto& a : r)
        for (const auto& b : call) same += std::abs(a.beat - b.beat) < 1e-6 && a.lane == b.lane;
      return same;
    };
    if (2 * shared(reply) > static_cast<int>(reply.size())) {
      std::vector<ChartNote> best = reply;
      for (int turn = 1; turn < 5; ++turn) {
        std::vector<ChartNote> r = reply;
        for (auto& n : r) n.lane = n.chartLane = turn == 4 ? 3 - n.lane : (n.lane + turn) % 4;
        if (shared(r) < shared(best)) best = r;
      }
      reply = best;
    }
    phrases.push_back(call);
    phrases.push_back(reply);
  }
  for (int k = 0; k < pairs; ++k) {
    for (int side = 0; side < 2; ++side) {
      const std::vector<ChartNote>& phrase = phrases[static_cast<size_t>(2 * k + side)];
      ChartSection sec{at, plan.sectionBeats, side == 1, {}};
      for (ChartNote n : phrase) {
        n.beat += at;
        const int barIndex = static_cast<int>(std::floor(n.beat / bpb));
        const std::vector<int> chord = plan.Chord(barIndex);
        const int lanePitch[4] = {chord[0], chord[1], chord[2], chord[0] + 12};
        n.pitch = lanePitch[n.lane];
        if (!song.tutorial && rng.Chance(0.06)) n.chartLane = n.lane + 4;
        sec.notes.push_back(n);
      }
      // An occasional note without an arrow, on the downbeat of a call.
      if (!song.tutorial && side == 0 && k % 4 == 1) {
        ChartNote marker;
        marker.beat = at;
        marker.lane = -1;
        marker.chartLane = -1;
        marker.pitch = -1;
        sec.notes.insert(sec.notes.begin(), marker);
      }
      if (song.glitchEvents && side == 1 && k % 2 == 0) {
        plan.events.push_back({"glitch", plan.Seconds(at)});
      }
      plan.sections.push_back(sec);
      at += plan.sectionBeats;
    }
  }
  plan.sections.push_back({at, plan.outroBeats, false, {}});

  if (plan.LastNoteEnd() > plan.musicSeconds - 2.0) {
    throw std::logic_error("chart of " + song.nameJson + " runs into the end of its music");
  }
  return plan;
}

// Keeps notes whose level is at most `difficulty`, so 0 gives the easy skeleton and 2 everything.
// Starts are written in seconds times valueBeat, holds in milliseconds: 1.5 beats at 120 bpm
// become 750.
std::string ChartJson(const SongSpec& song, const SongPlan& plan, int difficulty) {
  const double units = plan.SecondsPerBeat() * plan.valueBeat;
  json notes = json::array();
  for (const auto& sec : plan.sections) {
    json arr = json::array();
    for (const auto& n : sec.notes) {
      if (n.level > difficulty) continue;
      arr.push_back(json::array({Round3(n.beat * units), n.chartLane,
                                 Round3(n.holdBeats * plan.SecondsPerBeat() * 1000.0)}));
    }
    // Sections without notes are written too, so intro and outro keep their place. The length
    // counts four steps a beat even when the groove has three.
    notes.push_back(
        {{"sectionNotes", arr}, {"mustHitSection", sec.mustHit}, {"lengthInStep", sec.beats * 4}});
  }
  json s;
  s["song"] = song.title;
  s["bpm"] = plan.bpm;
  s["valueBeat"] = plan.valueBeat;
  s["notes"] = notes;
  if (!plan.events.empty()) {
    json ev = json::array();
    for (const auto& e : plan.events)
      ev.push_back({{"nameEvent", e.name}, {"time", Round3(e.seconds)}});
    s["myEvent"] = ev;
  }
  return json{{"song", s}}.dump() + "\n";
}

}  // namespace cg
