// Work handed to the main thread. Posts from any thread land in one process-wide queue;
// every Runtime drains it at the start of its frames. The drain hook is installed for each
// Runtime as it is made, so a worker that posts before the main thread has used the kit
// is still heard.
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/rx.h"

namespace eng::rx {

namespace {
struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
  std::atomic<size_t> size{0};  // lets an idle frame skip the lock
};
Queue& GlobalQueue() {
  static Queue queue;
  return queue;
}

class DispatcherService : public RuntimeService {
 public:
  DispatcherService() {
    hook_ =
        Runtime::Current().AddPhaseHook(FramePhase::Input, [] { MainThreadDispatcher::Drain(); });
  }
  ~DispatcherService() override {
    if (auto* rt = Runtime::TryCurrent()) rt->RemovePhaseHook(hook_);
    // Work still queued belongs to the runtime that is ending; running it in the next one
    // would touch objects that are gone.
    Queue& q = GlobalQueue();
    std::vector<std::function<void()>> dropped;
    {
      std::lock_guard lock(q.mutex);
      dropped.swap(q.work);
      q.size = 0;
    }
  }

 private:
  int hook_ = 0;
};

[[maybe_unused]] const bool g_installed = [] {
  Runtime::AddCreationHook([](Runtime& rt) { rt.Service<DispatcherService>(); });
  return true;
}();
}  // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
  if (!work) return;
  Queue& q = GlobalQueue();
  std::lock_guard lock(q.mutex);
  q.work.push_back(std::move(work));
  q.size = q.work.size();
}

void MainThreadDispatcher::Drain() {
  Queue& q = GlobalQueue();
  if (q.size.load(std::memory_order_acquire) == 0) return;
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.work);
    q.size = 0;
  }
  // Work posted while this batch runs waits for the next drain.
  for (auto& work : batch) {
    try {
      work();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("MainThreadDispatcher: a posted action failed: ") + e.what());
    }
  }
}

}  // namespace eng::rx
