/*
 * Starts this same test binary again as a child process that runs one chosen test, with its own
 * environment and TMPDIR. Strings and pointer arrays are built before the fork, because between
 * fork and exec the child of a threaded process may only make async-signal-safe calls.
 */
#include "support/child_test.h"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

extern char** environ;

namespace tugbeat::test {

pid_t StartChildTest(const ChildTest& c) {
  std::vector<std::string> env = c.env;
  // The inherited TMPDIR is skipped below, so the child sees just this one.
  env.push_back("TMPDIR=" + c.scratch);
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 7) != "TMPDIR=") env.emplace_back(*e);
  // These pointers refer into env's strings, so env must not change from here on.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=" + c.test,
              disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
  const pid_t child = ::fork();
  if (child != 0) return child;
  const int quiet = ::open("/dev/null", O_WRONLY);
  if (quiet >= 0) {
    ::dup2(quiet, STDOUT_FILENO);
    if (c.quietErrors) ::dup2(quiet, STDERR_FILENO);
  }
  if (c.closeInChild >= 0) ::close(c.closeInChild);
  ::execve(self.c_str(), argv, envp.data());
  ::_exit(127);
}

}  // namespace tugbeat::test
