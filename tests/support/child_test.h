#pragma once
// A test that must be killed mid-run runs in a child: this test binary started afresh, running
// one disabled test. Not a bare fork: a fork of a threaded test process can inherit a lock
// another thread held and hang.
#include <sys/types.h>

#include <string>
#include <vector>

namespace tugbeat::test {

struct ChildTest {
  std::string test;              // e.g. "Suite.DISABLED_Name"
  std::vector<std::string> env;  // "NAME=value" added to this process's environment
  std::string scratch;           // the child's TMPDIR, inside the parent's own folders
  bool quietErrors = false;      // its standard error too goes to /dev/null
  int closeInChild = -1;         // a descriptor the child must not keep (a pipe's read end)
};

/// The child's pid, or -1 when it could not be started. Its report goes to /dev/null, so it
/// does not interleave with the parent's.
pid_t StartChildTest(const ChildTest& child);

}  // namespace tugbeat::test
