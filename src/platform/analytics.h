#pragma once
// The analytics SDK as the game sees it: named events with named parameters. The build links
// a stand-in that records what was sent (sdk/analytics_recorder.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace analytics {

/// One named parameter of an event: text, integer or floating point.
struct Parameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};

/// Starts the SDK wrapper; events logged before it are still accepted.
void Initialize();
/// Sends one event.
void LogEvent(std::string_view name, std::vector<Parameter> parameters = {});

}  // namespace analytics
