// The save file format. The fields are listed once (Fields below) and walked by both the
// writer and the reader. Writing is hand-made so the autosave can fill one reused buffer
// without building a document tree; its output is byte for byte what nlohmann's indented dump
// of the record gave (keys in field order, two spaces per level, the library's own shortest
// round-trip double with a decimal point or an exponent). Reading goes through nlohmann.
#include <charconv>
#include <cmath>
#include <concepts>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "content/json_reader.h"
#include "content/save/game_save.h"

namespace Core {

namespace {

using detail::JsonReader;

/// Length of the valid UTF-8 sequence starting at `s[i]` (a byte >= 0x80), or 0 when it is
/// not one: no overlong forms, no surrogates, nothing past U+10FFFF.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < len; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return len;
}

/// The two-character escape JSON has for `c`, if any.
const char* ShortEscape(unsigned char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      return nullptr;
  }
}

class JsonOut {
 public:
  explicit JsonOut(std::string& out) : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  void EmptyArray() {
    Separate();
    out_ += "[]";
  }

  /// The key of the next value.
  void Key(std::string_view key) {
    Separate();
    out_ += '"';
    out_ += key;  // keys are plain identifiers
    out_ += "\": ";
    keyed_ = true;
  }

  void Bool(bool v) {
    Separate();
    out_ += v ? "true" : "false";
  }
  void Int(int32_t v) {
    Separate();
    char buf[16];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  }
  void Double(double v) {
    Separate();
    if (!std::isfinite(v)) {
      out_ += "null";
      return;
    }
    // The library's formatter, not std::to_chars: its digits are not always the shortest,
    // and the file must not change under an existing save.
    char buf[64];
    out_.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, v));
  }
  void String(std::string_view v);

  template <class T, class F>
  void Array(const std::vector<T>& items, F&& each) {
    if (items.empty()) return EmptyArray();
    BeginArray();
    for (const auto& item : items) each(item);
    EndArray();
  }

 private:
  void Open(char bracket) {
    Separate();
    out_ += bracket;
    ++depth_;
    first_ = true;
  }
  void Close(char bracket) {
    --depth_;
    out_ += '\n';
    out_.append(size_t{2} * depth_, ' ');
    out_ += bracket;
    first_ = false;
  }
  /// What goes before a key, or before a value that has no key.
  void Separate() {
    if (keyed_) {
      keyed_ = false;
      return;
    }
    if (depth_ == 0) return;
    if (!first_) out_ += ',';
    out_ += '\n';
    out_.append(size_t{2} * depth_, ' ');
    first_ = false;
  }

  std::string& out_;
  int depth_ = 0;
  bool first_ = true;
  bool keyed_ = false;
};

void JsonOut::String(std::string_view v) {
  Separate();
  const size_t start = out_.size();
  out_ += '"';
  for (size_t i = 0; i < v.size(); ++i) {
    const auto c = static_cast<unsigned char>(v[i]);
    if (const char* escape = ShortEscape(c)) {
      out_ += escape;
      continue;
    }
    if (c < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out_ += "\\u00";
      out_ += kHex[c >> 4];
      out_ += kHex[c & 0xF];
    } else if (c < 0x80) {
      out_ += static_cast<char>(c);
    } else if (const size_t len = Utf8SequenceLength(v, i)) {
      out_.append(v.substr(i, len));
      i += len - 1;
    } else {
      // A stray byte (never from the game itself): the library replaces it with U+FFFD
      // exactly as older saves were written, at the price of a few allocations.
      out_.resize(start);
      out_ += nlohmann::json(std::string(v))
                  .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return;
    }
  }
  out_ += '"';
}

// The save's fields, listed once, in file order: `visit(key, field)` for each. The writer and
// the reader below both walk these lists, so a field is added in one place.
template <class T, class Record>
concept Is = std::same_as<std::remove_const_t<T>, Record>;

