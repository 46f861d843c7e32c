#include "gameplay/chart/chart_tape.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "gameplay/chart/note_timeline.h"
#include "platform/json_number.h"

namespace Core::chart_tape {

namespace {

/// A word's type is its top byte. An object or array opens with a word whose low 32 bits are
/// the index just past its closing word (bits 32 to 55: its size, saturated); a number takes
/// a second word for its value; a string's word holds where it sits in the string buffer
/// (a 32-bit length, then the bytes).
struct Tape {
  const uint64_t* words;
  const uint8_t* strings;

  char Type(size_t i) const { return static_cast<char>(words[i] >> 56); }
  size_t Past(size_t i) const { return static_cast<uint32_t>(words[i]); }
  size_t Size(size_t i) const { return (words[i] >> 32) & 0xFFFFFF; }
  size_t After(size_t i) const {
    switch (Type(i)) {
      case '{':
      case '[':
        return Past(i);
      case 'l':
      case 'u':
      case 'd':
        return i + 2;
      default:
        return i + 1;
    }
  }
  std::string_view String(size_t i) const {
    const uint8_t* at = strings + (words[i] & 0xFFFFFFFFFFFFFFull);
    uint32_t length;
    std::memcpy(&length, at, sizeof length);
    return {reinterpret_cast<const char*>(at + sizeof length), length};
  }
  /// As the element interface's get_double reads it.
  bool Double(size_t i, double& d) const {
    switch (Type(i)) {
      case 'd':
        std::memcpy(&d, &words[i + 1], sizeof d);
        return true;
      case 'l':
        d = static_cast<double>(static_cast<int64_t>(words[i + 1]));
        return true;
      case 'u':
        d = static_cast<double>(words[i + 1]);
        return true;
      default:
        return false;
    }
  }
  bool Float(size_t i, float& f) const {
    double d;
    if (!Double(i, d) || !(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    f = static_cast<float>(d);
    return true;
  }
};

/// Calls `field(key, valueIndex)` for each field of the object at `o`; false if `o` is not
/// an object or `field` declines.
template <class Field>
bool Fields(const Tape& t, size_t o, Field&& field) {
  if (t.Type(o) != '{') return false;
  const size_t end = t.Past(o) - 1;  // the closing word
  for (size_t i = o + 1; i < end; i = t.After(i + 1))
    if (!field(t.String(i), i + 1)) return false;
  return true;
}

bool Section(const Tape& t, size_t o, SongJsonItem& song, std::vector<ArrowDataItem>* items) {
  std::vector<NoteSong::Note> notes;
  bool haveNotes = false, mustHit = false;
  int32_t lengthInStep = 0;
  const size_t first = items ? items->size() : 0;
  const bool ok = Fields(t, o, [&](std::string_view key, size_t v) {
    if (key == "sectionNotes") {
      if (t.Type(v) != '[') return false;
      if (items)
        items->erase(items->begin() + static_cast<std::ptrdiff_t>(first), items->end());
      else
        notes.clear();
      const size_t end = t.Past(v) - 1;
      for (size_t n = v + 1; n < end; n = t.Past(n)) {
        if (t.Type(n) != '[') return false;
        // Three numbers of two words each before the closing word; more are ignored.
        NoteSong::Note note;
        if (t.Past(n) < n + 8 || !t.Float(n + 1, note[0]) || !t.Float(n + 3, note[1]) ||
            !t.Float(n + 5, note[2]))
          return false;
        if (items)
          items->emplace_back(note[0], FoldLane(note[1]), note[2], false);
        else
          notes.push_back(note);
      }
      haveNotes = true;
    } else if (key == "mustHitSection") {
      const char type = t.Type(v);
      if (type == 't' || type == 'f')
        mustHit = type == 't';
      else if (type != 'n')
        return false;
    } else if (key == "lengthInStep") {
      if (t.Type(v) == 'n') return true;
      double d;
      if (!t.Double(v, d)) return false;
      lengthInStep = jsonnum::ToInt32(d).value_or(0);
    }
    return true;
  });
  if (!ok || !haveNotes) return false;
  if (items && mustHit)
    for (size_t i = first; i < items->size(); ++i) (*items)[i].mustHit = true;
  song.notes.emplace_back(std::move(notes), mustHit, lengthInStep);
  return true;
}

bool Event(const Tape& t, size_t o, SongJsonItem& song) {
  MyEvent ev;
  bool haveName = false, haveTime = false;
  const bool ok = Fields(t, o, [&](std::string_view key, size_t v) {
    if (key == "nameEvent") {
      if (t.Type(v) != '"') return false;
      ev.nameEvent = std::string(t.String(v));
      haveName = true;
    } else if (key == "time") {
      if (!t.Float(v, ev.time)) return false;
      haveTime = true;
    }
    return true;
  });
  if (!ok || !haveName || !haveTime) return false;
  song.myEvent.push_back(std::move(ev));
  return true;
}

/// How many notes the sections of the list at `a` hold, for one allocation of the timeline.
size_t CountNotes(const Tape& t, size_t a) {
  size_t count = 0;
  const size_t end = t.Past(a) - 1;
  for (size_t s = a + 1; s < end; s = t.After(s))
    Fields(t, s, [&](std::string_view key, size_t v) {
      if (key == "sectionNotes" && t.Type(v) == '[') count += t.Size(v);
      return true;
    });
  return count;
}

bool Song(const Tape& t, size_t o, SongJsonItem& song, std::vector<ArrowDataItem>* items) {
  bool haveNotes = false;
  const bool ok = Fields(t, o, [&](std::string_view key, size_t v) {
    if (key == "notes") {
      if (t.Type(v) != '[') return false;
      song.notes.clear();
      song.notes.reserve(t.Size(v));
      if (items) {
        items->clear();
        items->reserve(CountNotes(t, v));
      }
      const size_t end = t.Past(v) - 1;
      for (size_t s = v + 1; s < end; s = t.After(s))
        if (!Section(t, s, song, items)) return false;
      haveNotes = true;
    } else if (key == "myEvent") {
      song.myEvent.clear();
      if (t.Type(v) == 'n') return true;  // same as absent
      if (t.Type(v) != '[') return false;
      const size_t end = t.Past(v) - 1;
      for (size_t e = v + 1; e < end; e = t.After(e))
        if (!Event(t, e, song)) return false;
    }
    return true;
  });
  return ok && haveNotes;
}

}  // namespace

bool Read(const simdjson::dom::document& doc, RootJsonItem& root,
          std::vector<ArrowDataItem>* items) {
  const Tape t{doc.tape.get(), doc.string_buf.get()};
  if (t.Type(0) != 'r') return false;
  bool haveSong = false;
  const bool ok = Fields(t, 1, [&](std::string_view key, size_t v) {
    if (key != "song") return true;
    root.song = SongJsonItem{};
    if (!Song(t, v, root.song, items)) return false;
    haveSong = true;
    return true;
  });
  return ok && haveSong;
}

}  // namespace Core::chart_tape
