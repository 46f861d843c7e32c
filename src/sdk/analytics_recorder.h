#pragma once
// The analytics stand-in: keeps every event of the current run so tests and the driver can
// read what a real SDK would have received.
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/engine/runtime.h"

namespace analytics {

struct RecordedEvent {
  std::string name;
  std::vector<Parameter> parameters;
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
  bool initialized() const { return initialized_; }
  void Clear() { events_.clear(); }

 private:
  friend void Initialize();
  friend void LogEvent(std::string_view, std::vector<Parameter>);
  std::vector<RecordedEvent> events_;
  bool initialized_ = false;
};

}  // namespace analytics
