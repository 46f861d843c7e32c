/*
 * Reads step files in both formats into playable charts. The text is cleaned, cut into tags, and
 * the tags are gathered into one ChartText per chart plus the song's own timing. Only after the
 * last tag is each dance-single chart built: its rows go onto a grid of 48 per beat, heads are
 * paired with tails, and the beats are turned into seconds. Building last lets song timing written
 * after a chart still reach it. A chart that fails is refused with its reason and the others go
 * on.
 */
#include "content/import/step_chart_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "content/import/step_timing.h"

namespace Core::Import {

namespace {

struct Tag {
  std::string name;  // upper case
  std::string value;
};

/// The text without a byte-order mark, carriage returns or "//" comments.
std::string CleanStepText(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      // The line break after a comment is kept, so a tag on the next line still starts a line.
      if (i < text.size()) out += '\n';
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string StepTrim(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\n");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t\n");
  return std::string(s.substr(a, b - a + 1));
}

std::string StepUpper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

/// "#NAME:value;" tags in order. A tag whose ";" is missing ends where a line starts with "#".
std::vector<Tag> StepTags(const std::string& text) {
  std::vector<Tag> tags;
  size_t at = text.find('#');
  while (at != std::string::npos && at < text.size()) {
    // A name also ends at ";" or a line break, and the tag then has an empty value.
    const size_t colon = text.find_first_of(":;\n", at + 1);
    if (colon == std::string::npos) break;
    Tag tag{StepUpper(StepTrim(std::string_view(text).substr(at + 1, colon - at - 1))), {}};
    size_t end = colon;
    if (text[colon] == ':') {
      end = colon + 1;
      while (end < text.size() && text[end] != ';') {
        if (text[end] == '\n') {
          // Looks past blank lines and indents to the next text. A "#" there ends the value; one
          // in the middle of a line stays part of it.
          const size_t next = text.find_first_not_of(" \t\n", end);
          if (next != std::string::npos && text[next] == '#') break;
        }
        ++end;
      }
      tag.value = text.substr(colon + 1, end - colon - 1);
    }
    tags.push_back(std::move(tag));
    // Resumes from the value's end, so a "#" inside a value does not open a tag.
    at = text.find('#', end);
  }
  return tags;
}

double StepNumber(const std::string& s, double otherwise) {
  const std::string t = StepTrim(s);
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // Takes a leading number and ignores what follows, so "120 bpm" reads as 120; empty, non-numeric
  // or infinite text gives `otherwise`.
  return end != t.c_str() && std::isfinite(v) ? v : otherwise;
}

/// The timing tags one level (the song, or a chart of a new-format file) sets.
struct TimingTags {
  // These point into the tag list's values, null when the tag was not given. The list must stay
  // alive and unchanged until the charts are built.
  const std::string* offset = nullptr;
  const std::string* bpms = nullptr;
  const std::string* stops = nullptr;
  const std::string* delays = nullptr;
  const std::string* warps = nullptr;

