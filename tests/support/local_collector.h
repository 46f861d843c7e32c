#pragma once
// An event collector on 127.0.0.1 for the upload tests: it answers POSTs as it is told to
// (200, 500, stall, reset the connection) and keeps the events of the batches it accepted.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace tugbeat::test {

class LocalCollector {
 public:
  enum class Mode { Accept, Fail500, Stall, Reset };
  LocalCollector();
  ~LocalCollector();

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  /// Also serves GET /config with `body` (after `delayMs`).
  void ServeConfig(std::string body, int status = 200, int delayMs = 0);
  std::string configUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

  void SetMode(Mode mode);
  /// Events of accepted batches, in arrival order.
  std::vector<nlohmann::json> Events() const;
  std::vector<std::string> EventNames() const;
  int requests() const { return requests_; }
  int acceptedBatches() const { return accepted_; }
  /// Waits (real time) until `n` events arrived; false on time-out.
  bool WaitForEvents(size_t n, int timeoutMs = 5000) const;
  /// Waits until `n` requests were seen (of any outcome).
  bool WaitForRequests(int n, int timeoutMs = 5000) const;

 private:
  void StartHttp();
  void StopHttp();
  void StartResetter();
  void StopResetter();

  int port_ = 0;
  std::atomic<Mode> mode_{Mode::Accept};
  std::unique_ptr<httplib::Server> server_;
  std::thread serverThread_;
  int resetSocket_ = -1;
  std::thread resetThread_;
  std::atomic<bool> stalling_{false};
  std::string configBody_;
  int configStatus_ = 404;
  int configDelayMs_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<nlohmann::json> events_;
  std::atomic<int> requests_{0};
  std::atomic<int> accepted_{0};
};

}  // namespace tugbeat::test
