#pragma once
// Writes the save's serialised bytes to its file. On the desktop the write and its flushes
// run on a thread of their own, so a slow disk never holds a frame; headless (and outside a
// frame loop) the write is done before Write returns, so runs stay repeatable.
//
// Promises: each file on disk is a whole save (the atomic replace of FileHelper); writes land
// in the order they were asked for, and a newer save is never followed by an older one (a
// write still waiting is replaced by the newer bytes); Flush returns once the last one has
// landed.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "content/file_helper.h"

namespace Core {

class SaveWriter {
 public:
  ~SaveWriter();
  /// Background writes on or off; unset, they are on when the runtime's backend is not
  /// deterministic (the desktop).
  void SetBackground(std::optional<bool> on) { background_ = on; }
  bool Background() const;

  /// Writes `bytes` to `target`. In the foreground errors throw std::runtime_error; in the
  /// background they are kept for TakeError. `hooks` must outlive the writer.
  void Write(std::string_view bytes, const FileHelper::ReplaceTarget& target,
             const FileHelper::ReplaceHooks& hooks);
  /// Waits until every write asked for has landed (or failed).
  void Flush();
  /// The error of the last background write that failed since the last call, if any.
  std::optional<std::string> TakeError();

 private:
  void Run();

  std::optional<bool> background_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::thread thread_;
  bool stop_ = false;
  bool pending_ = false;  // `next_` holds bytes not yet taken
  bool busy_ = false;     // a write is under way
  // Two buffers swapped between the threads, so steady autosaves allocate nothing.
  std::string next_, writing_;
  std::optional<FileHelper::ReplaceTarget> target_;
  const FileHelper::ReplaceHooks* hooks_ = nullptr;
  std::optional<std::string> error_;
};

}  // namespace Core
