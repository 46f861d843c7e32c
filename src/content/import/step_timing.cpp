/*
 * Turns beats into seconds by merging tempo changes, stops, delays, warps and the requested beats
 * into one list sorted by beat, then walking it once with a running tempo and clock. Tempos are
 * checked before the walk starts, and each result is stored by its beat's index, so the output
 * lines up with the input. The parser at the end builds such (beat, value) lists from text.
 */
#include "content/import/step_timing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Core::Import {

namespace {

// Events on one row happen in this order: a note on a delay's row plays after the delay,
// a note on a stop's row before the freeze.
enum Order { kBpm = 0, kDelay = 1, kNote = 2, kStop = 3, kWarp = 4 };

// `value` is a tempo, seconds or a length in beats depending on `order`; `note` is an index into
// the requested beats and matters for kNote alone.
struct Event {
  double beat;
  int order;
  double value;
  size_t note;
};

// to_string writes six decimals, so 120.000000 is cut to "120." and then to "120".
std::string BeatText(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::optional<std::vector<RowTime>> TimeBeats(const StepTiming& timing,
                                              const std::vector<double>& beats,
                                              std::string& error) {
  if (timing.bpms.empty()) {
    error = "the chart has no tempo (#BPMS)";
    return std::nullopt;
  }
  // A zero tempo would divide by zero in the walk below; a negative one passes, since it acts as a
  // legacy warp.
  for (const auto& [beat, bpm] : timing.bpms) {
    if (!std::isfinite(beat) || !std::isfinite(bpm) || bpm == 0) {
      error = "a tempo of " + BeatText(bpm) + " at beat " + BeatText(beat);
      return std::nullopt;
    }
  }
  std::vector<Event> events;
  events.reserve(beats.size() + timing.bpms.size() + timing.stops.size() + timing.delays.size() +
                 timing.warps.size());
  auto add = [&](const BeatValues& list, int order) {
    for (const auto& [beat, value] : list)
      if (std::isfinite(beat) && std::isfinite(value)) events.push_back({beat, order, value, 0});
  };
  add(timing.bpms, kBpm);
  add(timing.stops, kStop);
  add(timing.delays, kDelay);
  add(timing.warps, kWarp);
  for (size_t i = 0; i < beats.size(); ++i) events.push_back({beats[i], kNote, 0, i});
  // Stable, so of two tempos listed for the same beat the later one stays in force.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.beat != b.beat ? a.beat < b.beat : a.order < b.order;
  });

  // The tempo before the first change is the first one listed.
  const auto first = std::min_element(timing.bpms.begin(), timing.bpms.end());
  double bpm = first->second;
  double beat = 0, time = 0;
  double warpEnd = -std::numeric_limits<double>::infinity();
  // A negative tempo or stop runs time backwards; the rows until time is back where it was
  // are the legacy warp.
  double latest = 0;
  std::vector<RowTime> out(beats.size());
  for (const Event& e : events) {
    if (e.beat > beat) {
      double span = e.beat - beat;
      // The warped part of a span takes no time: at 120 BPM with a warp from beat 4 to 6, going
      // from 4 to 8 leaves 2 beats, so 1 second.
      if (warpEnd > beat) span -= std::min(e.beat, warpEnd) - beat;
      time += span * 60.0 / bpm;
      beat = e.beat;
    }
    switch (e.order) {
      case kBpm:
        bpm = e.value;
        break;
      case kDelay:
      case kStop:
        time += e.value;
        break;
      case kWarp:
        // Overlapping warps merge: a shorter one inside a longer one cannot pull the end back.
        if (e.value > 0) warpEnd = std::max(warpEnd, e.beat + e.value);
        break;
      case kNote: {
        // After a stop of -0.5 s at 2 s the clock reads 1.5 s, and notes are marked skipped until
        // it is back at 2 s; the small margin absorbs rounding.
        const bool backwards = time < latest - 1e-9;
        out[e.note] = {time - timing.offset, e.beat < warpEnd || backwards};
        break;
      }
    }
    latest = std::max(latest, time);
  }
  return out;
}

BeatValues ParseBeatValues(const std::string& text, int& bad) {
  BeatValues out;
  size_t at = 0;
  while (at <= text.size()) {
    size_t comma = text.find(',', at);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(at, comma - at);
    at = comma + 1;
    // Blank items, such as the one after a trailing comma, are passed over without counting as
    // bad.
    if (item.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    const size_t eq = item.find('=');
    char* end = nullptr;
    bool ok = eq != std::string::npos;
    double beat = 0, value = 0;
    if (ok) {
      const std::string b = item.substr(0, eq), v = item.substr(eq + 1);
      beat = std::strtod(b.c_str(), &end);
      ok = end != b.c_str() &&
           std::string_view(end).find_first_not_of(" \t\r\n") == std::string_view::npos;
      // Later fields of an entry (some tools write "beat=value=more") are ignored.
      value = std::strtod(v.c_str(), &end);
      ok = ok && end != v.c_str() && std::isfinite(beat) && std::isfinite(value);
    }
    if (ok)
      out.emplace_back(beat, value);
    else
      ++bad;
  }
  return out;
}

}  // namespace Core::Import
