/*
 * Keeps typed key-value preferences in memory and stores them as one JSON file. The first access
 * to the values loads that file; after that, reads, changes and deletions work on the map alone
 * until Save turns it into text and hands it to the store's writer. The writer calls back into
 * WriteReplacing to put the text on disk. Failures are noted at once or at a later Save or Flush,
 * and the store remembers them until a newer write lands. Flush, WriteProblem and Reload take the
 * store as it is, without triggering a load.
 */
#include "platform/engine/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <variant>

#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/save_writer.h"
#include "platform/json_number.h"

namespace eng {

namespace {
using Value = std::variant<int, float, std::string>;

// A key holds one value of one type, so setting it with another type replaces the old value.
struct PrefsStore : RuntimeService {
  // The transparent comparator lets a string_view be looked up without building a string.
  std::map<std::string, Value, std::less<>> values;
  bool loaded = false;
  bool writeFailed = false;  // the failure is logged once, until a write works again
  std::string writeProblem;  // why, while it lasts
  long landedAtFailure = 0;
  std::string keptAside;  // where an unreadable file went at load
  SaveWriter writer;      // declared last: destroyed first, so it finishes before the rest
};

/// Temporary file, flushed to the disk, renamed over `file`: a crash mid-write keeps the old
/// preferences whole.
bool WriteReplacing(const std::string& file, const std::string& text, std::string& why) {
  SaveWriter::CountWrite();
  // The temporary file sits beside the target, so the rename stays within one directory and can
  // replace the old file in one step.
  const std::string tmp = file + ".tmp";
  const auto fail = [&](const char* what, const std::string& path) {
    why = std::string(what) + " " + path + ": " + std::generic_category().message(errno);
    return false;
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create", tmp);
  size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text: if 4096 of 10000 bytes are accepted, the next round
    // sends the remaining 5904 from offset 4096.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The message is built before close and unlink, which could change errno.
      fail("cannot write", tmp);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The flush comes before the rename; otherwise the new name could reach the disk ahead of its
  // contents, and a crash would leave a broken file.
  const bool synced = ::fsync(fd) == 0;
  if (!synced) fail("cannot flush", tmp);
  // Close runs whatever fsync returned, to release the descriptor. Its error is reported only if
  // the flush worked, so the first cause is kept.
  if (::close(fd) != 0 && synced) fail("cannot flush", tmp);
  // Relies on the caller passing `why` in empty: any text here counts as a failure.
  if (!why.empty()) {
    ::unlink(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), file.c_str()) != 0) {
    fail("cannot replace", file);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

std::string PrefsFile() {
  std::string dir = Application::persistentDataPath();
  return (dir.empty() ? std::string(".") : dir) + "/prefs.json";
}

/// Renames an unreadable file to "<stem>.corrupt-<n><ext>" with the first free n.
bool KeepAside(const std::string& file, std::string& aside) {
  const size_t dot = file.rfind('.');
  const size_t slash = file.rfind('/');
  // A dot counts only after the last slash: "/a.d/prefs" has no extension, while "/a/prefs.json"
  // splits into "/a/prefs" and ".json" and first tries "/a/prefs.corrupt-1.json".
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExt ? file.substr(0, dot) : file;
  const std::string ext = hasExt ? file.substr(dot) : "";
  for (int n = 1; n < 1000; ++n) {
    aside = stem + ".corrupt-" + std::to_string(n) + ext;
    // A taken name is passed over, since rename would replace that file.
    if (::access(aside.c_str(), F_OK) == 0) continue;
    return std::rename(file.c_str(), aside.c_str()) == 0;
  }
  return false;
}

PrefsStore& Store() {
  auto& store = Runtime::Current().Service<PrefsStore>();
  if (store.loaded) return store;
  // Set before reading, so a missing or unreadable file is tried once and not at each access;
  // Reload clears it.
  store.loaded = true;
  std::ifstream in(PrefsFile(), std::ios::binary);
  if (!in) return store;
  std::stringstream buffer;
  buffer << in.rdbuf();
  // With exceptions off, malformed JSON comes back as a discarded value. Valid JSON that is not an
  // object is treated the same way.
  auto doc = nlohmann::json::parse(buffer.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    in.close();
    // Kept for whoever can still read it: the next save would otherwise write over it.
    std::string aside;
    if (KeepAside(PrefsFile(), aside)) {
      store.keptAside = aside;
      Debug::LogError("Preferences file " + PrefsFile() + " is unreadable; kept it as " + aside +
                      " and started with empty preferences");
    } else {
      Debug::LogError("Preferences file " + PrefsFile() +
                      " is unreadable; starting with empty preferences");
    }
    return store;
  }
  // The sections go into one map in this order, so a key present in several ends with the last
  // value accepted. A section that is missing or not an object is skipped and the others still
  // load.
  for (auto& [section, kind] :
       {std::pair{"int", 0}, std::pair{"float", 1}, std::pair{"string", 2}}) {
    auto it = doc.find(section);
    if (it == doc.end() || !it->is_object()) continue;
    for (auto& [key, v] : it->items()) {
      // A value past its type's range is dropped: the key reads as absent.
      if (kind == 0 && v.is_number_integer())
        if (auto i = jsonnum::Int32(v)) store.values[key] = *i;
      if (kind == 1)
        if (auto f = jsonnum::Float(v)) store.values[key] = *f;
      if (kind == 2 && v.is_string()) store.values[key] = v.get<std::string>();
    }
  }
  return store;
}

/// Saved again at every change: one line says what is wrong without flooding the log.
void NoteWriteResult(PrefsStore& store, const std::optional<std::string>& failed) {
  if (failed) {
    if (!store.writeFailed) Debug::LogError("Cannot save the preferences: " + *failed);
    store.writeFailed = true;
    store.writeProblem = *failed;
    // The absence of a new error does not prove recovery, as nothing may have been written since.
    // If the count is 5 at the failure, the problem stays while it is 5 and clears at 6.
    store.landedAtFailure = store.writer.Landed();
    return;
  }
  // Over only once a write has landed since the failure.
  if (store.writeFailed && store.writer.Landed() > store.landedAtFailure) {
    store.writeFailed = false;
    store.writeProblem.clear();
  }
}

// The type must match exactly: a key set as int 3 and read as float gives the fallback, not 3.0.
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
void PlayerPrefs::SetInt(std::string_view key, int value) {
  Store().values[std::string(key)] = value;
}
float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
  return Get<float>(key, fallback);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Store().values[std::string(key)] = value;
}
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
  nlohmann::json doc = {{"int", nlohmann::json::object()},
                        {"float", nlohmann::json::object()},
                        {"string", nlohmann::json::object()}};
  for (auto& [key, v] : Store().values) {
    if (auto* i = std::get_if<int>(&v)) doc["int"][key] = *i;
    if (auto* f = std::get_if<float>(&v)) doc["float"][key] = *f;
    if (auto* s = std::get_if<std::string>(&v)) doc["string"][key] = *s;
  }
  auto& store = Store();
  // With background writing the outcome of this write is not noted here, only errors of earlier
  // ones; otherwise it is noted at the end of the call.
  const bool background = store.writer.Background();
  if (background) NoteWriteResult(store, store.writer.TakeError());  // the writes before this one
  std::optional<std::string> failed;
  try {
    // The path is worked out now and copied into the callback. Throwing is how the callback
    // reports a failed write to the writer.
    store.writer.Write(doc.dump(2), [file = PrefsFile()](std::string_view text) {
      std::string why;
      if (!WriteReplacing(file, std::string(text), why)) throw std::runtime_error(why);
    });
  } catch (const std::exception& e) {
    failed = e.what();
  }
  if (!background) NoteWriteResult(store, failed);
}

void PlayerPrefs::Flush() {
  auto& store = Runtime::Current().Service<PrefsStore>();
  // Flushing first lets the error taken next cover writes that were still pending.
  store.writer.Flush();
  NoteWriteResult(store, store.writer.TakeError());
}

// Goes through Store() so that the file has been loaded, and moved aside if need be, before the
// answer is given.
std::string PlayerPrefs::KeptAside() { return Store().keptAside; }

std::string PlayerPrefs::WriteProblem() {
  return Runtime::Current().Service<PrefsStore>().writeProblem;
}

// Unsaved changes are lost, and the next access to the values reads the file again. The state of
// failed writes is left alone.
void PlayerPrefs::Reload() {
  auto& store = Runtime::Current().Service<PrefsStore>();
  store.values.clear();
  store.loaded = false;
  store.keptAside.clear();
}

}  // namespace eng
