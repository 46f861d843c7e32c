#pragma once
// Remote configuration behind platform/analytics.h: a JSON document (one object of keys and
// scalar values) fetched from the configured address, checked, cached in the private storage
// and put in force on activation. The cache is what a later start has in force before it
// fetches, and what stays in force when a fetch fails.
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics.h"
#include "platform/engine/runtime.h"

namespace analytics::remote {

using Document = std::map<std::string, std::string>;

/// Reads a configuration document; on failure returns nothing and says why in `error`.
std::optional<Document> ParseDocument(const std::string& text, std::string& error);

class RemoteConfigClient : public eng::RuntimeService {
 public:
  static RemoteConfigClient& Current();
  RemoteConfigClient();
  ~RemoteConfigClient() override;

  Document defaults;
  ValueCheck check;
  Document active;
  std::optional<Document> fetched;  // fetched, not yet in force
  ConfigInfo info;
  int fetchCount = 0;

  void Fetch(const std::function<void(TaskStatus)>& done);
  /// What a finished fetch produced (main thread).
  void Complete(const std::string& url, const std::string& body, const std::string& error,
                const std::function<void(TaskStatus)>& done);

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  /// Joins the fetch threads that have finished (all of them when `all`).
  void JoinWorkers(bool all);
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  std::vector<Worker> workers_;
};

}  // namespace analytics::remote
