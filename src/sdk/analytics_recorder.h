#pragma once
// An in-memory mirror of what the SDK clients received in the current run, for tests and the
// driver. The executable turns it off: it would allocate for every event.
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/analytics.h"
#include "platform/engine/runtime.h"

namespace analytics {

struct RecordedEvent {
  struct Value {
    std::string name;
    std::variant<std::string, int64_t, double> value;
  };
  std::string name;
  std::vector<Value> parameters;
  /// The parameter's value as text ("" when absent); integers in decimal.
  std::string Param(std::string_view parameter) const;
  bool Has(std::string_view parameter) const;
};

class AnalyticsRecorder : public eng::RuntimeService {
 public:
  /// The recorder of the current run.
  static AnalyticsRecorder& Current();
  const std::vector<RecordedEvent>& events() const { return events_; }
  /// Events with the given name, in the order sent.
  std::vector<RecordedEvent> EventsNamed(std::string_view name) const;
  /// Attribution events (ad-revenue reports under the name "ad_revenue").
  const std::vector<RecordedEvent>& attributionEvents() const { return attribution_; }
  const std::map<std::string, std::string>& userProperties() const { return userProperties_; }
  bool initialized() const { return initialized_; }
  int dependencyChecks() const { return dependencyChecks_; }
  void CountDependencyCheck() { ++dependencyChecks_; }
  void Clear() {
    events_.clear();
    attribution_.clear();
    userProperties_.clear();
  }
  /// Off: nothing is mirrored (the queue still gets everything).
  void SetKeeping(bool keep) { keeping_ = keep; }
  bool keeping() const { return keeping_; }

  void RecordEvent(std::string_view name, std::span<const Parameter> parameters);
  void RecordAttribution(std::string_view name, const std::map<std::string, std::string>& values);
  void RecordUserProperty(std::string_view name, std::string_view value);
  void MarkInitialized() { initialized_ = true; }

 private:
  std::vector<RecordedEvent> events_;
  std::vector<RecordedEvent> attribution_;
  std::map<std::string, std::string> userProperties_;
  bool initialized_ = false;
  int dependencyChecks_ = 0;
  bool keeping_ = true;
};

}  // namespace analytics
