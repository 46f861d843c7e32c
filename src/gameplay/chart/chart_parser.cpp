// simdjson builds the document several times faster than a general-purpose tree, which
// keeps the set-up of a long chart well inside one frame.
#include "gameplay/chart/chart_parser.h"

#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "gameplay/chart/chart_tape.h"
#include "gameplay/chart/note_timeline.h"
#include "platform/json_number.h"

namespace Core {

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

/// Carries the first fault out of the walk.
struct Fault {
  std::string message;
};

/// Where a value sits, spelled out only when something is wrong with it.
struct Where {
  const char* base;  // "song.notes" or "song.myEvent"
  // SIZE_MAX here means the path has no index, as when the list itself is at fault.
  size_t item = 0;
  size_t note = SIZE_MAX;  // index in sectionNotes, SIZE_MAX: the section itself
  const char* field = nullptr;

  // Item 2 of "song.myEvent" with field "time" reads "song.myEvent[2].time".
  std::string Text() const {
    std::string s = base;
    if (item != SIZE_MAX) s += "[" + std::to_string(item) + "]";
    if (note != SIZE_MAX) s += ".sectionNotes[" + std::to_string(note) + "]";
    if (field) s += std::string(".") + field;
    return s;
  }
  // Returns a copy, so the caller's position stays usable for the next field.
  Where Field(const char* f) const {
    Where w = *this;
    w.field = f;
    return w;
  }
};

// Unwinds the whole walk to the catch in Parse. Fault is not a std::exception, so the readers must
// run inside that try block.
[[noreturn]] void Fail(const Where& where, const std::string& why) {
  throw Fault{where.Text() + ": " + why};
}

inline float Number(const element& e, const Where& where) {
  double d;
  // get_double also accepts JSON integers, so 1200 and 1200.0 read alike. simdjson returns an
  // error code, which is non-zero on failure.
  if (e.get_double().get(d)) Fail(where, "expected a number");
  const auto f = jsonnum::ToFloat(d);
  if (!f) Fail(where, "number out of range for a 32-bit float");
  return *f;
}

object Object(const element& e, const Where& where) {
  object o;
  if (e.get_object().get(o)) Fail(where, "expected an object");
  return o;
}

array Array(const element& e, const Where& where) {
  array a;
  if (e.get_array().get(a)) Fail(where, "expected an array");
  return a;
}

[[noreturn, gnu::noinline]] void FailNote(const element& e, const Where& where) {
  array a = Array(e, where);
  size_t n = 0;
  for (element v : a) {
    if (n == 3) break;
    double d;
    if (v.get_double().get(d)) Fail(where, "element " + std::to_string(n) + " is not a number");
    if (!jsonnum::ToFloat(d))
      Fail(where, "element " + std::to_string(n) + " is out of range for a 32-bit float");
    ++n;
  }
  Fail(where,
       "needs at least 3 numbers (appear time, lane, tail length), has " + std::to_string(n));
}

/// The first three numbers of a note; what is wrong with it is worked out apart, so that the
/// loop over a chart's notes stays small.
inline NoteSong::Note ReadNote(const element& e, const Where& where) {
  NoteSong::Note note;
  array a;
  if (!e.get_array().get(a)) {
    size_t n = 0;
    for (element v : a) {
      double d;
      if (v.get_double().get(d) || !(std::fabs(d) <= std::numeric_limits<float>::max())) break;
      note[n] = static_cast<float>(d);
      if (++n == 3) return note;  // further numbers are ignored
    }
  }
  FailNote(e, where);
}

/// Where the notes of a section go: its own list, or straight onto the timeline.
struct Notes {
  std::vector<ArrowDataItem>* items = nullptr;  // null: each section keeps its notes
  bool quick = true;                            // try the tape first
  const Difficult* timeline = nullptr;          // set: `items` comes back sorted and thinned for it
};

NoteSong ReadSection(const element& e, const Where& where, Notes out) {
  std::vector<NoteSong::Note> notes;
  bool haveNotes = false, mustHit = false;
  int32_t lengthInStep = 0;
  const size_t first = out.items ? out.items->size() : 0;
  for (auto field : Object(e, where)) {
    const std::string_view key = field.key;
    if (key == "sectionNotes") {
      array list = Array(field.value, where.Field("sectionNotes"));
      Where at = where;
      at.note = 0;
      if (out.items) {
        out.items->erase(out.items->begin() + static_cast<std::ptrdiff_t>(first),
                         out.items->end());  // a repeated key: the last list counts
        for (element n : list) {
          const NoteSong::Note note = ReadNote(n, at);
          // Whose notes they are is known once the whole section is read.
          out.items->emplace_back(note[0], FoldLane(note[1]), note[2], false);
          ++at.note;
        }
      } else {
        notes.clear();
        notes.reserve(list.size());
        for (element n : list) {
          notes.push_back(ReadNote(n, at));
          ++at.note;
        }
      }
      haveNotes = true;
    } else if (key == "mustHitSection") {
      if (field.value.is_null()) continue;
      if (field.value.get_bool().get(mustHit))
        Fail(where.Field("mustHitSection"), "expected true or false");
    } else if (key == "lengthInStep") {
      if (field.value.is_null()) continue;
      double d;  // nothing reads it: a value past 32 bits is kept as 0, not refused
      if (field.value.get_double().get(d)) Fail(where.Field("lengthInStep"), "expected a number");
      lengthInStep = jsonnum::ToInt32(d).value_or(0);
    }
  }
  if (!haveNotes) Fail(where.Field("sectionNotes"), "missing");
  if (out.items && mustHit)
    for (size_t i = first; i < out.items->size(); ++i) (*out.items)[i].mustHit = true;
  return NoteSong(std::move(notes), mustHit, lengthInStep);
}

MyEvent ReadEvent(const element& e, const Where& where) {
  MyEvent ev;
  bool haveName = false, haveTime = false;
  for (auto field : Object(e, where)) {
    const std::string_view key = field.key;
    if (key == "nameEvent") {
      std::string_view s;
      if (field.value.get_string().get(s)) Fail(where.Field("nameEvent"), "expected a string");
      // The view points into the parser's buffers, which the next parse on this thread reuses, so
      // the name has to be copied out.
      ev.nameEvent = std::string(s);
      haveName = true;
    } else if (key == "time") {
      ev.time = Number(field.value, where.Field("time"));
      haveTime = true;
    }
  }
  // Unlike a section's optional fields, both event fields are required, and a null in either is
  // refused as the wrong type.
  if (!haveName) Fail(where.Field("nameEvent"), "missing");
  if (!haveTime) Fail(where.Field("time"), "missing");
  return ev;
}

SongJsonItem ReadSong(const element& e, Notes out) {
  SongJsonItem song;
  bool haveNotes = false;
  for (auto field : Object(e, Where{"song", SIZE_MAX})) {
    const std::string_view key = field.key;
    if (key == "notes") {
      array list = Array(field.value, Where{"song.notes", SIZE_MAX});
      song.notes.clear();
      song.notes.reserve(list.size());
      if (out.items) {
        out.items->clear();  // a repeated key: the last list counts
        out.items->reserve(8 * list.size());
      }
      Where at{"song.notes", 0};
      for (element s : list) {
        song.notes.push_back(ReadSection(s, at, out));
        ++at.item;
      }
      haveNotes = true;
    } else if (key == "myEvent") {
      song.myEvent.clear();
      if (field.value.is_null()) continue;  // same as absent
      array list = Array(field.value, Where{"song.myEvent", SIZE_MAX});
      Where at{"song.myEvent", 0};
      for (element ev : list) {
        song.myEvent.push_back(ReadEvent(ev, at));
        ++at.item;
      }
    }
  }
  if (!haveNotes) Fail(Where{"song.notes", SIZE_MAX}, "missing");
  return song;
}

/// nlohmann's message names the line and column of a syntax error; simdjson's does not.
std::string SyntaxError(std::string_view text, simdjson::error_code code) {
  try {
    // A second, slower parse that runs only after a failure, for the sake of its message; the
    // result is thrown away.
    auto reparsed = nlohmann::json::parse(text);
    (void)reparsed;
  } catch (const nlohmann::json::exception& e) {  // out_of_range too: "1e400"
    return std::string("not valid JSON: ") + e.what();
  }
  // Reached when nlohmann accepts text that simdjson refused, for instance nesting beyond
  // simdjson's depth limit.
  return std::string("not valid JSON: ") + simdjson::error_message(code);
}

}  // namespace

