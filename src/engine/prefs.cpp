#include "platform/engine/prefs.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace eng {

namespace {
using Value = std::variant<int, float, std::string>;

struct PrefsStore : RuntimeService {
  std::map<std::string, Value, std::less<>> values;
  bool loaded = false;
};

std::string PrefsFile() {
  std::string dir = Application::persistentDataPath();
  return (dir.empty() ? std::string(".") : dir) + "/prefs.json";
}

PrefsStore& Store() {
  auto& store = Runtime::Current().Service<PrefsStore>();
  if (store.loaded) return store;
  store.loaded = true;
  std::ifstream in(PrefsFile(), std::ios::binary);
  if (!in) return store;
  std::stringstream buffer;
  buffer << in.rdbuf();
  auto doc = nlohmann::json::parse(buffer.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogError("Preferences file " + PrefsFile() + " is unreadable; starting with empty preferences");
    return store;
  }
  for (auto& [section, kind] : {std::pair{"int", 0}, std::pair{"float", 1}, std::pair{"string", 2}}) {
    auto it = doc.find(section);
    if (it == doc.end() || !it->is_object()) continue;
    for (auto& [key, v] : it->items()) {
      if (kind == 0 && v.is_number_integer()) store.values[key] = v.get<int>();
      if (kind == 1 && v.is_number()) store.values[key] = v.get<float>();
      if (kind == 2 && v.is_string()) store.values[key] = v.get<std::string>();
    }
  }
  return store;
}

template <class T>
T Get(std::string_view key, T fallback) {
  auto& s = Store();
  auto it = s.values.find(key);
  if (it == s.values.end()) return fallback;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return fallback;  // stored with another type
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int fallback) { return Get<int>(key, fallback); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().values[std::string(key)] = value; }
float PlayerPrefs::GetFloat(std::string_view key, float fallback) { return Get<float>(key, fallback); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().values[std::string(key)] = value; }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
  return Get<std::string>(key, std::string(fallback));
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store().values[std::string(key)] = std::string(value);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Store().values.contains(key); }
void PlayerPrefs::DeleteKey(std::string_view key) {
  auto& s = Store();
  auto it = s.values.find(key);
  if (it != s.values.end()) s.values.erase(it);
}
void PlayerPrefs::DeleteAll() { Store().values.clear(); }

void PlayerPrefs::Save() {
  nlohmann::json doc = {{"int", nlohmann::json::object()}, {"float", nlohmann::json::object()},
                        {"string", nlohmann::json::object()}};
  for (auto& [key, v] : Store().values) {
    if (auto* i = std::get_if<int>(&v)) doc["int"][key] = *i;
    if (auto* f = std::get_if<float>(&v)) doc["float"][key] = *f;
    if (auto* s = std::get_if<std::string>(&v)) doc["string"][key] = *s;
  }
  // Write beside the file and rename, so a crash mid-write keeps the old preferences.
  std::string file = PrefsFile();
  std::string tmp = file + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      Debug::LogError("Cannot write preferences to " + tmp);
      return;
    }
    out << doc.dump(2);
    if (!out.flush()) {
      Debug::LogError("Cannot write preferences to " + tmp);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) Debug::LogError("Cannot replace " + file + ": " + ec.message());
}

void PlayerPrefs::Reload() {
  auto& store = Runtime::Current().Service<PrefsStore>();
  store.values.clear();
  store.loaded = false;
}

}  // namespace eng
