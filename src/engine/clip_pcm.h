#pragma once
// A clip's decoded samples, filled in order by one thread while others read what is ready.
// Not for game code.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace eng::detail {

struct ClipPcm {
  /// Interleaved; sized before the first frame is published and never reallocated after.
  std::vector<float> samples;
  /// Frames decoded so far (release on write, acquire on read).
  std::atomic<size_t> readyFrames{0};
  std::atomic<bool> done{false};
  /// Why decoding stopped early; read once `done` (the log is the main thread's to write).
  std::string error;

  void Finish() {
    {
      std::lock_guard lock(mutex_);
      done.store(true, std::memory_order_release);
    }
    cv_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return done.load(std::memory_order_acquire); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
};

}  // namespace eng::detail
