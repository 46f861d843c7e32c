#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace tugbeat::test {

namespace {

// send may take only part of the data, so it repeats until all is gone. MSG_NOSIGNAL turns a
// client that has left into an error return; otherwise SIGPIPE would end the test process.
bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
bool SendAll(int fd, const std::string& s) { return SendAll(fd, s.data(), s.size()); }

// The closing blank line ends the headers, so extra must consist of whole lines, each with its own
// line end.
std::string Header(int status, const char* reason, size_t length, const std::string& extra = "") {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n" + extra +
         "\r\n";
}

// Returns a socket that is bound but not yet listening, or -1. Port 0 lets the kernel pick a free
// port, which PortOf then reads back.
int Listen(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int PortOf(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

}  // namespace

LoopbackServer::LoopbackServer(std::string folder) : folder_(std::move(folder)) {
  listen_ = Listen(0);
  ::listen(listen_, 16);
  port_ = PortOf(listen_);
  // The socket already listens, so a client may connect as soon as the constructor returns; the
  // kernel queues it until the thread gets there.
  thread_ = std::thread([this] { Accept(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  ::shutdown(listen_, SHUT_RDWR);
  ::close(listen_);
  // Only the accept thread adds to connections_, so once it has been joined the list can be walked
  // without the lock.
  thread_.join();
  for (auto& t : connections_) t.join();
}

int LoopbackServer::ClosedPort() {
  const int fd = Listen(0);  // bound, never listening: the kernel refuses connections
  const int port = PortOf(fd);
  ::close(fd);
  return port;
}

void LoopbackServer::On(const std::string& suffix, Behaviour behaviour) {
  std::lock_guard lock(mutex_);
  // A second call for the same suffix replaces the rule. Requests that have already looked up
  // their behaviour keep the old one.
  rules_[suffix] = behaviour;
}

void LoopbackServer::Clear() {
  std::lock_guard lock(mutex_);
  rules_.clear();
}

std::string LoopbackServer::Base() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::vector<std::string> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

LoopbackServer::Behaviour LoopbackServer::BehaviourFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  // The first match in the order of rules_ wins. The length test must come first, or the
  // subtraction would wrap: for "/img/a.png" and ".png" the comparison starts at 10 - 4 = 6.
  for (const auto& [suffix, b] : rules_)
    if (path.size() >= suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
      return b;
  return Behaviour::Serve;
}

void LoopbackServer::Accept() {
  while (!stop_) {
    pollfd p{listen_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // Finished threads stay in the list until the destructor joins them.
    connections_.emplace_back([this, fd] {
      Answer(fd);
      ::close(fd);
    });
  }
}

void LoopbackServer::Answer(int fd) {
  std::string request;
  char buf[4096];
  // The headers may arrive in pieces, so it reads on until the blank line that ends them. A quiet
  // 50 ms only leads back to the stop_ check.
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (stop_ || ::poll(&p, 1, 50) < 0) return;
    if (!(p.revents & POLLIN)) continue;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, static_cast<size_t>(n));
  }
  // In "GET /a.png HTTP/1.1" start is 4 and the next space is at 10, which leaves "/a.png".
  const size_t start = request.find(' ') + 1;
  std::string path = request.substr(start, request.find(' ', start) - start);
  {
    std::lock_guard lock(mutex_);
    // Recorded before the answer goes out, so a client that has its reply will find its request in
    // Requests().
    requests_.push_back(path);
  }
  const Behaviour behaviour = BehaviourFor(path);
  std::ifstream in(folder_ + path, std::ios::binary);
  const std::string body((std::istreambuf_iterator<char>(in)), {});
  // The stream stays good when an existing file is empty, so that file is served with length 0
  // rather than as a 404.
  const bool found = static_cast<bool>(in) || !body.empty();
  const auto sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  switch (behaviour) {
    case Behaviour::Serve:
      if (!found) {
        SendAll(fd, Header(404, "Not Found", 0));
        return;
      }
      SendAll(fd, Header(200, "OK", body.size()) + body);
      return;
    case Behaviour::Status404:
      SendAll(fd, Header(404, "Not Found", 9) + "not found");
      return;
    case Behaviour::Status500:
      SendAll(fd, Header(500, "Internal Server Error", 5) + "oops!");
      return;
    case Behaviour::Truncated:
      // The header promises the full length but half follows: of 1000 bytes the client gets 500,
      // then a normal close.
      SendAll(fd, Header(200, "OK", body.size()) + body.substr(0, body.size() / 2));
      return;
    case Behaviour::CutMidway: {
      SendAll(fd, Header(200, "OK", body.size()) + body.substr(0, body.size() / 2));
      linger reset{1, 0};  // close with a reset, as a dropped connection does
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      return;
    }
    case Behaviour::Corrupted: {
      // Status and length are right and only the content is wrong, so a client can notice it only
      // by checking the bytes. The fixed formula gives the same junk each time.
      std::string junk(body.size(), '\0');
      for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 131 + 7);
      SendAll(fd, Header(200, "OK", junk.size()) + junk);
      return;
    }
    case Behaviour::Slow: {
      if (!SendAll(fd, Header(200, "OK", body.size()))) return;
      // The added 1 keeps the step above zero and the pieces at ten or fewer: 1000 bytes go out as
      // nine of 101 and one of 91, over about a second.
      const size_t piece = body.size() / 10 + 1;
      for (size_t at = 0; at < body.size() && !stop_; at += piece) {
        if (!SendAll(fd, body.data() + at, std::min(piece, body.size() - at))) return;
        sleep(100);
      }
      return;
    }
    case Behaviour::Hang:
      while (!stop_) {
        pollfd p{fd, POLLIN, 0};
        // Input is read and dropped; a result of 0 or less means that the client has gone.
        if (::poll(&p, 1, 50) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
      }
      return;
    case Behaviour::RedirectLoop:
      // The target is the requested path itself, so a client that follows it comes straight back.
      SendAll(fd, Header(302, "Found", 0, "Location: " + path + "\r\n"));
      return;
    case Behaviour::Endless: {
      // Without a Content-Length the body lasts until the connection closes, so the client cannot
      // tell that no end is coming.
      if (!SendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
      const std::string chunk(1 << 16, 'x');
      while (!stop_ && SendAll(fd, chunk)) {
      }
      return;
    }
  }
}

}  // namespace tugbeat::test
