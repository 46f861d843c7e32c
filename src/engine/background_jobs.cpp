/*
 * Runs queued jobs one at a time, in order, on a single thread shared by the whole process. The
 * thread starts with the first job and sleeps while the queue is empty. At exit the waiting jobs
 * are dropped, but one already running is finished before the join returns.
 */
#include "engine/background_jobs.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace eng::detail {

namespace {
class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      jobs_.clear();  // nobody waits for them at exit
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void Add(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    cv_.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Run without the lock, so other threads can add jobs meanwhile and a job can queue another.
      job();
    }
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::thread thread_;
};
}  // namespace

void RunInBackground(std::function<void()> job) {
  static Worker worker;
  worker.Add(std::move(job));
}

}  // namespace eng::detail
