/*
 * Holds the best play for each key in memory and writes the whole table out as JSON whenever an
 * offered result changes it. Lookups and offers share one table, kept in a runtime service and
 * loaded from the file on first use. An offer merges the new play with the stored one, updates
 * memory, then hands the encoded text to the writer. A write's failure may surface later, so it is
 * collected and logged at the next changing offer or at the final flush.
 */
#include "content/save/best_results.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/file_helper.h"
#include "content/save/save_writer.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Core {

namespace {

using Json = nlohmann::json;

// A missing key, a fraction or a number outside int reads as 0: 3000000000 gives 0, not a wrapped
// negative.
int IntField(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return 0;
  // Unsigned and signed 64-bit numbers both parse: only those an int holds are kept.
  if (it->is_number_unsigned())
    return it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
               ? static_cast<int>(it->get<uint64_t>())
               : 0;
  const int64_t v = it->get<int64_t>();
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()
             ? static_cast<int>(v)
             : 0;
}

// Whole numbers are accepted too. The range check comes before the cast because converting a
// double too large for a float is undefined.
float FloatField(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return 0.0f;
  const double v = it->get<double>();
  return std::abs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v) : 0.0f;
}

// The stored table; an empty one for a first run. A file that cannot be read is moved aside
// (so the next write cannot destroy it) and the table starts empty.
BestResults::Table LoadTable() {
  const std::string path = BestResults::Path();
  std::optional<std::string> text;
  try {
    text = FileHelper::LoadFileWithPassword(path, "", true);
  } catch (const std::exception& e) {
    eng::Debug::LogError(std::string("Best results unreadable: ") + e.what());
  }
  if (!text) return {};
  if (auto table = BestResults::Decode(*text)) return std::move(*table);
  std::string why;
  if (auto aside = FileHelper::MoveAside(path, &why))
    eng::Debug::LogWarning("Kept the unreadable best results as " + *aside);
  else
    eng::Debug::LogError("Could not move the unreadable best results aside (" + why + ")");
  return {};
}

// The table is read once per run and kept: a win compares against memory, and the file is
// rewritten from it by the writer (off the main thread on the desktop).
struct BestTable : eng::RuntimeService {
  BestResults::Table table;
  // Set even when loading yields nothing, so a missing or unreadable file is not tried again this
  // run.
  bool loaded = false;
  // Empty until the first write; it must stay alive and unchanged while the writer is busy with
  // it.
  std::optional<FileHelper::ReplaceTarget> target;
  FileHelper::ReplaceHooks hooks;
  SaveWriter writer;  // declared last: destroyed (and so finished) first
};

BestTable& Stored() {
  auto& best = eng::Runtime::Current().Service<BestTable>();
  if (!best.loaded) {
    best.loaded = true;
    best.table = LoadTable();
  }
  return best;
}

void ReportFailure(const std::optional<std::string>& error) {
  if (error) eng::Debug::LogError("Best results not saved: " + *error);
}

}  // namespace

std::string BestResults::Path() { return FileHelper::GetWritablePath(kFileName); }

std::optional<BestResults::Table> BestResults::Decode(std::string_view text) {
  // With exceptions off, broken text becomes a discarded value, which is no object, so it fails
  // the check below like any other wrong document.
  const Json doc = Json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("results") || !doc["results"].is_object())
    return std::nullopt;
  Table table;
  for (const auto& [key, entry] : doc["results"].items()) {
    if (!entry.is_object()) continue;
    BestResult& r = table[key];
    r.score = IntField(entry, "score");
    r.hits = IntField(entry, "hits");
    r.misses = IntField(entry, "misses");
    r.maxCombo = IntField(entry, "maxCombo");
    r.meanErrorMs = FloatField(entry, "meanErrorMs");
    r.spreadErrorMs = FloatField(entry, "spreadErrorMs");
    r.accuracy = FloatField(entry, "accuracy");
    // The type is checked first because get<bool> throws on anything but a boolean, and one bad
    // field would then lose the whole table.
    r.fullCombo = entry.contains("fullCombo") && entry["fullCombo"].is_boolean() &&
                  entry["fullCombo"].get<bool>();
    r.allPerfect = entry.contains("allPerfect") && entry["allPerfect"].is_boolean() &&
                   entry["allPerfect"].get<bool>();
  }
  return table;
}

