#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

/// The engine's debug log. The first scene switches it on or off for the whole run;
/// a sink can be installed to capture lines (tests do).
class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  static bool Enabled();
  static void SetEnabled(bool enabled);

  using Sink = std::function<void(LogLevel, std::string_view)>;
  /// Replaces the output (standard error by default); an empty sink restores it.
  static void SetSink(Sink sink);
};

}  // namespace eng
