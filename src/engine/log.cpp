/*
 * Sends messages of three levels to an installed sink, or to stderr when there is none. One
 * process-wide state holds the switch, the sink and the mutex that keeps writes from different
 * threads apart.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/engine/object.h"  // declares detail::ReportMisuse

namespace eng {

namespace {
struct LogState {
  bool enabled = true;
  Debug::Sink sink;
  std::recursive_mutex mutex;  // SDK stand-ins may log from their worker threads
};
LogState& State() {
  static LogState state;
  return state;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}
}  // namespace

void Debug::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  // The lock is held while the sink runs; being recursive, it lets a sink log again from the same
  // thread.
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  if (!s.enabled) return;
  if (s.sink) {
    s.sink(level, message);
    return;
  }
  // A string_view need not end in a zero byte, so the length is passed along with the pointer.
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }
bool Debug::Enabled() { return State().enabled; }
void Debug::SetEnabled(bool enabled) { State().enabled = enabled; }
void Debug::SetSink(Sink sink) {
  auto& s = State();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.sink = std::move(sink);
}

// With NDEBUG defined this only logs and returns, so callers still need a sensible path after it.
void detail::ReportMisuse(std::string_view what) {
  Debug::LogError("Engine misuse: " + std::string(what));
#ifndef NDEBUG
  // Debug builds stop where the mistake is, so the stack shows who made it.
  std::fprintf(stderr, "engine misuse: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
#endif
}

}  // namespace eng