// "results" is written even for an empty table, since Decode rejects a document without it.
std::string BestResults::Encode(const Table& table) {
  Json doc = {{"version", 1}, {"results", Json::object()}};
  for (const auto& [key, r] : table)
    doc["results"][key] = {{"score", r.score},
                           {"hits", r.hits},
                           {"misses", r.misses},
                           {"maxCombo", r.maxCombo},
                           {"meanErrorMs", r.meanErrorMs},
                           {"spreadErrorMs", r.spreadErrorMs},
                           {"accuracy", r.accuracy},
                           {"fullCombo", r.fullCombo},
                           {"allPerfect", r.allPerfect}};
  return doc.dump(2);
}

// The commas keep neighbouring numbers apart: mode 1, week 12 and mode 11, week 2 would otherwise
// both start with "112".
std::string BestResults::SongKey(int mode, int week, int song, int difficulty) {
  return std::to_string(mode) + "," + std::to_string(week) + "," + std::to_string(song) + "," +
         std::to_string(difficulty);
}

// The prefix keeps imported charts from colliding with song keys, which start with a number.
std::string BestResults::ChartKey(const std::string& chartKey) { return "chart:" + chartKey; }

std::string BestResults::AtRate(const std::string& key, int ratePercent) {
  return ratePercent == 100 ? key : key + "@" + std::to_string(ratePercent);
}

// Returns a copy, so the caller's result is unaffected when a later Offer changes the table.
std::optional<BestResult> BestResults::Get(const std::string& key) {
  const Table& table = Stored().table;
  auto it = table.find(key);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

std::optional<BestResult> BestResults::Get(int mode, int week, int song, int difficulty) {
  return Get(SongKey(mode, week, song, difficulty));
}

bool BestResults::Offer(int mode, int week, int song, int difficulty, const BestResult& result) {
  return Offer(SongKey(mode, week, song, difficulty), result);
}

// The first result for a key is kept whatever its score. After that the better play is kept whole,
// with the accuracy and marks merged on top: a stored 900 points at 95% offered 800 points at 97%
// becomes 900 at 97%, is written, and returns false.
bool BestResults::Offer(const std::string& key, const BestResult& result) {
  BestResult kept = result;
  bool better = true;
  if (auto best = Get(key)) {
    better =
        result.score > best->score || (result.score == best->score && result.misses < best->misses);
    if (!better) kept = *best;
    // These merges must follow the choice of play above, which would overwrite them.
    kept.accuracy = std::max(best->accuracy, result.accuracy);
    kept.fullCombo = best->fullCombo || result.fullCombo;
    kept.allPerfect = best->allPerfect || result.allPerfect;
    // Nothing changed, so no write is needed. A better play differs in score or misses and cannot
    // end up here.
    if (kept == *best) return false;
  }
  BestTable& best = Stored();
  best.table[key] = kept;
  if (!best.target || best.target->path != Path()) {
    best.writer.Flush();  // a write under way still reads the old target
    best.target.emplace(Path());
  }
  // Collects the failure of an earlier write before the next one starts.
  ReportFailure(best.writer.TakeError());
  try {
    // Memory is already updated, so a result whose write fails still counts for this run and goes
    // out again with the next write of the whole table.
    best.writer.Write(Encode(best.table), *best.target, best.hooks);
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  }
  return better;
}

void BestResults::Flush() {
  // Fetches the service directly instead of through Stored(), so quitting does not load a table
  // that was not used.
  auto& best = eng::Runtime::Current().Service<BestTable>();
  best.writer.Flush();
  ReportFailure(best.writer.TakeError());
}

}  // namespace Core
