#!/usr/bin/env bash
# Sets up the machine, builds the release and the sanitizer trees and runs the whole suite in
# both, and the tests of the threaded parts under ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# The folders of src/ must include each other one way only.
python3 "$root/scripts/include_graph.py" --quiet
# Every C++ file is formatted as .clang-format says.
"$root/scripts/format.sh" --check
# The engine's own API keeps one naming rule.
"$root/scripts/tidy.sh"
"$root/scripts/build.sh" release
"$root/scripts/build.sh" debug
"$root/scripts/build.sh" tsan
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp:second_deadlock_stack=1"
status=0
for kind in release debug tsan; do
  echo "== tests ($kind) =="
  ctest --test-dir "$root/build/$kind" --output-on-failure -j "$(nproc)" || status=1
done
exit $status
