/*
 * Turns generated content on disk into plain values that tests can assert on. Songs() walks the
 * two catalogue files and pairs their records by position; a record's nameJson joined with an
 * entry of Suffixes() then leads ReadChart to one chart file, whose sections Chart::All() flattens
 * into a single list. JSON reading reports a test failure and carries on with a null value, while
 * the raw file and zip readers only return an empty result, leaving the verdict to the caller.
 */
#pragma once
// Reading the generated content folders in tests: files, JSON, bundle entries, charts.
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace gen {
using nlohmann::json;

inline std::string Assets(const std::string& rel) {
  return std::string(TUGBEAT_TEST_ASSETS) + "/" + rel;
}
inline std::string Served(const std::string& rel) {
  return std::string(TUGBEAT_TEST_BUNDLES) + "/" + rel;
}

// Binary mode keeps the bytes exact for comparing media files. An empty file gives an empty
// string, distinct from the nullopt of one that cannot be opened.
inline std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline bool Exists(const std::string& path) { return std::ifstream(path).good(); }

/// The JSON document in a file; a null value (and a test failure) when missing or broken.
inline json ReadJson(const std::string& path) {
  const auto text = ReadFile(path);
  if (!text) {
    // ADD_FAILURE does not end the test, so callers have to handle the null value, as Songs and
    // ReadChart do.
    ADD_FAILURE() << "missing " << path;
    return nullptr;
  }
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    ADD_FAILURE() << "not JSON: " << path;
    return nullptr;
  }
  return j;
}

inline std::vector<std::string> ZipNames(const std::string& file) {
  std::vector<std::string> names;
  int err = 0;
  zip_t* za = zip_open(file.c_str(), ZIP_RDONLY, &err);
  // An archive that cannot be opened gives the same empty list as one without entries.
  if (!za) return names;
  for (zip_int64_t i = 0, n = zip_get_num_entries(za, 0); i < n; ++i) {
    names.emplace_back(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
  }
  zip_close(za);
  return names;
}

inline std::optional<std::string> ZipEntry(const std::string& file, const std::string& entry) {
  int err = 0;
  zip_t* za = zip_open(file.c_str(), ZIP_RDONLY, &err);
  if (!za) return std::nullopt;
  std::optional<std::string> out;
  zip_stat_t st;
  if (zip_stat(za, entry.c_str(), 0, &st) == 0) {
    if (zip_file_t* f = zip_fopen(za, entry.c_str(), 0)) {
      std::string data(static_cast<size_t>(st.size), '\0');
      // Only a complete read counts: a short or failed one leaves the result as nullopt, while an
      // entry of size 0 gives an empty string.
      if (zip_fread(f, data.data(), st.size) == static_cast<zip_int64_t>(st.size)) out = data;
      zip_fclose(f);
    }
  }
  zip_close(za);
  return out;
}

struct SongRef {
  int mode, week, index;
  json config;  // the mode tree's record
  json stage;   // the gameplay tree's record
  std::string Name() const {
    return std::to_string(mode) + "," + std::to_string(week) + "," + std::to_string(index) + " " +
           config.value("nameJson", std::string("?"));
  }
};

/// Every song of both catalogue trees, paired by position.
inline std::vector<SongRef> Songs() {
  std::vector<SongRef> out;
  const json mod = ReadJson(Assets("Configs/Config Mod.json"));
  const json gameplay = ReadJson(Assets("Configs/Config Gameplay.json"));
  if (mod.is_null() || gameplay.is_null()) return out;
  for (size_t m = 0; m < mod["data"].size(); ++m) {
    const auto& weeks = mod["data"][m]["configWeekDatas"];
    for (size_t w = 0; w < weeks.size(); ++w) {
      const auto& songs = weeks[w]["configSongDatas"];
      for (size_t s = 0; s < songs.size(); ++s) {
        // The loop bounds come from the mode tree alone, so the gameplay tree must have a record
        // at each of the same mode, week and song positions.
        out.push_back({static_cast<int>(m), static_cast<int>(w), static_cast<int>(s), songs[s],
                       gameplay["data"][m]["gameplayWeekDatas"][w]["gamePlaySongDatas"][s]});
      }
    }
  }
  return out;
}

struct Note {
  double time;  // chart units
  int lane;     // folded as the game folds it: -1 stays -1, 5 gives 1
  int rawLane;
  double tailMs;
  bool mustHit;
};

// The fraction is cut off first, and a C++ remainder takes the sign of its left operand, so -1
// stays negative while 7 gives 3. Tests rely on this by treating a lane below 0 as outside the
// four lanes.
inline int FoldLane(double raw) { return static_cast<int>(raw) % 4; }

struct Chart {
  json doc;
  std::vector<std::vector<Note>> sections;  // in chart order
  std::vector<Note> All() const {
    std::vector<Note> all;
    for (const auto& s : sections) all.insert(all.end(), s.begin(), s.end());
    return all;
  }
};

inline Chart ReadChart(const std::string& nameJson, const std::string& suffix) {
  Chart c;
  c.doc = ReadJson(Assets("Jsons/" + nameJson + suffix + ".json"));
  if (c.doc.is_null()) return c;
  for (const auto& sec : c.doc["song"]["notes"]) {
    std::vector<Note> notes;
    // A section without the flag counts as the opponent's.
    const bool mustHit = sec.value("mustHitSection", false);
    for (const auto& n : sec["sectionNotes"]) {
      notes.push_back({n[0].get<double>(), FoldLane(n[1].get<double>()),
                       static_cast<int>(n[1].get<double>()), n[2].get<double>(), mustHit});
    }
    // Empty sections are stored too, so neighbouring indexes remain neighbouring sections of the
    // chart.
    c.sections.push_back(notes);
  }
  return c;
}

// The order is relied on: tests use 0, 1 and 2 as easy, normal and hard, and expect each chart to
// build on the one before.
inline const std::vector<std::string>& Suffixes() {
  static const std::vector<std::string> k = {"-easy", "-normal", "-hard"};
  return k;
}

}  // namespace gen