namespace {
std::optional<RootJsonItem> ParseInto(std::string_view text, std::string& error, Notes out) {
  // One parser per thread keeps its buffers between charts.
  thread_local simdjson::dom::parser parser;
  element doc;
  if (auto code = parser.parse(text.data(), text.size(), true).get(doc)) {
    error = SyntaxError(text, code);
    return std::nullopt;
  }
  if (out.quick) {
    RootJsonItem root;
    if (out.timeline) {
      switch (chart_tape::ReadTimeline(parser.doc, root, *out.items,
                                       ThinningThreshold(*out.timeline))) {
        case chart_tape::Order::Timeline:
          return root;
        case chart_tape::Order::ChartOrder:
          SortAndOptimize(*out.items, *out.timeline);
          return root;
        case chart_tape::Order::Declined:
          break;
      }
    } else if (chart_tape::Read(parser.doc, root, out.items)) {
      return root;
    }
    if (out.items) out.items->clear();
  }
  try {
    RootJsonItem root;
    bool haveSong = false;
    for (auto field : Object(doc, Where{"document", SIZE_MAX})) {
      if (field.key == "song") {
        root.song = ReadSong(field.value, out);
        haveSong = true;
      }
    }
    if (!haveSong) Fail(Where{"song", SIZE_MAX}, "missing");
    if (out.timeline) SortAndOptimize(*out.items, *out.timeline);
    return root;
  } catch (const Fault& f) {
    error = f.message;
    return std::nullopt;
  }
}
}  // namespace

std::optional<RootJsonItem> ChartParser::Parse(std::string_view text, std::string& error) {
  return ParseInto(text, error, Notes{});
}

std::optional<RootJsonItem> ChartParser::Parse(std::string_view text, std::string& error,
                                               std::vector<ArrowDataItem>& items) {
  items.clear();
  auto root = ParseInto(text, error, Notes{&items});
  if (!root) items.clear();
  return root;
}

std::optional<RootJsonItem> ChartParser::ParseTimeline(std::string_view text, std::string& error,
                                                       std::vector<ArrowDataItem>& items,
                                                       Difficult difficult) {
  items.clear();
  auto root = ParseInto(text, error, Notes{&items, true, &difficult});
  if (!root) items.clear();
  return root;
}

std::optional<RootJsonItem> ChartParser::ParseByElements(std::string_view text, std::string& error,
                                                         std::vector<ArrowDataItem>& items) {
  items.clear();
  auto root = ParseInto(text, error, Notes{&items, false});
  if (!root) items.clear();
  return root;
}

}  // namespace Core
