#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/engine/log.h"
#include "sdk/link_opener_standin.h"

namespace links {

namespace {
void CloseBoth(int fds[2]) {
  close(fds[0]);
  close(fds[1]);
}
}  // namespace

bool LaunchDetached(const std::string& program, const std::string& url) {
  // The exec result comes back through a close-on-exec pipe: end of file means the opener
  // started, an errno value means it did not.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    eng::Debug::LogError(std::string("OpenURL: ") + std::generic_category().message(errno));
    return false;
  }
  // Two forks: the middle child exits at once and is reaped here, so the opener is adopted
  // by init and never lingers as a zombie of the game.
  const pid_t child = fork();
  if (child < 0) {
    const int err = errno;
    CloseBoth(report);
    eng::Debug::LogError(std::string("OpenURL: fork failed: ") +
                         std::generic_category().message(err));
    return false;
  }
  if (child == 0) {
    const pid_t opener = fork();
    if (opener == 0) {
      char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
      execvp(argv[0], argv);
      const int err = errno;
      (void)!write(report[1], &err, sizeof err);
      _exit(127);
    }
    _exit(opener < 0 ? 1 : 0);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got;
  do {
    got = read(report[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    eng::Debug::LogError("OpenURL: could not start " + program);
    return false;
  }
  if (got > 0) {
    eng::Debug::LogError("OpenURL: could not run " + program + ": " +
                         std::generic_category().message(execError));
    return false;
  }
  return true;
}

}  // namespace links
