/*
 * Fetches a flat JSON document of settings, checks it and serves its values over the defaults. A
 * document moves through stages: Fetch obtains the text, Complete parses and filters it into
 * `fetched`, and ActivateAsync moves that into `active`, where GetValue looks first. Network
 * requests run on worker threads, but their results come back through the main-thread dispatcher,
 * so the worker code itself does not touch the client's documents. A fully accepted document is
 * also cached on disk, and the next client starts with it as `active`.
 */
#include "sdk/remote_config_client.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/save_writer.h"
#include "platform/engine/time.h"
#include "platform/rx.h"
#include "platform/small_file.h"
#include "sdk/analytics_settings.h"
#include "sdk/http_post.h"

namespace analytics::remote {

namespace {

constexpr size_t kMaxDocumentBytes = size_t{64} * 1024;

std::string CachePath() {
  return eng::Application::persistentDataPath() + "/" + analytics::Settings().configCacheFile;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Small local files are read at once, so a default headless run gets its answer on a fixed
// frame; only network addresses go to a worker thread.
bool IsFileUrl(const std::string& url) { return url.rfind("file://", 0) == 0; }

bool ReadFile(const std::string& path, std::string& body, std::string& error) {
  if (files::ReadSmallFile(path, kMaxDocumentBytes, body, error)) return true;
  error = path + " " + error;
  return false;
}

// The last good document, written off the main thread on the desktop like every other file.
struct CacheWriter : eng::RuntimeService {
  eng::SaveWriter writer;
};

// Written beside the target, flushed and renamed over it, so a crash leaves the old cache or
// the new.
void ReplaceCache(const std::string& path, std::string_view text) {
  eng::SaveWriter::CountWrite();
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    throw std::runtime_error("cannot create " + tmp + ": " +
                             std::generic_category().message(errno));
  // write may take fewer bytes than asked, so the loop goes on from `done`; an interrupted call is
  // repeated.
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool ok = done == text.size() && ::fsync(fd) == 0;
  // Saved at once because the close below may change errno.
  const int err = errno;
  // The order matters: rename runs only when the bytes were written, flushed and closed without
  // error, so a partial file cannot replace the old cache.
  if (::close(fd) != 0 || !ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    // With `ok` set, the failing call was close or rename and errno is current; otherwise the
    // cause is the value saved before close.
    const std::string why = std::generic_category().message(ok ? errno : err);
    std::remove(tmp.c_str());
    throw std::runtime_error(path + ": " + why);
  }
}

// A cache that cannot be written costs a warning and nothing more: the fetch that led here still
// succeeds. An error left by an earlier write is reported first, before the new one is handed
// over. The path is worked out in the capture, on the calling thread, not when the writer runs the
// function.
void WriteCache(const std::string& text) {
  eng::SaveWriter& writer = eng::Runtime::Current().Service<CacheWriter>().writer;
  auto warn = [](const std::string& why) {
    eng::Debug::LogWarning("Remote configuration cache not written: " + why);
  };
  if (auto error = writer.TakeError()) warn(*error);
  try {
    writer.Write(text, [path = CachePath()](std::string_view bytes) { ReplaceCache(path, bytes); });
  } catch (const std::exception& e) {
    warn(e.what());
  }
}

}  // namespace

// Flattens one JSON object into texts: 5 becomes "5" and true becomes "true". A single null, array
// or nested object rejects the whole document, and `error` then names its key. Parsing is asked
// not to throw, so bad syntax shows up as a discarded value.
std::optional<Document> ParseDocument(const std::string& text, std::string& error) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!json.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  Document doc;
  for (auto& [key, value] : json.items()) {
    if (value.is_string())
      doc[key] = value.get<std::string>();
    else if (value.is_boolean())
      doc[key] = value.get<bool>() ? "true" : "false";
    else if (value.is_number())
      doc[key] = value.dump();
    else {
      error = "\"" + key + "\" is not a text, number or boolean";
      return std::nullopt;
    }
  }
  return doc;
}

RemoteConfigClient& RemoteConfigClient::Current() {
  return eng::Runtime::Current().Service<RemoteConfigClient>();
}

// Puts the last good document in force before any fetch. The value check is not run here, which is
// why Complete caches only documents that passed it whole.
RemoteConfigClient::RemoteConfigClient() {
  std::string body, error;
  const std::string path = CachePath();
  if (!ReadFile(path, body, error)) return;  // no cache yet
  if (auto doc = ParseDocument(body, error))
    active = std::move(*doc);
  else
    eng::Debug::LogWarning("Remote configuration cache ignored (" + error + "): " + path);
}

// The flag is cleared before the join, so a network result still waiting in the dispatcher finds
// it false and is dropped.
RemoteConfigClient::~RemoteConfigClient() {
  *alive_ = false;
  JoinWorkers(true);
}

// Joins inside the predicate, since a std::thread must be joined before its Worker is erased.
// Without `all`, workers whose flag is not yet set are kept; the flag is the last thing a worker
// sets, so joining the others hardly waits.
void RemoteConfigClient::JoinWorkers(bool all) {
  std::erase_if(workers_, [all](Worker& w) {
    if (!all && !*w.done) return false;
    w.thread.join();
    return true;
  });
}

// Whatever the address, the result is posted, so `done` does not run inside this call and the
// status stays Pending until Complete runs.
void RemoteConfigClient::Fetch(const std::function<void(TaskStatus)>& done) {
  ++fetchCount;
  info.lastFetchStatus = LastFetchStatus::Pending;
  const ClientSettings& settings = analytics::Settings();
  const std::string url = settings.configUrl;
  if (url.empty()) {
    eng::rx::MainThreadDispatcher::Post(
        [url, done] { Current().Complete(url, "", "no configuration address set", done); });
    return;
  }
  if (IsFileUrl(url)) {
    std::string body, error;
    // The result can be ignored: on failure ReadFile puts the path into `error`, and Complete
    // treats a non-empty error as a failed fetch.
    ReadFile(url.substr(7), body, error);
    eng::rx::MainThreadDispatcher::Post(
        [url, body, error, done] { Current().Complete(url, body, error, done); });
    return;
  }
  JoinWorkers(false);  // never waits: a fetch still running is left to finish
  // Connecting may not outlast the whole exchange: with limits of 3000 ms to connect and 2000 ms
  // in total, connecting gets 2000.
  const http::Timeouts timeouts{std::min(settings.configTimeoutMs, settings.connectTimeoutMs),
                                settings.configTimeoutMs};
  auto alive = alive_;
  auto finished = std::make_shared<std::atomic<bool>>(false);
  Worker worker;
  worker.done = finished;
  // Everything is captured by value and `this` is not, so the thread does not depend on the
  // client's members or on later changes to the settings.
  worker.thread = std::thread([url, timeouts, alive, done, finished] {
    http::Answer answer = http::GetBounded(url, timeouts, kMaxDocumentBytes, nullptr);
    std::string error = answer.error;
    // An answer outside 200 to 299 did arrive, so the transport error is empty; it is turned into
    // one here, or the body of a 404 page would be parsed as configuration.
    if (error.empty() && (answer.status < 200 || answer.status >= 300))
      error = "HTTP status " + std::to_string(answer.status);
    eng::rx::MainThreadDispatcher::Post([url, body = std::move(answer.body), error, done, alive] {
      if (*alive) Current().Complete(url, body, error, done);
    });
    *finished = true;
  });
  workers_.push_back(std::move(worker));
}

// Ends every fetch. An error or an unreadable document changes only `info`, leaving `active` and
// any staged document as they were. Otherwise single values that fail the check are removed and
// the rest is staged in `fetched`, to take effect on activation.
void RemoteConfigClient::Complete(const std::string& url, const std::string& body,
                                  const std::string& error,
                                  const std::function<void(TaskStatus)>& done) {
  auto fail = [&](const std::string& line) {
    eng::Debug::LogWarning(line);
    info.lastFetchStatus = LastFetchStatus::Failure;
    info.lastFetchFailureReason = FetchFailureReason::Error;
    if (done) done(TaskStatus::Faulted);
  };
  if (!error.empty()) return fail("Remote configuration not fetched from " + url + ": " + error);
  std::string why;
  auto doc = ParseDocument(body, why);
  if (!doc) return fail("Remote configuration from " + url + " rejected: " + why);
  bool allGood = true;
  // With no check installed the loop does not run and all values are kept. erase returns the
  // following entry, so the iterator is advanced by hand only for values that stay.
  for (auto it = doc->begin(); check && it != doc->end();) {
    const std::string why = check(it->first, {it->second, ValueSource::RemoteValue});
    if (why.empty()) {
      ++it;
      continue;
    }
    // A value can be as long as the document: the line shows its start.
    const std::string shown =
        it->second.size() > 80 ? it->second.substr(0, 80) + "..." : it->second;
    eng::Debug::LogWarning("Remote configuration value \"" + it->first + "\" = '" + shown +
                           "' ignored (" + why + "); its default stays");
    allGood = false;
    it = doc->erase(it);
  }
  // Replaces an earlier result that was not activated yet.
  fetched = std::move(*doc);
  if (allGood)
    WriteCache(body);
  else
    eng::Debug::LogWarning("Remote configuration from " + url +
                           " has wrong values: not kept as the last good one");
  info.lastFetchStatus = LastFetchStatus::Success;
  info.lastFetchFailureReason = FetchFailureReason::Invalid;
  info.fetchTimeMs = static_cast<int64_t>(eng::Time::unscaledTime() * 1000);
  if (done) done(TaskStatus::Completed);
}

// --- platform calls ---

int64_t ConfigValue::LongValue() const {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be an integer to be taken exactly. "3.7" stops at the point, goes through
  // DoubleValue and is cut to 3; "1e3" gives 1000.
  if (ec == std::errc() && end == text.data() + text.size()) return v;
  const double d = DoubleValue();
  // Casting a double outside the int64_t range is undefined, so the limits sit just inside it;
  // "1e30" and NaN give 0.
  return d > -9.2e18 && d < 9.2e18 ? static_cast<int64_t>(d) : 0;
}

// The number must fill the text: "1.5" gives 1.5, while "1.5s" and an empty text give 0.
double ConfigValue::DoubleValue() const {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() ? v : 0.0;
}

// Case does not matter, and any text not listed is false, including "2" and the empty one.
bool ConfigValue::BooleanValue() const {
  const std::string t = Lower(text);
  return t == "true" || t == "1" || t == "yes" || t == "on" || t == "y" || t == "t";
}

// Merges into the defaults already set, overwriting equal keys. Values become text as in
// ParseDocument, so ConfigValue reads both sources the same way.
void SetDefaults(const Defaults& defaults) {
  Document& doc = RemoteConfigClient::Current().defaults;
  for (const auto& [key, value] : defaults) {
    if (auto* s = std::get_if<std::string>(&value))
      doc[key] = *s;
    else if (auto* i = std::get_if<int64_t>(&value))
      doc[key] = std::to_string(*i);
    else if (auto* d = std::get_if<double>(&value))
      doc[key] = nlohmann::json(*d).dump();
    else
      doc[key] = std::get<bool>(value) ? "true" : "false";
  }
}

void SetValueCheck(ValueCheck check) { RemoteConfigClient::Current().check = std::move(check); }

ConfigSettings GetSettings() {
  ConfigSettings s;
  s.fetchTimeoutMs = analytics::Settings().configTimeoutMs;
  return s;
}

// Changes the shared analytics settings; the next Fetch uses the value, while a running one keeps
// the limits it copied.
void SetSettings(const ConfigSettings& settings) {
  analytics::Settings().configTimeoutMs = static_cast<long>(settings.fetchTimeoutMs);
}

void FetchAsync(double, const std::function<void(TaskStatus)>& done) {
  RemoteConfigClient::Current().Fetch(done);
}

// The switch happens at once and only the callback is posted, so GetValue sees the new values as
// soon as this returns. `done` receives false when nothing was staged or the staged document
// equals the active one.
void ActivateAsync(const std::function<void(bool)>& done) {
  auto& client = RemoteConfigClient::Current();
  bool changed = false;
  if (client.fetched) {
    // Compared before the move empties the staged document.
    changed = client.active != *client.fetched;
    client.active = std::move(*client.fetched);
    // A moved-from optional still holds a value; without the reset the next call would activate an
    // emptied document.
    client.fetched.reset();
  }
  if (done) eng::rx::MainThreadDispatcher::Post([done, changed] { done(changed); });
}

// A fetch that has just succeeded is not repeated: its values are put in force.
void FetchAndActivateAsync(const std::function<void(TaskStatus)>& done) {
  auto& client = RemoteConfigClient::Current();
  if (client.fetched) {
    ActivateAsync([done](bool) {
      if (done) done(TaskStatus::Completed);
    });
    return;
  }
  client.Fetch([done](TaskStatus status) {
    if (status != TaskStatus::Completed) {
      if (done) done(status);
      return;
    }
    // Activation posts its own callback, so `done` comes one dispatcher step after the fetch
    // completed.
    ActivateAsync([done](bool) {
      if (done) done(TaskStatus::Completed);
    });
  });
}

ConfigInfo Info() { return RemoteConfigClient::Current().info; }

// Looks in `active`, then in the defaults, and ends with an empty text marked StaticValue. A value
// loaded from the cache also counts as RemoteValue.
ConfigValue GetValue(std::string_view key) {
  auto& client = RemoteConfigClient::Current();
  const std::string k(key);
  if (auto it = client.active.find(k); it != client.active.end())
    return {it->second, ValueSource::RemoteValue};
  if (auto it = client.defaults.find(k); it != client.defaults.end())
    return {it->second, ValueSource::DefaultValue};
  return {"", ValueSource::StaticValue};
}

std::map<std::string, ConfigValue> AllValues() {
  auto& client = RemoteConfigClient::Current();
  std::map<std::string, ConfigValue> out;
  for (const auto& [k, v] : client.defaults) out[k] = {v, ValueSource::DefaultValue};
  // Written second so that a key found in both maps ends up with its active value.
  for (const auto& [k, v] : client.active) out[k] = {v, ValueSource::RemoteValue};
  return out;
}

}  // namespace analytics::remote