  // Tells whether the tag was a timing one, so that the caller can skip its other tests. A
  // repeated tag replaces the earlier one.
  bool Take(const Tag& tag) {
    const std::string& n = tag.name;
    if (n == "OFFSET")
      offset = &tag.value;
    else if (n == "BPMS")
      bpms = &tag.value;
    else if (n == "STOPS" || n == "FREEZES")
      stops = &tag.value;
    else if (n == "DELAYS")
      delays = &tag.value;
    else if (n == "WARPS")
      warps = &tag.value;
    else
      return false;
    return true;
  }
  /// This level's tags over `song`'s.
  TimingTags Over(const TimingTags& song) const {
    // Each tag replaces the song's as a whole; the entries of the two lists are not merged.
    TimingTags t = song;
    if (offset) t.offset = offset;
    if (bpms) t.bpms = bpms;
    if (stops) t.stops = stops;
    if (delays) t.delays = delays;
    if (warps) t.warps = warps;
    return t;
  }
};

// Missing tags give empty lists and a zero offset. `bad` counts the unusable entries over all four
// lists. With `warpsAreEnds`, a warp at beat 32 with the value 36 becomes one 4 beats long.
StepTiming MakeTiming(const TimingTags& tags, bool warpsAreEnds, int& bad) {
  StepTiming t;
  auto read = [&](const std::string* text) {
    return text ? ParseBeatValues(*text, bad) : BeatValues{};
  };
  if (tags.offset) t.offset = StepNumber(*tags.offset, 0);
  t.bpms = read(tags.bpms);
  t.stops = read(tags.stops);
  t.delays = read(tags.delays);
  t.warps = read(tags.warps);
  // Files older than version 0.7 give where a warp ends, not how long it is.
  if (warpsAreEnds)
    for (auto& [beat, value] : t.warps) value -= beat;
  return t;
}

// One chart's fields as text, kept until all tags are read.
struct ChartText {
  std::string stepsType, description, difficulty, meter, notes;
  TimingTags timing;
};

struct RawNote {
  int64_t row;  // in 1/48 beat
  int32_t column;
  char type;
};

/// The note rows of a chart: measure m, row l of N at beat 4(m + l/N), on the 1/48 grid.
std::vector<RawNote> ReadRows(const std::string& notes) {
  std::vector<RawNote> raw;
  size_t at = 0;
  int64_t measure = 0;
  std::vector<std::string_view> rows;
  const std::string_view all(notes);
  while (at <= all.size()) {
    size_t comma = all.find(',', at);
    if (comma == std::string_view::npos) comma = all.size();
    rows.clear();
    size_t line = at;
    while (line < comma) {
      size_t nl = all.find('\n', line);
      if (nl == std::string_view::npos || nl > comma) nl = comma;
      std::string_view row = all.substr(line, nl - line);
      const size_t a = row.find_first_not_of(" \t");
      // Blank lines are not rows: counting them would change N and shift every note of the
      // measure.
      if (a != std::string_view::npos) {
        row.remove_prefix(a);
        row = row.substr(0, row.find_last_not_of(" \t") + 1);
        rows.push_back(row);
      }
      line = nl + 1;
    }
    const auto n = static_cast<int64_t>(rows.size());
    for (int64_t l = 0; l < n; ++l) {
      // Rounds to the nearest of the measure's 192 places. Row 3 of 16 in measure 2 lands on 384 +
      // 36 = 420; row 1 of 5 falls at 38.4 and goes to 38.
      const int64_t row = 192 * measure + static_cast<int64_t>(std::floor(192.0 * l / n + 0.5));
      int32_t column = 0;
      for (size_t i = 0; i < rows[l].size(); ++i) {
        const char c = rows[l][i];
        // Keysound numbers "[n]" and attacks "{...}" follow the note they belong to.
        if (c == '[' || c == '{' || c == '<') {
          const char close = c == '[' ? ']' : c == '{' ? '}' : '>';
          const size_t end = rows[l].find(close, i);
          // An unclosed bracket ends the row, since the characters after it cannot be told from
          // notes.
          if (end == std::string_view::npos) break;
          i = end;
          continue;
        }
        // Columns past the fourth are ignored, and "0" is an empty place that still takes up its
        // column.
        if (column < 4 && c != '0') raw.push_back({row, column, c});
        ++column;
      }
    }
    if (comma == all.size()) break;
    at = comma + 1;
    // Counts measures without rows too, so an empty one leaves its four beats of silence.
    ++measure;
  }
  return raw;
}

std::optional<ImportedChart> BuildChart(const ChartText& text, const TimingTags& songTiming,
                                        bool warpsAreEnds, std::string& reason) {
  ImportedChart chart;
  chart.name = text.difficulty.empty() ? "Edit" : text.difficulty;
  chart.description = text.description;
  chart.meter = static_cast<int32_t>(std::clamp(StepNumber(text.meter, 0), 0.0, 1e6));
  DroppedCounts& dropped = chart.dropped;
  const std::vector<RawNote> raw = ReadRows(text.notes);

  // A note whose place on the grid is known but not yet its time.
  struct Pending {
    int64_t head, tail;
    int32_t column;
    bool roll;
  };
  std::vector<Pending> notes;  // tail == head for a tap
  // Per column: -1 when no hold is open, 1 when one waits for its tail. openRow and openRoll mean
  // something only while it is open.
  std::array<int, 4> open{-1, -1, -1, -1};
  std::array<bool, 4> openRoll{};
  std::array<int64_t, 4> openRow{};
  // The row of the last tap or head in each column, used to find duplicates.
  std::array<int64_t, 4> lastRow{-1, -1, -1, -1};
  // Drops a head that got no tail, either because another note starts in its column or because the
  // chart ends.
  auto unclosed = [&](int32_t c) {
    if (open[c] >= 0) ++dropped["unclosed hold"];
    open[c] = -1;
  };
  for (const RawNote& n : raw) {
    const int32_t c = n.column;
    // In a measure of 384 rows, rows 1 and 2 both round to place 1. The first is kept; a second
    // tap or head there must not close a hold the first one opened.
    if (n.row == lastRow[c] && (n.type == '1' || n.type == '2' || n.type == '4' || n.type == 'L')) {
      ++dropped["duplicate"];  // two rows that fall on one place of the grid
      continue;
    }
    switch (n.type) {
      case '1':
      case 'L':
        unclosed(c);
        notes.push_back({n.row, n.row, c, false});
        lastRow[c] = n.row;
        break;
      case '2':
      case '4':
        unclosed(c);
        open[c] = 1;
        openRow[c] = n.row;
        openRoll[c] = n.type == '4';
        lastRow[c] = n.row;
        break;
      case '3':
        // A hold is added only here, at its tail, so the list is not in order of heads.
        // FinishChart sorts the result.
        if (open[c] >= 0)
          notes.push_back({openRow[c], n.row, c, openRoll[c]});
        else
          ++dropped["tail without a head"];
        open[c] = -1;
        break;
      case 'M':
        ++chart.mines;
        ++dropped["mine"];
        break;
      case 'F':
        ++dropped["fake"];
        break;
      case 'K':
        ++dropped["keysound"];
        break;
      default:
        ++dropped["unknown note"];
        break;
    }
  }
  // Holds still open after the last row are counted as dropped.
  for (int32_t c = 0; c < 4; ++c) unclosed(c);

  int bad = 0;
  const StepTiming timing = MakeTiming(text.timing.Over(songTiming), warpsAreEnds, bad);
  if (bad > 0) dropped["timing entry that is not two numbers"] += bad;
  // Two entries per note, head then tail, so note i owns places 2i and 2i + 1. A tap simply has
  // the same beat twice.
  std::vector<double> beats;
  beats.reserve(notes.size() * 2);
  for (const Pending& p : notes) {
    beats.push_back(static_cast<double>(p.head) / 48.0);
    beats.push_back(static_cast<double>(p.tail) / 48.0);
  }
  // The beats are timed in ascending order and the results put back by index. A tap at beat 1
  // listed before a hold from 0 to 2 gives beats 1, 1, 0, 2 and the order 2, 0, 1, 3, so the first
  // time goes back to place 2, the hold's head.
  std::vector<size_t> order(beats.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return beats[a] < beats[b]; });
  std::vector<double> sorted(beats.size());
  for (size_t i = 0; i < order.size(); ++i) sorted[i] = beats[order[i]];
  auto times = TimeBeats(timing, sorted, reason);
  if (!times) return std::nullopt;
  std::vector<RowTime> at(beats.size());
  for (size_t i = 0; i < order.size(); ++i) at[order[i]] = (*times)[i];