template <Is<SongProperty> R, class V>
void Fields(R& p, V& visit) {
  visit("IndexSong", p.IndexSong);
  visit("NameSong", p.NameSong);
  visit("IsUnlocked", p.IsUnlocked);
  visit("Price", p.Price);
}
template <Is<SongSave> R, class V>
void Fields(R& s, V& visit) {
  visit("indexSong", s.indexSong);
  visit("isBought", s.isBought);
  visit("score", s.score);
}
template <Is<WeekSave> R, class V>
void Fields(R& w, V& visit) {
  visit("songSaves", w.songSaves);
}
template <Is<ModeSave> R, class V>
void Fields(R& m, V& visit) {
  visit("weekSaves", m.weekSaves);
  visit("isDownloadBundle", m.isDownloadBundle);
}
template <Is<HotNewSong> R, class V>
void Fields(R& h, V& visit) {
  visit("indexMode", h.indexMode);
  visit("indexWeek", h.indexWeek);
  visit("indexSong", h.indexSong);
}
template <Is<GameSave> R, class V>
void Fields(R& g, V& visit) {
  visit("isFirstOpen", g.isFirstOpen);
  visit("OptionUpsroll", g.OptionUpsroll);
  visit("VibrateOn", g.VibrateOn);
  visit("ShowRating", g.ShowRating);
  visit("ShowRatingNewHot", g.ShowRatingNewHot);
  visit("CountdownLuckyDraw", g.CountdownLuckyDraw);
  visit("CurrentDayLogin", g.CurrentDayLogin);
  visit("CurrentDayOfWeekLogin", g.CurrentDayOfWeekLogin);
  visit("SongProperties", g.SongProperties);
  visit("Coin", g.Coin);
  visit("FirstVersion", g.FirstVersion);
  visit("CurrentIndexBoy", g.CurrentIndexBoy);
  visit("CurrentIndexGirl", g.CurrentIndexGirl);
  visit("GirlFriendSkinBoughts", g.GirlFriendSkinBoughts);
  visit("BoyFriendSkinBoughts", g.BoyFriendSkinBoughts);
  visit("ModeSaves", g.ModeSaves);
  visit("CurrentDay", g.CurrentDay);
  visit("NewHotListSongs", g.NewHotListSongs);
}

// Writes each field as its key and value, records as objects and lists as arrays.
struct FieldWriter {
  JsonOut& j;

  template <class T>
  void operator()(const char* key, const T& value) {
    j.Key(key);
    Write(value);
  }
  void Write(bool v) { j.Bool(v); }
  void Write(int32_t v) { j.Int(v); }
  void Write(double v) { j.Double(v); }
  void Write(const std::string& v) { j.String(v); }
  template <class T>
  void Write(const std::vector<T>& items) {
    j.Array(items, [this](const T& item) { Write(item); });
  }
  template <class R>
  requires requires(const R& r, FieldWriter& w) { Fields(r, w); }
  void Write(const R& record) {
    j.BeginObject();
    Fields(record, *this);
    j.EndObject();
  }
};

// Reads each field by its key; a missing key keeps the field as it is.
struct FieldReader {
  const JsonReader& r;

  void operator()(const char* key, bool& v) const { r.Bool(key, v); }
  void operator()(const char* key, int32_t& v) const { r.Int(key, v); }
  void operator()(const char* key, double& v) const { r.Double(key, v); }
  void operator()(const char* key, std::string& v) const { r.Str(key, v); }
  void operator()(const char* key, std::vector<int32_t>& v) const { r.IntList(key, v); }
  template <class T>
  void operator()(const char* key, std::vector<T>& items) const {
    r.List(key, items, [](const JsonReader& element, T& item) {
      const FieldReader sub{element};
      Fields(item, sub);
    });
  }
};

}  // namespace

void GameSave::WriteJson(std::string& out) const {
  out.clear();
  JsonOut j(out);
  FieldWriter writer{j};
  writer.Write(*this);
}

std::string GameSave::ToJson() const {
  std::string out;
  WriteJson(out);
  return out;
}

GameSave GameSave::FromJson(std::string_view text) {
  const auto doc = nlohmann::json::parse(text);  // throws parse_error with the position
  GameSave g;
  const JsonReader root(doc, "");
  const FieldReader reader{root};
  Fields(g, reader);
  return g;
}

}  // namespace Core
