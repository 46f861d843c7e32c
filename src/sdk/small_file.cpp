/*
 * Reads a regular file whole into a string, up to a size limit. Type and size are checked on the
 * open descriptor, so the file checked is the one read even if the path changes meanwhile.
 */
#include "platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace files {

bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text,
                   std::string& error) {
  // Non-blocking, so that opening a FIFO nobody writes to returns at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::generic_category().message(errno);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok)
    error = std::generic_category().message(errno);
  else if (S_ISDIR(st.st_mode))
    error = "is a folder, not a file";
  else if (!S_ISREG(st.st_mode))
    error = "is not a regular file";
  else if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    error = "is larger than " + std::to_string(maxBytes) + " bytes";
  // The caller must pass `error` in empty, because any text in it counts as a failure here.
  ok = ok && error.empty();
  if (ok) {
    // One byte past the limit tells a file that grew since the check.
    text.assign(std::min(static_cast<size_t>(st.st_size), maxBytes) + 1, '\0');
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      // A signal can interrupt the read before any data arrives; that is no failure, so it is
      // tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = std::generic_category().message(errno);
        ok = false;
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    // With a limit of 100, a file of 100 bytes gets a buffer of 101, and filling it proves growth.
    if (ok && got > maxBytes) {
      error = "is larger than " + std::to_string(maxBytes) + " bytes";
      ok = false;
    }
    text.resize(ok ? got : 0);
  }
  ::close(fd);
  return ok;
}

}  // namespace files