  std::map<int64_t, int32_t> perRow;
  for (size_t i = 0; i < notes.size(); ++i) {
    const RowTime& head = at[2 * i];
    const RowTime& tail = at[2 * i + 1];
    // Only the head decides: a hold that starts outside a warp is kept even if its tail lies in
    // one.
    if (head.inWarp) {
      ++dropped["in a warp"];
      continue;
    }
    const bool hold = notes[i].tail != notes[i].head;
    // The end is never before the start, and a hold whose two ends get the same time becomes a
    // tap.
    chart.notes.push_back({head.seconds, notes[i].column,
                           hold ? std::max(head.seconds, tail.seconds) : head.seconds});
    if (hold && notes[i].roll) ++chart.rolls;
    // Counted by grid row and after the warp check, so a dropped note does not make a jump.
    ++perRow[notes[i].head];
  }
  for (const auto& [row, count] : perRow)
    if (count >= 2) ++chart.jumps;
  FinishChart(chart);
  if (chart.notes.empty()) {
    reason = "no notes to play";
    return std::nullopt;
  }
  return chart;
}

// Cuts at the first count - 1 colons. The last field keeps its own colons and is not trimmed;
// fewer colons give fewer fields, which the caller must check.
std::vector<std::string> SplitFields(const std::string& value, size_t count) {
  std::vector<std::string> fields;
  size_t at = 0;
  while (fields.size() + 1 < count) {
    const size_t colon = value.find(':', at);
    if (colon == std::string::npos) break;
    fields.push_back(StepTrim(std::string_view(value).substr(at, colon - at)));
    at = colon + 1;
  }
  fields.push_back(value.substr(at));
  return fields;
}

}  // namespace

