/*
 * Copies what the clients send into strings and vectors the recorder owns, so tests can ask for it
 * later. Events and attribution reports are appended in call order, while a repeated user property
 * replaces its earlier value. The three recording calls do nothing while keeping is off.
 * EventsNamed scans every stored event and returns copies, which stay valid after further
 * recording or a Clear.
 */
#include "sdk/analytics_recorder.h"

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

// The first parameter with the name wins. Doubles go through std::to_string, so 0.5 reads back as
// "0.500000".
std::string RecordedEvent::Param(std::string_view parameter) const {
  for (const auto& p : parameters) {
    if (p.name != parameter) continue;
    if (auto* s = std::get_if<std::string>(&p.value)) return *s;
    if (auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
    return std::to_string(std::get<double>(p.value));
  }
  return "";
}

void AnalyticsRecorder::RecordEvent(std::string_view name, std::span<const Parameter> parameters) {
  if (!keeping_) return;
  RecordedEvent e{std::string(name), {}};
  for (const Parameter& p : parameters) {
    // Names and text arrive as string views that may dangle once the caller returns, so both are
    // copied.
    RecordedEvent::Value copy{std::string(p.name), {}};
    if (auto* s = std::get_if<std::string_view>(&p.value))
      copy.value = std::string(*s);
    else if (auto* i = std::get_if<int64_t>(&p.value))
      copy.value = *i;
    else
      copy.value = std::get<double>(p.value);
    e.parameters.push_back(std::move(copy));
  }
  events_.push_back(std::move(e));
}

void AnalyticsRecorder::RecordAttribution(std::string_view name,
                                          const std::map<std::string, std::string>& values) {
  if (!keeping_) return;
  RecordedEvent e{std::string(name), {}};
  for (const auto& [k, v] : values) e.parameters.push_back({k, v});
  attribution_.push_back(std::move(e));
}

void AnalyticsRecorder::RecordUserProperty(std::string_view name, std::string_view value) {
  if (keeping_) userProperties_[std::string(name)] = std::string(value);
}

}  // namespace analytics
