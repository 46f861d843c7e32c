#pragma once
// libcurl behind platform/http.h: one worker thread per request, results handed to the main
// thread. It doubles as the configurable stand-in for tests and offline runs: URLs can be made
// to fail or to hold their completion, and every fetch is counted.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/http.h"

namespace http {

class CurlClient : public Client {
 public:
  CurlClient();
  /// Stops the running transfers and waits for their threads; their results are dropped.
  ~CurlClient() override;
  CurlClient(const CurlClient&) = delete;
  CurlClient& operator=(const CurlClient&) = delete;

  std::shared_ptr<Request> Get(const std::string& url, ProgressFn onProgress,
                               DoneFn onDone) override;
  std::shared_ptr<Request> GetToFile(const std::string& url, const std::string& file,
                                     uint64_t maxBytes, ProgressFn onProgress,
                                     DoneFn onDone) override;

  /// How long a download may take before it fails: a player waits on the loading screen.
  struct DownloadLimits {
    long connectSeconds = 10;
    long stallSeconds = 15;   // no byte at all for this long: the transfer gives up
    long totalSeconds = 300;  // a whole bundle on a slow line, and no longer
    long maxRedirects = 5;
    uint64_t memoryBytes = 64u << 20;  // Get: the largest body held in memory
  };
  void SetDownloadLimits(const DownloadLimits& limits);

  /// URLs containing `part` fail without being fetched, as a server answering `status` would.
  void FailUrlsContaining(std::string part, long status = 404);
  /// URLs containing `part` are fetched, but their completion waits until Release(part).
  void HoldUrlsContaining(std::string part);
  /// Hands over the held completions of `part` (on the next main-thread drain) and stops holding.
  void Release(const std::string& part);
  /// Every URL passed to Get, in order.
  std::vector<std::string> Fetched() const;

 private:
  struct Job;
  void Run(const std::shared_ptr<Job>& job);
  void RunToFile(const std::shared_ptr<Job>& job);
  std::shared_ptr<Request> Submit(std::shared_ptr<Job> job);
  std::shared_ptr<Request> Start(std::shared_ptr<Job> job);
  void Finish(const std::shared_ptr<Job>& job);
  void Reap();

  mutable std::mutex mutex_;
  std::map<std::string, long> failing_;
  std::vector<std::string> holding_;
  std::vector<std::shared_ptr<Job>> held_;
  std::vector<std::string> fetched_;
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
    std::shared_ptr<Job> job;
  };
  std::vector<Worker> workers_;
  DownloadLimits limits_;
};

}  // namespace http
