// The analytics SDK's game-facing calls: every event and user property is mirrored for tests
// and handed to the run's event queue.
#include "platform/analytics.h"
#include "platform/engine/runtime.h"
#include "platform/rx.h"
#include "sdk/analytics_recorder.h"
#include "sdk/analytics_settings.h"
#include "sdk/record_sink.h"

namespace analytics {

namespace {
// Keeps the settings as a service of the current runtime, so they belong to the run and start from
// the defaults in ClientSettings.
struct SettingsService : eng::RuntimeService {
  ClientSettings settings;
};
}  // namespace

// Hands out the stored object itself, so changes made through the reference are seen by later
// readers.
ClientSettings& Settings() { return eng::Runtime::Current().Service<SettingsService>().settings; }

void Initialize() { AnalyticsRecorder::Current().MarkInitialized(); }

void LogEvent(std::string_view name, std::span<const Parameter> parameters) {
  AnalyticsRecorder::Current().RecordEvent(name, parameters);
  const double at = NowMs();
  // The lambda refers to the caller's name and parameters without copying them, so it is valid
  // only during this call.
  PutRecord([&](RecordWriter& w) { return w.Event("analytics", "event", name, at, parameters); });
}

void SetUserProperty(std::string_view name, std::string_view value) {
  AnalyticsRecorder::Current().RecordUserProperty(name, value);
  const double at = NowMs();
  // A property travels as an event with a single parameter: setting "level" to "7" queues a
  // user_property record named "level" with value "7".
  const Parameter p[] = {{"value", value}};
  PutRecord([&](RecordWriter& w) { return w.Event("analytics", "user_property", name, at, p); });
}

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a number outside the enumerators. Without a default case, compilers can warn
  // when a new status is not handled above.
  return "UnavailableOther";
}

// Answers on the next frame, as the SDK's check would, so callers never rely on it being
// synchronous.
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // Counted even when no callback was given, so the recorder shows every check asked for.
  AnalyticsRecorder::Current().CountDependencyCheck();
  if (!done) return;
  // Read now and carried along: changing the setting before the answer arrives does not alter this
  // check's result.
  const DependencyStatus status = Settings().dependencyStatus;
  eng::rx::MainThreadDispatcher::Post([done = std::move(done), status] { done(status); });
}

}  // namespace analytics
