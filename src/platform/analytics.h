#pragma once
// The analytics and remote-configuration SDK as the game sees it: named events with named
// parameters, user properties, a dependency check, and remote values with local defaults.
// The build links a client (sdk/) that keeps events in a durable queue on the device and
// sends them to a collector when one is set.
//
// Every call is made on the main thread; completions come back on the main thread.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace analytics {

/// One named parameter of an event: text, integer or floating point. Views only: the SDK
/// copies what it keeps before the call returns, so callers can pass temporaries.
struct Parameter {
  Parameter(std::string_view n, std::string_view v) : name(n), value(v) {}
  Parameter(std::string_view n, const char* v) : name(n), value(std::string_view(v)) {}
  Parameter(std::string_view n, const std::string& v) : name(n), value(std::string_view(v)) {}
  Parameter(std::string_view n, int64_t v) : name(n), value(v) {}
  Parameter(std::string_view n, int v) : name(n), value(int64_t{v}) {}
  Parameter(std::string_view n, double v) : name(n), value(v) {}
  std::string_view name;
  std::variant<std::string_view, int64_t, double> value;
};

/// Starts the SDK wrapper; events logged before it are still accepted.
void Initialize();
/// Records one event (no gate: callers that need readiness check it first).
void LogEvent(std::string_view name, std::span<const Parameter> parameters);
inline void LogEvent(std::string_view name, std::initializer_list<Parameter> parameters = {}) {
  LogEvent(name, std::span<const Parameter>(parameters.begin(), parameters.size()));
}
/// Sets a user property (text).
void SetUserProperty(std::string_view name, std::string_view value);

/// What the SDK's dependency check found.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* ToString(DependencyStatus status);
/// Checks (and where it can, fixes) what the SDK needs; `done` runs on the main thread.
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

namespace remote {

/// How an asynchronous SDK call ended.
enum class TaskStatus { Completed, Faulted, Canceled };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

/// The SDK's state after its last fetch.
struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  int64_t fetchTimeMs = 0;         // wall time of the last successful fetch (ms since 1970)
  int64_t throttledEndTimeMs = 0;  // when a throttled fetch may be tried again
};

/// A remote value; the conversions follow the SDK's rules (numbers from their decimal text,
/// booleans from "true"/"1"/"yes"/"on" and their opposites; anything else reads as 0/false).
struct ConfigValue {
  std::string text;
  ValueSource source = ValueSource::StaticValue;
  std::string StringValue() const { return text; }
  int64_t LongValue() const;
  double DoubleValue() const;
  bool BooleanValue() const;
};

using DefaultValue = std::variant<std::string, int64_t, double, bool>;
using Defaults = std::map<std::string, DefaultValue>;

struct ConfigSettings {
  int64_t fetchTimeoutMs = 5000;
  int64_t minimumFetchIntervalMs = 0;
};

/// Registers the local defaults (the values in force for keys no fetch has supplied).
void SetDefaults(const Defaults& defaults);
/// Why a fetched value cannot be used; empty when it can.
using ValueCheck = std::function<std::string(std::string_view key, const ConfigValue& value)>;
/// Every fetched value goes through `check`: one that fails is logged with its key and left
/// out (its default stays in force), and its document is not kept as the last good one.
void SetValueCheck(ValueCheck check);
ConfigSettings GetSettings();
void SetSettings(const ConfigSettings& settings);
/// Fetches the remote document; values fetched are not in force until activated.
void FetchAsync(double cacheExpirationSeconds, const std::function<void(TaskStatus)>& done);
/// Puts the last fetched values in force; `done(true)` when anything changed.
void ActivateAsync(const std::function<void(bool)>& done);
/// Fetch, then activate.
void FetchAndActivateAsync(const std::function<void(TaskStatus)>& done);
ConfigInfo Info();
/// The value in force for `key` (remote, else default, else empty).
ConfigValue GetValue(std::string_view key);
/// Every key with a value in force, in key order (for diagnostics).
std::map<std::string, ConfigValue> AllValues();

}  // namespace remote

}  // namespace analytics
