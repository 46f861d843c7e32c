#include "content/save/best_results.h"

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

std::string ResultKey(int mode, int week, int song, int difficulty) {
  return std::to_string(mode) + "," + std::to_string(week) + "," + std::to_string(song) + "," +
         std::to_string(difficulty);
}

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
  bool loaded = false;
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
  }
  return table;
}

std::string BestResults::Encode(const Table& table) {
  Json doc = {{"version", 1}, {"results", Json::object()}};
  for (const auto& [key, r] : table)
    doc["results"][key] = {{"score", r.score},
                           {"hits", r.hits},
                           {"misses", r.misses},
                           {"maxCombo", r.maxCombo},
                           {"meanErrorMs", r.meanErrorMs},
                           {"spreadErrorMs", r.spreadErrorMs}};
  return doc.dump(2);
}

namespace {
std::optional<BestResult> GetByKey(const std::string& key);
bool OfferByKey(const std::string& key, const BestResult& result);
}  // namespace

std::optional<BestResult> BestResults::Get(int mode, int week, int song, int difficulty) {
  return GetByKey(ResultKey(mode, week, song, difficulty));
}

bool BestResults::Offer(int mode, int week, int song, int difficulty, const BestResult& result) {
  return OfferByKey(ResultKey(mode, week, song, difficulty), result);
}

std::string BestResults::ImportedKey(std::string_view chartKey) {
  return "my:" + std::string(chartKey);
}

std::optional<BestResult> BestResults::GetImported(std::string_view chartKey) {
  return GetByKey(ImportedKey(chartKey));
}

bool BestResults::OfferImported(std::string_view chartKey, const BestResult& result) {
  return OfferByKey(ImportedKey(chartKey), result);
}

namespace {

std::optional<BestResult> GetByKey(const std::string& key) {
  const BestResults::Table& table = Stored().table;
  auto it = table.find(key);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

bool OfferByKey(const std::string& key, const BestResult& result) {
  if (auto best = GetByKey(key)) {
    const bool better =
        result.score > best->score || (result.score == best->score && result.misses < best->misses);
    if (!better) return false;
  }
  BestTable& best = Stored();
  best.table[key] = result;
  if (!best.target || best.target->path != BestResults::Path()) {
    best.writer.Flush();  // a write under way still reads the old target
    best.target.emplace(BestResults::Path());
  }
  ReportFailure(best.writer.TakeError());
  try {
    best.writer.Write(BestResults::Encode(best.table), *best.target, best.hooks);
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  }
  return true;
}

}  // namespace

void BestResults::Flush() {
  auto& best = eng::Runtime::Current().Service<BestTable>();
  best.writer.Flush();
  ReportFailure(best.writer.TakeError());
}

}  // namespace Core
