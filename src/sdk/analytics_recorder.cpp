#include "sdk/analytics_recorder.h"

#include "platform/engine/log.h"

namespace analytics {

AnalyticsRecorder& AnalyticsRecorder::Current() {
  return eng::Runtime::Current().Service<AnalyticsRecorder>();
}

std::vector<RecordedEvent> AnalyticsRecorder::EventsNamed(std::string_view name) const {
  std::vector<RecordedEvent> out;
  for (const auto& e : events_)
    if (e.name == name) out.push_back(e);
  return out;
}

bool RecordedEvent::Has(std::string_view parameter) const {
  for (const auto& p : parameters)
    if (p.name == parameter) return true;
  return false;
}

std::string RecordedEvent::Param(std::string_view parameter) const {
  for (const auto& p : parameters) {
    if (p.name != parameter) continue;
    if (auto* s = std::get_if<std::string>(&p.value)) return *s;
    if (auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
    return std::to_string(std::get<double>(p.value));
  }
  return "";
}

void Initialize() { AnalyticsRecorder::Current().initialized_ = true; }

void LogEvent(std::string_view name, std::vector<Parameter> parameters) {
  AnalyticsRecorder::Current().events_.push_back({std::string(name), std::move(parameters)});
}

}  // namespace analytics
