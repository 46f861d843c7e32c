/*
 * Tests from its own thread whether a TCP connection to one host can be opened and posts the
 * answer to the main thread, which stores it in the runtime. The loop pauses about a second
 * between checks until the destructor sets the stop flag and joins. HostOf splits a web address
 * into the host and port such a check needs.
 */
#include "sdk/reachability_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "platform/engine/runtime.h"
#include "platform/rx.h"

namespace sdk {

ReachabilityProbe::ReachabilityProbe(std::string host, int port)
    : host_(std::move(host)), port_(port) {
  if (host_.empty()) return;
  thread_ = std::thread([this] {
    while (!stop_) {
      const bool online = Reachable(host_, port_, 2000);
      // The post captures just the answer, so one that runs after the probe is gone touches none
      // of its members.
      eng::rx::MainThreadDispatcher::Post([online] {
        if (auto* runtime = eng::Runtime::TryCurrent())
          runtime->SetReachability(online ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                                          : eng::NetworkReachability::NotReachable);
      });
      // The pause is cut into ten 100 ms sleeps so that the destructor need not wait out a full
      // second.
      for (int i = 0; i < 10 && !stop_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
}

ReachabilityProbe::~ReachabilityProbe() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool ReachabilityProbe::Reachable(const std::string& host, int port, int timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool ok = false;
  for (addrinfo* a = found; a && !ok; a = a->ai_next) {
    const int fd =
        socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      ok = true;
    } else if (errno == EINPROGRESS) {
      // The connect is still under way here. poll also wakes for a refused connection, so SO_ERROR
      // must read 0 before the host counts as reachable.
      pollfd p{fd, POLLOUT, 0};
      int err = 0;
      socklen_t len = sizeof err;
      ok = poll(&p, 1, timeoutMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 &&
           err == 0;
    }
    close(fd);
  }
  freeaddrinfo(found);
  return ok;
}

bool ReachabilityProbe::HostOf(const std::string& url, std::string& host, int& port) {
  std::string rest;
  if (url.rfind("http://", 0) == 0) {
    rest = url.substr(7);
    port = 80;
  } else if (url.rfind("https://", 0) == 0) {
    rest = url.substr(8);
    port = 443;
  } else {
    return false;
  }
  rest = rest.substr(0, rest.find('/'));
  // From "user@host:8443/x" the path is already cut; dropping everything up to the last '@' leaves
  // "host:8443".
  if (auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  if (!rest.empty() && rest.front() == '[') {  // [v6]:port
    const auto close = rest.find(']');
    if (close == std::string::npos) return false;
    host = rest.substr(1, close - 1);
    rest = rest.substr(close + 1);
    if (!rest.empty() && rest.front() == ':') port = std::atoi(rest.c_str() + 1);
  } else {
    const auto colon = rest.find(':');
    host = rest.substr(0, colon);
    if (colon != std::string::npos) port = std::atoi(rest.c_str() + colon + 1);
  }
  // atoi gives 0 for a port that is not a number, and the range check then rejects it.
  return !host.empty() && port > 0 && port < 65536;
}

}  // namespace sdk