ImportedSong ReadStepFile(std::string_view text, bool newFormat, std::string file) {
  ImportedSong song;
  song.file = std::move(file);
  song.source = newFormat ? SourceKind::StepFileNew : SourceKind::StepFile;
  const std::vector<Tag> tags = StepTags(CleanStepText(text));
  TimingTags songTiming;
  std::vector<ChartText> charts;
  double version = 0;
  // Set by the first NOTEDATA and never cleared: from there on, each tag belongs to the latest
  // chart and the song's own fields no longer change.
  bool inChart = false;
  for (const Tag& tag : tags) {
    if (newFormat && tag.name == "NOTEDATA") {
      charts.emplace_back();
      inChart = true;
      continue;
    }
    if (inChart) {
      ChartText& c = charts.back();
      if (c.timing.Take(tag)) continue;
      if (tag.name == "STEPSTYPE")
        c.stepsType = StepTrim(tag.value);
      else if (tag.name == "DESCRIPTION" || (tag.name == "CHARTNAME" && c.description.empty()))
        c.description = StepTrim(tag.value);
      else if (tag.name == "DIFFICULTY")
        c.difficulty = StepTrim(tag.value);
      else if (tag.name == "METER")
        c.meter = tag.value;
      else if (tag.name == "NOTES" || tag.name == "NOTES2")
        c.notes = tag.value;
      continue;
    }
    if (songTiming.Take(tag)) continue;
    if (tag.name == "TITLE")
      song.title = StepTrim(tag.value);
    else if (tag.name == "ARTIST")
      song.artist = StepTrim(tag.value);
    else if (tag.name == "MUSIC")
      song.music = StepTrim(tag.value);
    else if (tag.name == "BANNER")
      song.banner = StepTrim(tag.value);
    else if (tag.name == "BACKGROUND")
      song.background = StepTrim(tag.value);
    else if (tag.name == "VERSION")
      version = StepNumber(tag.value, 0);
    else if (tag.name == "NOTES" && !newFormat) {
      // stepstype:description:difficulty:meter:radar values:notes
      const auto f = SplitFields(tag.value, 6);
      ChartText c;
      if (f.size() == 6) {
        c.stepsType = f[0];
        c.description = f[1];
        c.difficulty = f[2];
        c.meter = f[3];
        c.notes = f[5];
      } else {
        // Not a type that plays, so the chart ends up among the refused ones instead of vanishing.
        c.stepsType = "(unreadable)";
      }
      charts.push_back(std::move(c));
    }
  }
  if (charts.empty()) {
    song.error = "no charts in the file";
    return song;
  }
  // A new-format file without a VERSION tag has version 0 and so counts as old here.
  const bool warpsAreEnds = newFormat && version < 0.7;
  for (const ChartText& c : charts) {
    const std::string name = (c.difficulty.empty() ? std::string("Edit") : c.difficulty) +
                             (c.description.empty() ? "" : " (" + c.description + ")");
    if (c.stepsType != "dance-single") {
      song.refused.push_back({name, "steps type " + (c.stepsType.empty() ? "(none)" : c.stepsType) +
                                        ": only dance-single charts play"});
      continue;
    }
    std::string reason;
    if (auto chart = BuildChart(c, songTiming, warpsAreEnds, reason))
      song.charts.push_back(std::move(*chart));
    else
      song.refused.push_back({name, reason});
  }
  return song;
}

}  // namespace Core::Import
