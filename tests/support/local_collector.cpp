/*
 * Plays an event collector whose answers a test can switch while it runs. An HTTP server on its
 * own thread handles every mode but Reset, for which a plain socket takes over the same port.
 * Handler threads record requests and accepted events under mutex_ and signal changed_, on which
 * the Wait methods sleep. The port is chosen once and kept, so the URLs stay valid across all
 * switches.
 */
#include "support/local_collector.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace tugbeat::test {

LocalCollector::LocalCollector() { StartHttp(); }

LocalCollector::~LocalCollector() {
  stalling_ = false;
  StopHttp();
  StopResetter();
}

void LocalCollector::StartHttp() {
  server_ = std::make_unique<httplib::Server>();
  // Four workers let other requests through while one is stalled. The server takes ownership of
  // the pool.
  server_->new_task_queue = [] { return new httplib::ThreadPool(4); };
  server_->Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
    {
      // The counter is atomic, but raising it under the lock keeps a waiter from missing the
      // signal between its check and its sleep. Counting comes before the mode is looked at, so
      // failed and stalled requests count too.
      std::lock_guard lock(mutex_);
      ++requests_;
    }
    changed_.notify_all();
    if (mode_ == Mode::Stall) {
      // Longer than any client time-out of the tests; ends early when the collector goes.
      stalling_ = true;
      for (int i = 0; i < 300 && stalling_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.status = 503;
      return;
    }
    if (mode_ == Mode::Fail500) {
      res.status = 500;
      return;
    }
    // With exceptions off, bad JSON comes back as a discarded value. That and a missing events
    // field get a 400 and are not counted as accepted.
    auto doc = nlohmann::json::parse(req.body, nullptr, false);
    if (doc.is_discarded() || !doc.contains("events")) {
      res.status = 400;
      return;
    }
    {
      std::lock_guard lock(mutex_);
      // The whole batch goes in under one lock, so readers never see half of it.
      for (auto& e : doc["events"]) events_.push_back(e);
      ++accepted_;
    }
    res.set_content("{}", "application/json");
    changed_.notify_all();
  });
  server_->Get("/config", [this](const httplib::Request&, httplib::Response& res) {
    if (configDelayMs_) std::this_thread::sleep_for(std::chrono::milliseconds(configDelayMs_));
    res.status = configStatus_;
    res.set_content(configBody_, "application/json");
  });
  // Only the first start picks a free port; later ones bind the same number again.
  if (port_ == 0)
    port_ = server_->bind_to_any_port("127.0.0.1");
  else
    server_->bind_to_port("127.0.0.1", port_);
  serverThread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() before the accept loop runs would be missed.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LocalCollector::StopHttp() {
  if (!server_) return;
  // Lets stalled handlers return early, so the join below does not sit through their full wait of
  // about 3 s.
  stalling_ = false;
  server_->stop();
  if (serverThread_.joinable()) serverThread_.join();
  server_.reset();
}

// Takes the port over with a plain socket that closes every connection at once with a reset.
void LocalCollector::StartResetter() {
  resetSocket_ = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  // Lets the bind succeed although connections of the HTTP server may still linger on this port.
  setsockopt(resetSocket_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port_));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(resetSocket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  listen(resetSocket_, 8);
  // The thread works on its own copy, because StopResetter overwrites resetSocket_ while the
  // thread may still run.
  const int listener = resetSocket_;
  resetThread_ = std::thread([this, listener] {
    while (true) {
      const int c = accept(listener, nullptr, nullptr);
      if (c < 0) return;
      {
        std::lock_guard lock(mutex_);
        ++requests_;
      }
      changed_.notify_all();
      // Lingering on with a time of zero makes close send a reset instead of a normal end of
      // connection.
      linger hard{1, 0};
      setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      close(c);
    }
  });
}

void LocalCollector::StopResetter() {
  if (resetSocket_ < 0) return;
  // On Linux, closing a socket does not wake a thread blocked in accept; shutdown does, and the
  // failed accept ends the loop.
  shutdown(resetSocket_, SHUT_RDWR);
  close(resetSocket_);
  resetSocket_ = -1;
  if (resetThread_.joinable()) resetThread_.join();
}

// Both servers use one port, so the running one is stopped before the other binds. Staying among
// the HTTP modes only changes what the handler answers.
void LocalCollector::SetMode(Mode mode) {
  if (mode == mode_) return;
  if (mode_ == Mode::Reset) {
    StopResetter();
    StartHttp();
  }
  mode_ = mode;
  if (mode == Mode::Reset) {
    StopHttp();
    StartResetter();
  }
  if (mode != Mode::Stall) stalling_ = false;
}

// Call it before a client asks for /config, since the handler reads these fields without the lock.
void LocalCollector::ServeConfig(std::string body, int status, int delayMs) {
  configBody_ = std::move(body);
  configStatus_ = status;
  configDelayMs_ = delayMs;
}

std::vector<nlohmann::json> LocalCollector::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<std::string> LocalCollector::EventNames() const {
  std::vector<std::string> names;
  // An event without a name yields an empty string, so the indexes match those of Events().
  for (auto& e : Events()) names.push_back(e.value("name", ""));
  return names;
}

bool LocalCollector::WaitForEvents(size_t n, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  // The condition is checked before the first sleep, so events already there return at once.
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return events_.size() >= n; });
}

bool LocalCollector::WaitForRequests(int n, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return requests_ >= n; });
}

}  // namespace tugbeat::test
