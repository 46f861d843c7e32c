#include "content/import/chart_cache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>

namespace Core::Import {

namespace {

using nlohmann::json;

// Raised when the readers change what they make, so that older copies are read again.
constexpr int kCacheVersion = 3;

// The notes as one text of "time lane end" lines, each time the 16 hexadecimal digits of its
// bits: exact, read far faster than a JSON array per note (a copy must be quicker to read than
// the chart it stands for), and with integer conversions only, which every standard library
// the game is built with has (the browser build's has no floating-point to_chars).
// (memcpy, not std::bit_cast: the browser build's library has no bit_cast.)
uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
double FromBits(uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

std::string NotesText(const std::vector<ImportedNote>& notes) {
  std::string out;
  out.reserve(notes.size() * 36);
  // Each field within its widest form (16 hex digits, an int's 11 characters), so even a
  // failed conversion leaves room for the separator after it.
  char buf[16 + 1 + 11 + 1 + 16 + 1];
  for (const ImportedNote& n : notes) {
    char* p = std::to_chars(buf, buf + 16, Bits(n.time), 16).ptr;
    *p++ = ' ';
    p = std::to_chars(p, p + 11, n.lane).ptr;
    *p++ = ' ';
    p = std::to_chars(p, p + 16, Bits(n.end), 16).ptr;
    *p++ = '\n';
    out.append(buf, p);
  }
  return out;
}

/// `count` notes of NotesText from `p` on (moved past them); throws std::out_of_range on a
/// damaged text.
std::vector<ImportedNote> NotesFrom(const char*& p, const char* end, size_t count) {
  std::vector<ImportedNote> notes;
  notes.reserve(std::min<size_t>(count, static_cast<size_t>(end - p) / 6));
  auto field = [&](auto& value, int base) {
    auto r = std::from_chars(p, end, value, base);
    if (r.ec != std::errc() || r.ptr == end) throw std::out_of_range("a damaged note");
    p = r.ptr + 1;  // the separator
  };
  for (size_t i = 0; i < count; ++i) {
    ImportedNote n;
    uint64_t time = 0, until = 0;
    field(time, 16);
    field(n.lane, 10);
    field(until, 16);
    n.time = FromBits(time);
    n.end = FromBits(until);
    // Only what a reader makes: a copy edited by hand into anything else is not trusted.
    if (n.lane < 0 || n.lane > 3 || !std::isfinite(n.time) || !std::isfinite(n.end) ||
        n.end < n.time)
      throw std::out_of_range("a note no reader makes");
    notes.push_back(n);
  }
  return notes;
}

/// A copy: one line of JSON, then the notes of every chart in order (NotesText), which a JSON
/// string would make several times slower to read.
// NOLINTNEXTLINE(bugprone-exception-escape): json's default constructor is not noexcept
struct Copy {
  json doc;
  std::string notes;
};

json ChartJson(const ImportedChart& c, std::string& notes) {
  notes += NotesText(c.notes);
  return {{"name", c.name},       {"description", c.description},
          {"meter", c.meter},     {"notes", c.notes.size()},
          {"holds", c.holds},     {"rolls", c.rolls},
          {"jumps", c.jumps},     {"mines", c.mines},
          {"dropped", c.dropped}, {"key", c.key}};
}

json SongJson(const ImportedSong& s, std::string& notes) {
  json charts = json::array(), refused = json::array();
  for (const auto& c : s.charts) charts.push_back(ChartJson(c, notes));
  for (const auto& r : s.refused) refused.push_back({{"name", r.name}, {"reason", r.reason}});
  return {{"file", s.file},     {"source", static_cast<int>(s.source)},
          {"title", s.title},   {"artist", s.artist},
          {"music", s.music},   {"musicPath", s.musicPath},
          {"banner", s.banner}, {"background", s.background},
          {"charts", charts},   {"refused", refused},
          {"error", s.error},   {"offset", s.offset}};
}

/// A whole number that fits `T`: json's own get<int> of 1e22 is undefined behaviour.
template <class T>
T Whole(const json& j) {
  if (!j.is_number_integer()) throw std::out_of_range("not a whole number");
  const auto v = j.get<int64_t>();
  if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    throw std::out_of_range("a count out of range");
  if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
      static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
    throw std::out_of_range("a count out of range");
  return static_cast<T>(v);
}

ImportedChart ChartFrom(const json& j, const char*& notes, const char* end) {
  ImportedChart c;
  c.name = j.at("name").get<std::string>();
  c.description = j.at("description").get<std::string>();
  c.meter = Whole<int32_t>(j.at("meter"));
  c.notes = NotesFrom(notes, end, Whole<size_t>(j.at("notes")));
  c.holds = Whole<int32_t>(j.at("holds"));
  c.rolls = Whole<int32_t>(j.at("rolls"));
  c.jumps = Whole<int32_t>(j.at("jumps"));
  c.mines = Whole<int32_t>(j.at("mines"));
  const json& dropped = j.at("dropped");
  if (!dropped.is_object()) throw std::out_of_range("dropped counts");
  for (const auto& [kind, count] : dropped.items()) c.dropped[kind] = Whole<int32_t>(count);
  c.key = j.at("key").get<std::string>();
  return c;
}

ImportedSong SongFrom(const json& j, const char*& notes, const char* end) {
  ImportedSong s;
  s.file = j.at("file").get<std::string>();
  const int source = Whole<int>(j.at("source"));
  if (source < 0 || source > static_cast<int>(SourceKind::ManiaMap))
    throw std::out_of_range("source kind");
  s.source = static_cast<SourceKind>(source);
  s.title = j.at("title").get<std::string>();
  s.artist = j.at("artist").get<std::string>();
  s.music = j.at("music").get<std::string>();
  s.musicPath = j.at("musicPath").get<std::string>();
  s.banner = j.at("banner").get<std::string>();
  s.background = j.at("background").get<std::string>();
  for (const json& c : j.at("charts")) s.charts.push_back(ChartFrom(c, notes, end));
  for (const json& r : j.at("refused"))
    s.refused.push_back({r.at("name").get<std::string>(), r.at("reason").get<std::string>()});
  s.error = j.at("error").get<std::string>();
  s.offset = j.at("offset").get<double>();
  return s;
}

/// False when `text` is no copy for `source` of this version.
bool ParseCopy(std::string_view text, const std::string& source, Copy& copy) {
  const size_t line = text.find('\n');
  if (line == std::string::npos) return false;
  copy.doc = json::parse(text.substr(0, line), nullptr, false);
  // value() throws on a field of the wrong type; a copy like that is simply no copy.
  const auto is = [&](const char* key, const auto& want) {
    const auto it = copy.doc.find(key);
    return it != copy.doc.end() && *it == want;
  };
  if (!copy.doc.is_object() || !is("version", kCacheVersion) || !is("path", source)) return false;
  copy.notes = std::string(text.substr(line + 1));
  return true;
}

/// False when there is no copy for `source` of this version.
bool ReadCopy(const std::string& source, Copy& copy) {
  std::ifstream in(CachePath(source), std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::string text(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
  in.seekg(0);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return false;
  return ParseCopy(text, source, copy);
}

std::optional<std::vector<ImportedSong>> SongsOf(const Copy& copy, const std::string& sourceHash) {
  const auto hash = copy.doc.find("hash");
  if (hash == copy.doc.end() || *hash != sourceHash) return std::nullopt;
  try {
    std::vector<ImportedSong> songs;
    const char* notes = copy.notes.data();
    const char* end = notes + copy.notes.size();
    for (const json& s : copy.doc.at("songs")) songs.push_back(SongFrom(s, notes, end));
    return songs;
  } catch (const json::exception&) {
    return std::nullopt;  // a damaged copy: the source is read again
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

bool WriteCopy(const std::string& source, const Copy& copy) {
  // Written aside and renamed: a copy cut short by a crash must not be read as whole.
  const std::string path = CachePath(source), aside = path + ".new";
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    if (!out || !(out << copy.doc.dump() << '\n' << copy.notes) || !out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(aside, path, ec);
  if (ec) std::filesystem::remove(aside, ec);
  return !ec;
}

}  // namespace

std::string CachePath(const std::string& source) { return source + ".tugbeat.json"; }

std::optional<std::vector<ImportedSong>> LoadCachedSongs(const std::string& source,
                                                         const std::string& sourceHash) {
  Copy copy;
  if (!ReadCopy(source, copy)) return std::nullopt;
  return SongsOf(copy, sourceHash);
}

std::optional<std::vector<ImportedSong>> DecodeCachedSongs(std::string_view text,
                                                           const std::string& source,
                                                           const std::string& sourceHash) {
  Copy copy;
  if (!ParseCopy(text, source, copy)) return std::nullopt;
  return SongsOf(copy, sourceHash);
}

bool StoreCachedSongs(const std::string& source, const std::string& sourceHash,
                      std::vector<ImportedSong>& songs) {
  std::map<std::string, double> offsets;
  Copy old;
  if (ReadCopy(source, old) && old.doc.contains("songs") && old.doc["songs"].is_array())
    for (const json& s : old.doc["songs"])
      if (s.is_object() && s.value("file", json()).is_string() &&
          s.value("offset", json()).is_number())
        offsets[s["file"].get<std::string>()] = s["offset"].get<double>();
  json list = json::array();
  Copy copy;
  for (ImportedSong& s : songs) {
    if (auto it = offsets.find(s.file); it != offsets.end()) s.offset = it->second;
    list.push_back(SongJson(s, copy.notes));
  }
  copy.doc = {{"version", kCacheVersion}, {"path", source}, {"hash", sourceHash}, {"songs", list}};
  return WriteCopy(source, copy);
}

bool StoreSongOffset(const std::string& source, const std::string& file, double offset) {
  Copy copy;
  if (!ReadCopy(source, copy) || !copy.doc.contains("songs") || !copy.doc["songs"].is_array())
    return false;
  bool found = false;
  for (json& s : copy.doc["songs"])
    if (s.is_object() && s.contains("file") && s["file"] == file) {
      s["offset"] = offset;
      found = true;
    }
  return found && WriteCopy(source, copy);
}

}  // namespace Core::Import
