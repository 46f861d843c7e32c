#include "content/import/chart_cache.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

namespace Core::Import {

namespace {

using nlohmann::json;

// Raised when the readers change what they make, so that older copies are read again.
constexpr int kCacheVersion = 1;

json NoteJson(const ImportedNote& n) { return json::array({n.time, n.lane, n.end}); }

json ChartJson(const ImportedChart& c) {
  json notes = json::array();
  for (const auto& n : c.notes) notes.push_back(NoteJson(n));
  return {{"name", c.name},       {"description", c.description},
          {"meter", c.meter},     {"notes", notes},
          {"holds", c.holds},     {"rolls", c.rolls},
          {"jumps", c.jumps},     {"mines", c.mines},
          {"dropped", c.dropped}, {"key", c.key}};
}

json SongJson(const ImportedSong& s) {
  json charts = json::array(), refused = json::array();
  for (const auto& c : s.charts) charts.push_back(ChartJson(c));
  for (const auto& r : s.refused) refused.push_back({{"name", r.name}, {"reason", r.reason}});
  return {{"file", s.file},     {"source", static_cast<int>(s.source)},
          {"title", s.title},   {"artist", s.artist},
          {"music", s.music},   {"musicPath", s.musicPath},
          {"banner", s.banner}, {"background", s.background},
          {"charts", charts},   {"refused", refused},
          {"error", s.error},   {"offset", s.offset}};
}

ImportedChart ChartFrom(const json& j) {
  ImportedChart c;
  c.name = j.at("name").get<std::string>();
  c.description = j.at("description").get<std::string>();
  c.meter = j.at("meter").get<int32_t>();
  for (const json& n : j.at("notes"))
    c.notes.push_back({n.at(0).get<double>(), n.at(1).get<int32_t>(), n.at(2).get<double>()});
  c.holds = j.at("holds").get<int32_t>();
  c.rolls = j.at("rolls").get<int32_t>();
  c.jumps = j.at("jumps").get<int32_t>();
  c.mines = j.at("mines").get<int32_t>();
  c.dropped = j.at("dropped").get<DroppedCounts>();
  c.key = j.at("key").get<std::string>();
  return c;
}

ImportedSong SongFrom(const json& j) {
  ImportedSong s;
  s.file = j.at("file").get<std::string>();
  const int source = j.at("source").get<int>();
  if (source < 0 || source > static_cast<int>(SourceKind::ManiaMap))
    throw std::out_of_range("source kind");
  s.source = static_cast<SourceKind>(source);
  s.title = j.at("title").get<std::string>();
  s.artist = j.at("artist").get<std::string>();
  s.music = j.at("music").get<std::string>();
  s.musicPath = j.at("musicPath").get<std::string>();
  s.banner = j.at("banner").get<std::string>();
  s.background = j.at("background").get<std::string>();
  for (const json& c : j.at("charts")) s.charts.push_back(ChartFrom(c));
  for (const json& r : j.at("refused"))
    s.refused.push_back({r.at("name").get<std::string>(), r.at("reason").get<std::string>()});
  s.error = j.at("error").get<std::string>();
  s.offset = j.at("offset").get<double>();
  return s;
}

std::optional<json> ReadCopy(const std::string& source) {
  std::ifstream in(CachePath(source), std::ios::binary);
  if (!in) return std::nullopt;
  json doc = json::parse(std::istreambuf_iterator<char>(in), {}, nullptr, false);
  if (!doc.is_object() || doc.value("version", 0) != kCacheVersion ||
      doc.value("path", "") != source)
    return std::nullopt;
  return doc;
}

bool WriteCopy(const std::string& source, const json& doc) {
  // Written aside and renamed: a copy cut short by a crash must not be read as whole.
  const std::string path = CachePath(source), aside = path + ".new";
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    if (!out || !(out << doc.dump()) || !out.flush()) return false;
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
  auto doc = ReadCopy(source);
  if (!doc || doc->value("hash", "") != sourceHash) return std::nullopt;
  try {
    std::vector<ImportedSong> songs;
    for (const json& s : doc->at("songs")) songs.push_back(SongFrom(s));
    return songs;
  } catch (const json::exception&) {
    return std::nullopt;  // a damaged copy: the source is read again
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

bool StoreCachedSongs(const std::string& source, const std::string& sourceHash,
                      std::vector<ImportedSong>& songs) {
  std::map<std::string, double> offsets;
  if (auto old = ReadCopy(source); old && old->contains("songs") && (*old)["songs"].is_array())
    for (const json& s : (*old)["songs"])
      if (s.is_object() && s.value("file", json()).is_string() &&
          s.value("offset", json()).is_number())
        offsets[s["file"].get<std::string>()] = s["offset"].get<double>();
  json list = json::array();
  for (ImportedSong& s : songs) {
    if (auto it = offsets.find(s.file); it != offsets.end()) s.offset = it->second;
    list.push_back(SongJson(s));
  }
  return WriteCopy(
      source,
      {{"version", kCacheVersion}, {"path", source}, {"hash", sourceHash}, {"songs", list}});
}

bool StoreSongOffset(const std::string& source, const std::string& file, double offset) {
  auto doc = ReadCopy(source);
  if (!doc || !doc->contains("songs") || !(*doc)["songs"].is_array()) return false;
  bool found = false;
  for (json& s : (*doc)["songs"])
    if (s.is_object() && s.value("file", "") == file) {
      s["offset"] = offset;
      found = true;
    }
  return found && WriteCopy(source, *doc);
}

}  // namespace Core::Import
