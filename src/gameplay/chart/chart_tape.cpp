#include "gameplay/chart/chart_tape.h"

#include <array>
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

/// The first three numbers of the note at `n`; more are ignored.
inline bool Note(const Tape& t, size_t n, float& time, float& lane, float& tail) {
  // Three numbers of two words each before the closing word.
  return t.Type(n) == '[' && t.Past(n) >= n + 8 && t.Float(n + 1, time) && t.Float(n + 3, lane) &&
         t.Float(n + 5, tail);
}

/// Where the notes go: the list, sized ahead to every note the chart can hold, and how far it
/// is written; thinned on the way while the notes come in time order.
struct Out {
  std::vector<ArrowDataItem>* items = nullptr;  // null: each section keeps its notes
  const float* threshold = nullptr;             // null: every note is kept, in chart order
  size_t size = 0;
  bool inOrder = true;  // every note so far at or after the one before (a NaN is not)
  float previous = -std::numeric_limits<float>::infinity();
  std::array<float, 4> last{0, 0, 0, 0};  // the thinning's last kept time of each lane
};

/// Whether the thinning drops the note of `lane` at `time` (a player note with an arrow),
/// moving the lane's last kept time when it keeps it.
inline bool Crowded(Out& out, float time, int32_t lane, float threshold) {
  float& lastKept = out.last[static_cast<size_t>(lane) % 4];
  if (time - lastKept < threshold) return true;
  lastKept = time;
  return false;
}

/// Writes the notes of the list at `v` from `out.size` on; `Thin`: while they come in time
/// order, thinned. False: the chart is for the element walk, or (with `out.inOrder` false) a
/// thinning read met a note out of order.
template <bool Thin>
bool ReadNotes(const Tape& t, size_t v, bool mustHit, Out& out) {
  // Written through a pointer into room made at once: growing the list note by note keeps
  // its end in memory, and each note's numbers with it.
  ArrowDataItem* items = out.items->data();
  const size_t room = out.items->size(), end = t.Past(v) - 1;
  const float threshold = Thin ? *out.threshold : 0;
  size_t size = out.size;
  float previous = out.previous;
  bool inOrder = out.inOrder;
  for (size_t n = v + 1; n < end;) {
    float time, lane, tail;
    if (size == room || !Note(t, n, time, lane, tail)) return false;
    const int32_t folded = FoldLane(lane);
    inOrder &= time >= previous;
    previous = time;
    // Field by field: a note built aside and copied in would be read back across its two
    // stores (13 bytes), a stall the processor cannot forward.
    ArrowDataItem& item = items[size];
    item.timerAppear = time;
    item.indexArrow = folded;
    item.timerTail = tail;
    item.mustHit = mustHit;
    ++size;
    if constexpr (Thin) {
      if (!inOrder) {
        out.inOrder = false;
        return false;
      }
      if (mustHit && folded >= 0 && Crowded(out, time, folded, threshold))
        --size;  // thinned: the next note takes its place
    }
    // A branch, not the loaded index: the next note's reads start before this note's word
    // arrives, where following the index would wait for every load in turn.
    const size_t past = t.Past(n);
    if (past == n + 8)
      n += 8;
    else
      n = past;
  }
  out.size = size;
  out.previous = previous;
  out.inOrder = inOrder;
  return true;
}

/// Writes the notes of the list at `v` from `out.size` on, thinned when `out` has a threshold.
/// False: the chart is for the element walk, or (with `out.inOrder` false) the thinning has to
/// wait for a sort of the whole chart.
bool Notes(const Tape& t, size_t v, bool mustHit, Out& out) {
  if (!out.threshold) return ReadNotes<false>(t, v, mustHit, out);
  const Out start = out;
  if (ReadNotes<true>(t, v, mustHit, out)) return true;
  if (out.inOrder) return false;
  // A section written out of order, as hand-edited charts have them: read again whole, put in
  // order while it is at hand, and thinned; the chart stays in order if the section begins
  // at or after the end of the one before.
  out = start;
  if (!ReadNotes<false>(t, v, mustHit, out)) return false;
  ArrowDataItem* items = out.items->data();
  const size_t first = start.size, count = out.size - first;
  if (!SortFew(items + first, count) || !(items[first].timerAppear >= start.previous)) {
    out.inOrder = false;
    return false;
  }
  out.previous = items[out.size - 1].timerAppear;
  out.inOrder = true;
  const float threshold = *out.threshold;
  size_t kept = first;
  for (size_t i = first; i < out.size; ++i) {
    const ArrowDataItem& item = items[i];
    if (item.mustHit && item.indexArrow >= 0 &&
        Crowded(out, item.timerAppear, item.indexArrow, threshold))
      continue;
    if (kept != i) items[kept] = item;
    ++kept;
  }
  out.size = kept;
  return true;
}

