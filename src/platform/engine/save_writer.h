#pragma once
// Writes a file's serialised bytes (the save, the best results, the preferences). On the
// desktop the write and its flushes run on a thread of their own, so a slow disk never holds
// a frame; headless (and outside a frame loop) the write is done before Write returns, so
// runs stay repeatable.
//
// Promises: the file is replaced by `replace`, which must be atomic (a whole old file or a
// whole new one); writes land in the order they were asked for, and newer bytes are never
// followed by older ones (a write still waiting is replaced by the newer bytes); Flush returns
// once the last one has landed.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace eng {

class SaveWriter {
 public:
  /// Replaces the file with the bytes; throws std::exception on failure (the old file stays).
  using Replace = std::function<void(std::string_view bytes)>;

  SaveWriter() = default;
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;
  ~SaveWriter();
  /// Background writes on or off; unset, the process-wide choice (SetBackgroundEverywhere),
  /// else on when the runtime's backend is not deterministic (the desktop).
  void SetBackground(std::optional<bool> on) { background_ = on; }
  bool Background() const;
  /// Background writes for every writer without a choice of its own (tests of the desktop's
  /// behaviour inside a headless run); unset gives the backend's default back.
  static void SetBackgroundEverywhere(std::optional<bool> on);

  /// Makes a replaced file durable where renaming it into place is not enough (the browser
  /// keeps files in memory until it copies them into its own storage). Runs after each write,
  /// on the thread that wrote, before the write counts as landed; empty for none.
  static void SetCommit(std::function<void()> commit);

  /// Every file the game replaces counts itself here, so a test can see which thread wrote:
  /// the count of the calling thread, and of all threads.
  static void CountWrite();
  static long WritesOnThisThread();
  static long WritesEverywhere();
  /// Writers, of all, with a write asked for that has not landed (or failed) yet: 0 when
  /// everything the game asked to write is done (the browser test reloads at such moments).
  static long WritesUnderWay();

  /// Writes `bytes` through `replace`. In the foreground errors throw; in the background they
  /// are kept for TakeError.
  void Write(std::string_view bytes, Replace replace);
  /// Waits until every write asked for has landed (or failed).
  void Flush();
  /// The error of the last background write that failed since the last call, if any.
  std::optional<std::string> TakeError();
  /// Writes that have landed so far (a caller can tell that one worked again).
  long Landed();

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
  Replace nextReplace_, replacing_;
  std::optional<std::string> error_;
  long landed_ = 0;
};

}  // namespace eng
