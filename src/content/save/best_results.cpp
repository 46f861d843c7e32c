#include "content/save/best_results.h"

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

// The stored table; an empty one for a first run. A file that cannot be read is moved aside
// (so the next write cannot destroy it) and the table starts empty.
Json LoadTable() {
  const std::string path = BestResults::Path();
  std::optional<std::string> text;
  try {
    text = FileHelper::LoadFileWithPassword(path, "", true);
  } catch (const std::exception& e) {
    eng::Debug::LogError(std::string("Best results unreadable: ") + e.what());
  }
  if (!text) return Json::object();
  Json table = Json::parse(*text, nullptr, false);
  if (table.is_object() && table.contains("results") && table["results"].is_object()) return table;
  std::string why;
  if (auto aside = FileHelper::MoveAside(path, &why))
    eng::Debug::LogWarning("Kept the unreadable best results as " + *aside);
  else
    eng::Debug::LogError("Could not move the unreadable best results aside (" + why + ")");
  return Json::object();
}

// The table is read once per run and kept: a win compares against memory, and the file is
// rewritten from it by the writer (off the main thread on the desktop).
struct BestTable : eng::RuntimeService {
  Json table;
  bool loaded = false;
  std::optional<FileHelper::ReplaceTarget> target;
  FileHelper::ReplaceHooks hooks;
  SaveWriter writer;  // declared last: destroyed (and so finished) first
};

BestTable& Table() {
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

int IntField(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<int>() : 0;
}

float FloatField(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : 0.0f;
}

}  // namespace

std::string BestResults::Path() { return FileHelper::GetWritablePath(kFileName); }

std::optional<BestResult> BestResults::Get(int mode, int week, int song, int difficulty) {
  const Json& table = Table().table;
  if (!table.contains("results")) return std::nullopt;
  auto it = table["results"].find(ResultKey(mode, week, song, difficulty));
  if (it == table["results"].end() || !it->is_object()) return std::nullopt;
  BestResult r;
  r.score = IntField(*it, "score");
  r.hits = IntField(*it, "hits");
  r.misses = IntField(*it, "misses");
  r.maxCombo = IntField(*it, "maxCombo");
  r.meanErrorMs = FloatField(*it, "meanErrorMs");
  r.spreadErrorMs = FloatField(*it, "spreadErrorMs");
  return r;
}

bool BestResults::Offer(int mode, int week, int song, int difficulty, const BestResult& result) {
  if (auto best = Get(mode, week, song, difficulty)) {
    const bool better =
        result.score > best->score || (result.score == best->score && result.misses < best->misses);
    if (!better) return false;
  }
  BestTable& best = Table();
  Json& table = best.table;
  table["version"] = 1;
  table["results"][ResultKey(mode, week, song, difficulty)] = {
      {"score", result.score},
      {"hits", result.hits},
      {"misses", result.misses},
      {"maxCombo", result.maxCombo},
      {"meanErrorMs", result.meanErrorMs},
      {"spreadErrorMs", result.spreadErrorMs}};
  if (!best.target || best.target->path != Path()) {
    best.writer.Flush();  // a write under way still reads the old target
    best.target.emplace(Path());
  }
  ReportFailure(best.writer.TakeError());
  try {
    best.writer.Write(table.dump(2), *best.target, best.hooks);
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  }
  return true;
}

void BestResults::Flush() {
  auto& best = eng::Runtime::Current().Service<BestTable>();
  best.writer.Flush();
  ReportFailure(best.writer.TakeError());
}

}  // namespace Core
