/*
 * Passes save bytes from the caller to one writer thread, started by the first background write,
 * through two buffers swapped under the mutex. One condition variable wakes the writer and the
 * other reports it idle to Flush. When background writing is off, the caller replaces the file
 * itself and gets its exceptions directly.
 */
#include "content/save/save_writer.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/runtime.h"

namespace Core {

SaveWriter::~SaveWriter() {
  Flush();
  {
    // Set under the lock, so the writer cannot test its wait condition, miss this change and then
    // sleep through the notify.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool SaveWriter::Background() const {
  if (background_) return *background_;
  eng::Runtime* runtime = eng::Runtime::TryCurrent();
  eng::Backend* backend = runtime ? runtime->backend() : nullptr;
  return backend && !backend->Deterministic();
}

void SaveWriter::Write(std::string_view bytes, const FileHelper::ReplaceTarget& target,
                       const FileHelper::ReplaceHooks& hooks) {
  if (!Background()) {
    Flush();  // an earlier background write must not land after this one
    FileHelper::ReplaceFile(bytes, target, hooks);
    return;
  }
  if (!target_ || target_->path != target.path || hooks_ != &hooks) {
    Flush();  // the writer reads them unlocked: change them only while it is idle
    target_.emplace(target);
    hooks_ = &hooks;
  }
  {
    std::lock_guard lock(mutex_);
    next_.assign(bytes);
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

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || pending_; });
    if (!pending_) return;  // stopping, nothing left
    // After the swap `writing_` belongs to this thread alone, so the slow replace runs unlocked
    // while Write may refill `next_`.
    std::swap(next_, writing_);
    pending_ = false;
    busy_ = true;
    lock.unlock();
    std::optional<std::string> failed;
    try {
      FileHelper::ReplaceFile(writing_, *target_, *hooks_);
    } catch (const std::exception& e) {
      failed = e.what();
    }
    lock.lock();
    busy_ = false;
    // A later success does not clear an earlier error; it stays until TakeError collects it.
    if (failed) error_ = std::move(failed);
    idle_.notify_all();
  }
}

}  // namespace Core
