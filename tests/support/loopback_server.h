#pragma once
// A small HTTP server on 127.0.0.1 for the network-fault tests: each path answers with one
// behaviour, good or hostile. It serves files from a folder for every path it has no rule for.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tugbeat::test {

class LoopbackServer {
 public:
  enum class Behaviour {
    Serve,  // the file, whole
    Status404,
    Status500,
    Truncated,  // declares the whole length, sends half, closes
    CutMidway,  // sends half, then resets the connection
    Corrupted,  // the whole length of bytes that are no archive
    Slow,       // the file in small pieces with pauses, finishing in about a second
    Hang,       // reads the request and never answers
    RedirectLoop,
    Endless,  // no length, bytes until the client gives up
  };

  /// Serves the files below `folder`.
  explicit LoopbackServer(std::string folder);
  ~LoopbackServer();

  /// Requests whose path ends with `suffix` get `behaviour`.
  void On(const std::string& suffix, Behaviour behaviour);
  void Clear();
  /// "http://127.0.0.1:<port>/".
  std::string Base() const;
  int port() const { return port_; }
  /// Paths requested so far.
  std::vector<std::string> Requests() const;

  /// A loopback port on which nothing listens: connections are refused.
  static int ClosedPort();

 private:
  void Accept();
  void Answer(int fd);
  Behaviour BehaviourFor(const std::string& path) const;

  std::string folder_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Behaviour> rules_;
  std::vector<std::string> requests_;
  std::vector<std::thread> connections_;
};

}  // namespace tugbeat::test
