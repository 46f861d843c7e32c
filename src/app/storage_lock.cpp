/*
 * Takes an exclusive, non-blocking flock on a file in the storage folder and closes its descriptor
 * on destruction. Only a lock held elsewhere leaves held() false; failing to open or lock the file
 * for another reason still gives true.
 */
#include "app/storage_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <system_error>

namespace tugbeat::app {

StorageLock::StorageLock(const std::string& dir) {
  const std::string file = dir + "/" + kFileName;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    std::cerr << "tugbeat: cannot make the lock file '" << file << "' ("
              << std::generic_category().message(errno) << "); running without a lock\n";
    held_ = true;
    return;
  }
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // A signal interrupted the call without deciding anything, so the lock is tried again.
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      why_ = "the game is already running on the storage folder '" + dir +
             "'; close it first (or give another --storage)";
      return;
    }
    std::cerr << "tugbeat: cannot lock '" << file << "' (" << std::generic_category().message(errno)
              << "); running without a lock\n";
    break;
  }
  held_ = true;
}

StorageLock::~StorageLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace tugbeat::app
