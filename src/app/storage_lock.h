#pragma once
// One game per storage folder: two processes writing the same save would each overwrite the
// other's progress. An advisory lock on a file in the folder, held for the life of the
// process; the system drops it when the process ends, however it ends.
#include <string>

namespace tugbeat::app {

class StorageLock {
 public:
  static constexpr const char* kFileName = "tugbeat.lock";
  /// Takes the lock on `dir`; `held()` is false when another process holds it (`why` says
  /// so). A folder where no lock can be made at all is not refused: the game runs unlocked.
  explicit StorageLock(const std::string& dir);
  ~StorageLock();
  StorageLock(const StorageLock&) = delete;
  StorageLock& operator=(const StorageLock&) = delete;
  bool held() const { return held_; }
  const std::string& why() const { return why_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  std::string why_;
};

}  // namespace tugbeat::app
