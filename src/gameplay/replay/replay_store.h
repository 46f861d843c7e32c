#pragma once
// Replays on the device, bounded: the last 50 plays ("replays/recent-<n>.tbr", n counting up)
// and the best play of each chart, difficulty and rate ("replays/best-<key>.tbr"). A file that
// cannot be read is skipped with a log line; writes are atomic, run off the main thread on the
// desktop, and their failures are logged, never thrown, so a full disk costs the replay only.
#include <optional>
#include <string>
#include <vector>

#include "gameplay/replay/replay.h"

namespace Core {

class ReplayStore {
 public:
  static constexpr int kRecent = 50;
  static constexpr const char* kFolder = "replays";

  /// Keeps `replay` among the recent plays (dropping the oldest past 50) and, with `best`, as
  /// the best play of `bestKey` (a best-results key with its rate). Returns the recent file's
  /// path, or nothing when it could not be written.
  static std::optional<std::string> Save(const Replay& replay, bool best,
                                         const std::string& bestKey);
  /// Waits for the last write (quitting, or before reading the folder).
  static void Flush();
  /// The recent plays' files, oldest first.
  static std::vector<std::string> Recent();
  /// The newest play.
  static std::optional<Replay> Latest();
  /// The best play kept for `bestKey`.
  static std::optional<Replay> Best(const std::string& bestKey);
  /// The replay in the file at `path`; nothing (logged) when it is missing or unreadable.
  static std::optional<Replay> Load(const std::string& path);
  /// The file name part for a key: letters and digits kept, everything else as "_".
  static std::string FileKey(const std::string& bestKey);
};

}  // namespace Core
