#pragma once
// The desktop's network check: off the main thread, once a second, whether the content
// server's host resolves and accepts a connection. Each answer is handed to the main thread,
// where it becomes the engine's network reachability.
#include <atomic>
#include <string>
#include <thread>

namespace sdk {

class ReachabilityProbe {
 public:
  /// Probes `host`:`port`; an empty host probes nothing (a local content folder).
  ReachabilityProbe(std::string host, int port);
  /// Stops and joins the probing thread.
  ~ReachabilityProbe();
  ReachabilityProbe(const ReachabilityProbe&) = delete;
  ReachabilityProbe& operator=(const ReachabilityProbe&) = delete;

  /// One blocking check: resolves and connects within `timeoutMs`.
  static bool Reachable(const std::string& host, int port, int timeoutMs);
  /// Host and port of an http(s) address; false for anything else.
  static bool HostOf(const std::string& url, std::string& host, int& port);

 private:
  std::string host_;
  int port_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace sdk
