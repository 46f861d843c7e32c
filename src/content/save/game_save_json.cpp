// The save file format. Writing is hand-made so the autosave can fill one reused buffer
// without building a document tree; its output is byte for byte what nlohmann's indented dump
// of the record gave (keys in field order, two spaces per level, the library's own shortest
// round-trip double with a decimal point or an exponent). Reading goes through nlohmann.
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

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
    out_.append(2 * depth_, ' ');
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
    out_.append(2 * depth_, ' ');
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

}  // namespace

void GameSave::WriteJson(std::string& out) const {
  out.clear();
  JsonOut j(out);
  j.BeginObject();
  j.Key("isFirstOpen");
  j.Bool(isFirstOpen);
  j.Key("OptionUpsroll");
  j.Bool(OptionUpsroll);
  j.Key("VibrateOn");
  j.Bool(VibrateOn);
  j.Key("ShowRating");
  j.Bool(ShowRating);
  j.Key("ShowRatingNewHot");
  j.Bool(ShowRatingNewHot);
  j.Key("CountdownLuckyDraw");
  j.Double(CountdownLuckyDraw);
  j.Key("CurrentDayLogin");
  j.Int(CurrentDayLogin);
  j.Key("CurrentDayOfWeekLogin");
  j.Int(CurrentDayOfWeekLogin);
  j.Key("SongProperties");
  j.Array(SongProperties, [&](const SongProperty& p) {
    j.BeginObject();
    j.Key("IndexSong");
    j.Int(p.IndexSong);
    j.Key("NameSong");
    j.String(p.NameSong);
    j.Key("IsUnlocked");
    j.Bool(p.IsUnlocked);
    j.Key("Price");
    j.Int(p.Price);
    j.EndObject();
  });
  j.Key("Coin");
  j.Int(Coin);
  j.Key("FirstVersion");
  j.String(FirstVersion);
  j.Key("CurrentIndexBoy");
  j.Int(CurrentIndexBoy);
  j.Key("CurrentIndexGirl");
  j.Int(CurrentIndexGirl);
  j.Key("GirlFriendSkinBoughts");
  j.Array(GirlFriendSkinBoughts, [&](int32_t id) { j.Int(id); });
  j.Key("BoyFriendSkinBoughts");
  j.Array(BoyFriendSkinBoughts, [&](int32_t id) { j.Int(id); });
  j.Key("ModeSaves");
  j.Array(ModeSaves, [&](const ModeSave& m) {
    j.BeginObject();
    j.Key("weekSaves");
    j.Array(m.weekSaves, [&](const WeekSave& w) {
      j.BeginObject();
      j.Key("songSaves");
      j.Array(w.songSaves, [&](const SongSave& s) {
        j.BeginObject();
        j.Key("indexSong");
        j.Int(s.indexSong);
        j.Key("isBought");
        j.Bool(s.isBought);
        j.Key("score");
        j.Int(s.score);
        j.EndObject();
      });
      j.EndObject();
    });
    j.Key("isDownloadBundle");
    j.Bool(m.isDownloadBundle);
    j.EndObject();
  });
  j.Key("CurrentDay");
  j.Int(CurrentDay);
  j.Key("NewHotListSongs");
  j.Array(NewHotListSongs, [&](const HotNewSong& h) {
    j.BeginObject();
    j.Key("indexMode");
    j.Int(h.indexMode);
    j.Key("indexWeek");
    j.Int(h.indexWeek);
    j.Key("indexSong");
    j.Int(h.indexSong);
    j.EndObject();
  });
  j.EndObject();
}

std::string GameSave::ToJson() const {
  std::string out;
  WriteJson(out);
  return out;
}

GameSave GameSave::FromJson(std::string_view text) {
  const auto doc = nlohmann::json::parse(text);  // throws parse_error with the position
  GameSave g;
  JsonReader r(doc, "");
  r.Bool("isFirstOpen", g.isFirstOpen);
  r.Bool("OptionUpsroll", g.OptionUpsroll);
  r.Bool("VibrateOn", g.VibrateOn);
  r.Bool("ShowRating", g.ShowRating);
  r.Bool("ShowRatingNewHot", g.ShowRatingNewHot);
  r.Double("CountdownLuckyDraw", g.CountdownLuckyDraw);
  r.Int("CurrentDayLogin", g.CurrentDayLogin);
  r.Int("CurrentDayOfWeekLogin", g.CurrentDayOfWeekLogin);
  r.List("SongProperties", g.SongProperties, [](const JsonReader& p, SongProperty& s) {
    p.Int("IndexSong", s.IndexSong);
    p.Str("NameSong", s.NameSong);
    p.Bool("IsUnlocked", s.IsUnlocked);
    p.Int("Price", s.Price);
  });
  r.Int("Coin", g.Coin);
  r.Str("FirstVersion", g.FirstVersion);
  r.Int("CurrentIndexBoy", g.CurrentIndexBoy);
  r.Int("CurrentIndexGirl", g.CurrentIndexGirl);
  r.IntList("GirlFriendSkinBoughts", g.GirlFriendSkinBoughts);
  r.IntList("BoyFriendSkinBoughts", g.BoyFriendSkinBoughts);
  r.List("ModeSaves", g.ModeSaves, [](const JsonReader& m, ModeSave& mode) {
    m.List("weekSaves", mode.weekSaves, [](const JsonReader& w, WeekSave& week) {
      w.List("songSaves", week.songSaves, [](const JsonReader& s, SongSave& song) {
        s.Int("indexSong", song.indexSong);
        s.Bool("isBought", song.isBought);
        s.Int("score", song.score);
      });
    });
    m.Bool("isDownloadBundle", mode.isDownloadBundle);
  });
  r.Int("CurrentDay", g.CurrentDay);
  r.List("NewHotListSongs", g.NewHotListSongs, [](const JsonReader& h, HotNewSong& s) {
    h.Int("indexMode", s.indexMode);
    h.Int("indexWeek", s.indexWeek);
    h.Int("indexSong", s.indexSong);
  });
  return g;
}

}  // namespace Core
