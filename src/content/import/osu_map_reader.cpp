/*
 * Parses one beatmap text in two stages. The first pass sorts lines by section, keeping key-value
 * pairs in a map and hit objects as unparsed views into the caller's text. The second checks mode
 * and key count, then turns the objects into columns and milliseconds, drops overlaps per column
 * and converts to seconds on the game's lanes. Text without a format line sets the song's error;
 * later failures become a refusal under the difficulty's name.
 */
#include "content/import/osu_map_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace Core::Import {

namespace {

std::string_view MapTrim(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Always gives at least one field, so taking element 0 of the result is valid even for empty
// input.
std::vector<std::string_view> MapSplit(std::string_view s, char by) {
  std::vector<std::string_view> out;
  size_t at = 0;
  for (;;) {
    const size_t next = s.find(by, at);
    out.push_back(MapTrim(s.substr(at, next == std::string_view::npos ? next : next - at)));
    if (next == std::string_view::npos) return out;
    at = next + 1;
  }
}

bool MapNumber(std::string_view s, double& v) {
  const std::string t(MapTrim(s));
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  // The whole field must be a finite number: "12px" fails here instead of reading as 12.
  return !t.empty() && end == t.c_str() + t.size() && std::isfinite(v);
}

std::string MapMs(double ms) { return std::to_string(static_cast<long long>(std::llround(ms))); }

}  // namespace

ImportedSong ReadManiaMap(std::string_view text, std::string file) {
  ImportedSong song;
  song.file = std::move(file);
  song.source = SourceKind::ManiaMap;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  int version = -1;
  std::string section;
  std::map<std::string, std::string> values;  // "Section.Key"
  std::vector<std::string_view> objects;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) nl = text.size();
    const std::string_view line = MapTrim(text.substr(at, nl - at));
    at = nl + 1;
    if (line.empty() || line.starts_with("//")) continue;
    // Only the first such line counts; the prefix is 17 characters long, so the number starts
    // right after the "v".
    if (version < 0 && line.starts_with("osu file format v")) {
      version = std::atoi(std::string(line.substr(17)).c_str());
      continue;
    }
    if (line.front() == '[' && line.back() == ']') {
      section = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    if (section == "HitObjects") {
      objects.push_back(line);
    } else if (section == "Events") {
      // 0,0,"picture",x,y: the background picture.
      auto f = MapSplit(line, ',');
      if (f.size() >= 3 && f[0] == "0" && song.background.empty()) {
        std::string_view name = f[2];
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
          name = name.substr(1, name.size() - 2);
        song.background = std::string(name);
      }
    } else if (!section.empty()) {
      const size_t colon = line.find(':');
      // Splits at the first colon only, so a title may itself contain colons. A key given twice
      // keeps its last value.
      if (colon != std::string_view::npos)
        values[section + "." + std::string(MapTrim(line.substr(0, colon)))] =
            std::string(MapTrim(line.substr(colon + 1)));
    }
  }
  if (version < 0) {
    song.error = "not a beatmap (no \"osu file format\" line)";
    return song;
  }
  auto value = [&](const std::string& key) -> std::string {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  };
  song.title = value("Metadata.Title");
  song.artist = value("Metadata.Artist");
  song.music = value("General.AudioFilename");
  ImportedChart chart;
  chart.name = value("Metadata.Version");
  if (chart.name.empty()) chart.name = "Map";
  chart.description = value("Metadata.Creator");
  auto refuse = [&](std::string why) {
    song.refused.push_back({chart.name, std::move(why)});
    return song;
  };

  double mode = 0;
  // A missing mode stays 0 and an unreadable one becomes -1; both are refused below.
  if (!value("General.Mode").empty() && !MapNumber(value("General.Mode"), mode)) mode = -1;
  if (mode != 3) return refuse("not a key-mode map (Mode " + value("General.Mode") + ")");
  // A map that gives no key count is taken as 5 keys, and so refused.
  double size = 5;
  if (!value("Difficulty.CircleSize").empty() && !MapNumber(value("Difficulty.CircleSize"), size))
    return refuse("the key count \"" + value("Difficulty.CircleSize") + "\" is not a number");
  // The clamp keeps the cast to an integer in range. 2.5 becomes 2 keys and 3.5 becomes 4.
  const double keysExact = std::nearbyint(std::clamp(size, -1e6, 1e6));  // ties to even
  const auto keys = static_cast<int32_t>(keysExact);
  const std::vector<int32_t> lanes = LanesForKeys(keys);
  if (lanes.empty()) return refuse(std::to_string(keys) + " keys: only maps of up to 4 keys play");

  // Files before format version 5 were timed 24 ms early.
  const double shift = version < 5 ? 24.0 : 0.0;
  struct Object {
    double start, end;
    int32_t column;
  };
  std::vector<Object> notes;
  for (std::string_view line : objects) {
    const auto f = MapSplit(line, ',');
    double x = 0, y = 0, time = 0, type = 0;
    if (f.size() < 4 || !MapNumber(f[0], x) || !MapNumber(f[1], y) || !MapNumber(f[2], time) ||
        !MapNumber(f[3], type) || type < 0 || type > 1e9) {
      ++chart.dropped["unreadable object"];
      continue;
    }
    const auto bits = static_cast<int64_t>(type);
    // One such object refuses the whole map, whereas an unreadable line is only counted and
    // skipped.
    if (bits & (2 | 8)) {
      return refuse(std::string((bits & 2) ? "a slider" : "a spinner") + " at " + MapMs(time) +
                    " ms: key-mode maps hold only notes and holds");
    }
    // With 4 keys, x = 192 gives 1.5 and so column 1; x = 512 gives 4, which the clamp brings back
    // to column 3.
    const auto column =
        static_cast<int32_t>(std::clamp(std::floor(x * keys / 512.0), 0.0, keysExact - 1));
    double end = time;
    if (bits & 128) {
      double e = 0;
      // The end time is the part of the sixth field before its first colon. Without a readable
      // one, or with one before the start, the note stays a tap.
      if (f.size() >= 6 && MapNumber(MapSplit(f[5], ':')[0], e)) end = std::max(time, e);
    }
    notes.push_back({time + shift, end + shift, column});
  }
  // Stable, so of two objects at the same time in one column the earlier in the file is kept.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const Object& a, const Object& b) { return a.start < b.start; });
  std::vector<double> holdEnd(static_cast<size_t>(keys), -1e300);
  std::vector<double> lastStart(static_cast<size_t>(keys), -1e300);
  for (const Object& o : notes) {
    const auto c = static_cast<size_t>(o.column);
    // Tested before the hold check, as a second object on a hold's head would otherwise count as
    // inside it.
    if (o.start == lastStart[c]) {
      ++chart.dropped["duplicate"];
      continue;
    }
    // The hold's end belongs to it: after a hold from 1000 to 2000 ms, a note at 2000 is dropped
    // and one at 2001 kept.
    if (o.start <= holdEnd[c]) {
      ++chart.dropped["inside a hold"];
      continue;
    }
    lastStart[c] = o.start;
    if (o.end > o.start) holdEnd[c] = o.end;
    chart.notes.push_back({o.start / 1000.0, lanes[c], o.end / 1000.0});
  }
  std::map<double, int32_t> perTime;
  for (const auto& n : chart.notes) ++perTime[n.time];
  for (const auto& [t, count] : perTime)
    if (count >= 2) ++chart.jumps;
  FinishChart(chart);
  if (chart.notes.empty()) return refuse("no notes to play");
  song.charts.push_back(std::move(chart));
  return song;
}

}  // namespace Core::Import
