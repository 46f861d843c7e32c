// simdjson builds the document several times faster than a general-purpose tree, which
// keeps the set-up of a long chart well inside one frame.
#include "gameplay/chart/chart_parser.h"

#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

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

NoteSong::Note ReadNote(const element& e, const Where& where) {
  array a = Array(e, where);
  NoteSong::Note note{};
  size_t n = 0;
  for (element v : a) {
    // Stopping before the element is looked at means that extras may be of any type: [1200, 2, 0,
    // "x"] is a valid note.
    if (n == 3) break;  // further numbers are ignored
    double d;
    if (v.get_double().get(d)) Fail(where, "element " + std::to_string(n) + " is not a number");
    const auto f = jsonnum::ToFloat(d);
    if (!f) Fail(where, "element " + std::to_string(n) + " is out of range for a 32-bit float");
    note[n++] = *f;
  }
  // An empty array or one with a single number ends up here, with n telling how many were read.
  if (n < 3)
    Fail(where,
         "needs at least 3 numbers (appear time, lane, tail length), has " + std::to_string(n));
  return note;
}

NoteSong ReadSection(const element& e, const Where& where) {
  std::vector<NoteSong::Note> notes;
  bool haveNotes = false, mustHit = false;
  int32_t lengthInStep = 0;
  for (auto field : Object(e, where)) {
    const std::string_view key = field.key;
    if (key == "sectionNotes") {
      array list = Array(field.value, where.Field("sectionNotes"));
      // If the key is repeated, the last list replaces the earlier one instead of adding to it.
      notes.clear();
      notes.reserve(list.size());
      Where at = where;
      at.note = 0;
      for (element n : list) {
        notes.push_back(ReadNote(n, at));
        // Keeps the index in step with the list, so a fault names the exact note.
        ++at.note;
      }
      haveNotes = true;
    } else if (key == "mustHitSection") {
      // A null leaves the value as it was, which is false unless the key came earlier in the
      // section.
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
  // Keys may come in any order, so absence is known only after the loop. An empty list passes; a
  // missing one does not.
  if (!haveNotes) Fail(where.Field("sectionNotes"), "missing");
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

SongJsonItem ReadSong(const element& e) {
  SongJsonItem song;
  bool haveNotes = false;
  for (auto field : Object(e, Where{"song", SIZE_MAX})) {
    const std::string_view key = field.key;
    if (key == "notes") {
      array list = Array(field.value, Where{"song.notes", SIZE_MAX});
      song.notes.clear();
      song.notes.reserve(list.size());
      Where at{"song.notes", 0};
      for (element s : list) {
        song.notes.push_back(ReadSection(s, at));
        ++at.item;
      }
      haveNotes = true;
    } else if (key == "myEvent") {
      // Clearing before the null test makes a later null override an earlier list.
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
  // Only the notes are compulsory; a song without events is accepted.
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

std::optional<RootJsonItem> ChartParser::Parse(std::string_view text, std::string& error) {
  // One parser per thread keeps its buffers between charts.
  thread_local simdjson::dom::parser parser;
  element doc;
  // The `true` lets simdjson copy the text into a padded buffer when needed, as it reads past the
  // end of its input; callers can therefore pass any view. `doc` refers to the parser's memory and
  // must not outlive this call.
  if (auto code = parser.parse(text.data(), text.size(), true).get(doc)) {
    error = SyntaxError(text, code);
    return std::nullopt;
  }
  try {
    RootJsonItem root;
    bool haveSong = false;
    for (auto field : Object(doc, Where{"document", SIZE_MAX})) {
      if (field.key == "song") {
        root.song = ReadSong(field.value);
        haveSong = true;
      }
    }
    // Other top-level keys are skipped, so a document without "song" is caught only here.
    if (!haveSong) Fail(Where{"song", SIZE_MAX}, "missing");
    return root;
  } catch (const Fault& f) {
    // `error` is written only on failure; after a success it still holds whatever the caller put
    // there.
    error = f.message;
    return std::nullopt;
  }
}

}  // namespace Core