/// The section's own mustHitSection as the field walk would leave it (the last one counts,
/// null leaves it as it was); false when the field holds anything else.
bool MustHit(const Tape& t, size_t o, bool& mustHit) {
  return Fields(t, o, [&](std::string_view key, size_t v) {
    if (key != "mustHitSection") return true;
    const char type = t.Type(v);
    if (type == 't' || type == 'f')
      mustHit = type == 't';
    else if (type != 'n')
      return false;
    return true;
  });
}

bool Section(const Tape& t, size_t o, SongJsonItem& song, Out& out) {
  std::vector<NoteSong::Note> notes;
  bool haveNotes = false, mustHit = false;
  int32_t lengthInStep = 0;
  const Out start = out;
  // Whose notes they are is known before they are read, so each goes onto the timeline once.
  if (!MustHit(t, o, mustHit)) return false;
  const bool ok = Fields(t, o, [&](std::string_view key, size_t v) {
    if (key == "sectionNotes") {
      if (t.Type(v) != '[') return false;
      if (out.items) {
        out = start;  // a repeated key: the last list counts
        if (!Notes(t, v, mustHit, out)) return false;
      } else {
        notes.clear();
        const size_t end = t.Past(v) - 1;
        for (size_t n = v + 1; n < end; n = t.Past(n)) {
          NoteSong::Note note;
          if (!Note(t, n, note[0], note[1], note[2])) return false;
          notes.push_back(note);
        }
      }
      haveNotes = true;
    } else if (key == "lengthInStep") {
      if (t.Type(v) == 'n') return true;
      double d;
      if (!t.Double(v, d)) return false;
      lengthInStep = jsonnum::ToInt32(d).value_or(0);
    }
    return true;
  });
  if (!ok || !haveNotes) return false;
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

bool Song(const Tape& t, size_t o, SongJsonItem& song, Out& out) {
  bool haveNotes = false;
  const bool ok = Fields(t, o, [&](std::string_view key, size_t v) {
    if (key == "notes") {
      if (t.Type(v) != '[') return false;
      song.notes.clear();
      song.notes.reserve(t.Size(v));
      if (out.items) {
        out = Out{out.items, out.threshold};  // a repeated key: the last list counts
        out.items->clear();
        out.items->resize(CountNotes(t, v));  // cut to what is written at the end
      }
      const size_t end = t.Past(v) - 1;
      for (size_t s = v + 1; s < end; s = t.After(s))
        if (!Section(t, s, song, out)) return false;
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

bool ReadSong(const Tape& t, RootJsonItem& root, Out& out) {
  if (t.Type(0) != 'r') return false;
  bool haveSong = false;
  const bool ok = Fields(t, 1, [&](std::string_view key, size_t v) {
    if (key != "song") return true;
    root.song = SongJsonItem{};
    if (!Song(t, v, root.song, out)) return false;
    haveSong = true;
    return true;
  });
  if (!ok || !haveSong) return false;
  if (out.items) out.items->resize(out.size);
  return true;
}

}  // namespace

bool Read(const simdjson::dom::document& doc, RootJsonItem& root,
          std::vector<ArrowDataItem>* items) {
  Out out{items};
  return ReadSong(Tape{doc.tape.get(), doc.string_buf.get()}, root, out);
}

Order ReadTimeline(const simdjson::dom::document& doc, RootJsonItem& root,
                   std::vector<ArrowDataItem>& items, float threshold) {
  const Tape t{doc.tape.get(), doc.string_buf.get()};
  Out out{&items, &threshold};
  if (ReadSong(t, root, out)) return Order::Timeline;
  if (out.inOrder) return Order::Declined;
  // Notes out of order: the thinning has to wait for the sort.
  out = Out{&items};
  return ReadSong(t, root, out) ? Order::ChartOrder : Order::Declined;
}

}  // namespace Core::chart_tape
