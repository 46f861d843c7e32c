/*
 * Puts save bytes in place on the calling thread or on a worker thread that the first background
 * write starts. A background write leaves its bytes in a single slot, so a newer write replaces
 * one still waiting there. The mutex guards the slot, the pending and busy flags, the error and
 * the landed count; Flush returns once both flags are down.
 */
#include "platform/engine/save_writer.h"

#include <atomic>
#include <exception>
#include <utility>

#include "platform/engine/runtime.h"

namespace eng {

namespace {
// 0 unset, 1 off, 2 on.
std::atomic<int> everywhere{0};
std::atomic<long> allWrites{0};
std::atomic<long> underWay{0};
thread_local long threadWrites = 0;
// Set once at start-up, before any writer runs.
std::function<void()> commitHook;

void Commit() {
  if (commitHook) commitHook();
}
}  // namespace

SaveWriter::~SaveWriter() {
  Flush();
  {
    // Set under the mutex so the worker can't miss the wake between testing its condition and
    // going to sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SaveWriter::SetBackgroundEverywhere(std::optional<bool> on) {
  everywhere = on ? (*on ? 2 : 1) : 0;
}

void SaveWriter::SetCommit(std::function<void()> commit) { commitHook = std::move(commit); }

void SaveWriter::CountWrite() {
  ++threadWrites;
  ++allWrites;
}

long SaveWriter::WritesOnThisThread() { return threadWrites; }

long SaveWriter::WritesEverywhere() { return allWrites.load(); }

long SaveWriter::WritesUnderWay() { return underWay.load(); }

bool SaveWriter::Background() const {
  if (background_) return *background_;
  if (const int all = everywhere.load()) return all == 2;
  Runtime* runtime = Runtime::TryCurrent();
  Backend* backend = runtime ? runtime->backend() : nullptr;
  return backend && !backend->Deterministic();
}

void SaveWriter::Write(std::string_view bytes, Replace replace) {
  if (!Background()) {
    Flush();  // an earlier background write must not land after this one
    ++underWay;
    struct Done {
      ~Done() { --underWay; }
    } done;
    replace(bytes);
    Commit();
    std::lock_guard lock(mutex_);
    ++landed_;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    next_.assign(bytes);
    nextReplace_ = std::move(replace);
    // A writer counts once however many writes it merges: the first call raises the total by 1,
    // two more during that write add nothing, and Run lowers it when nothing is pending.
    if (!pending_ && !busy_) ++underWay;
    pending_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void SaveWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return !pending_ && !busy_; });
}

std::optional<std::string> SaveWriter::TakeError() {
  std::lock_guard lock(mutex_);
  return std::exchange(error_, std::nullopt);
}

long SaveWriter::Landed() {
  std::lock_guard lock(mutex_);
  return landed_;
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || pending_; });
    if (!pending_) return;  // stopping, nothing left
    // Swapped under the lock, so the slow write runs unlocked on its own buffers while Write
    // refills the slot.
    std::swap(next_, writing_);
    std::swap(nextReplace_, replacing_);
    pending_ = false;
    busy_ = true;
    lock.unlock();
    std::optional<std::string> failed;
    try {
      replacing_(writing_);
      Commit();
    } catch (const std::exception& e) {
      failed = e.what();
    }
    lock.lock();
    busy_ = false;
    if (!pending_) --underWay;
    // A later success leaves an earlier error in place until TakeError collects it.
    if (failed)
      error_ = std::move(failed);
    else
      ++landed_;
    idle_.notify_all();
  }
}

}  // namespace eng
