#!/usr/bin/env bash
# Sets up the machine, builds the release and the sanitizer trees and runs the whole suite in
# both, the tests of the threaded parts under ThreadSanitizer, and the web build in a browser.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# The folders of src/ must include each other one way only.
python3 "$root/scripts/include_graph.py" --quiet
# Every C++ file is formatted as .clang-format says.
"$root/scripts/format.sh" --check
# clang-tidy over src/ (.clang-tidy): bugprone, performance, concurrency, the engine's naming.
"$root/scripts/tidy.sh"
"$root/scripts/build.sh" release
"$root/scripts/build.sh" debug
"$root/scripts/build.sh" tsan
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp:second_deadlock_stack=1"
status=0 passed=0 failed=0 skipped=0
# Adds one tree's ctest totals (its "... F tests failed out of T" line, and the tests it did
# not run) to the run's; a tree that ran to no totals counts as one failure.
count() {
  local line
  line=$(grep -E '[0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1) || true
  if [ -z "$line" ]; then failed=$((failed + 1)); return; fi
  local f t
  f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
  passed=$((passed + t - f)) failed=$((failed + f))
  skipped=$((skipped + $(grep -cE '^[[:space:]]*[0-9]+ - .*\((Disabled|Not Run)\)' "$1" || true)))
}
for kind in release debug tsan; do
  echo "== tests ($kind) =="
  log="$root/build/$kind/ctest-summary.log"
  ctest --test-dir "$root/build/$kind" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log" ||
    status=1
  count "$log"
done
# The web build in a phone's browser (headless Chromium); it ends on "N passed, N failed".
echo "== tests (web) =="
weblog="$root/build/web-test.log"
"$root/scripts/web-test.sh" 2>&1 | tee "$weblog" || status=1
line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$weblog" | tail -n 1) || true
if [ -n "$line" ]; then
  read -r p _ f _ <<<"${line//,/}"
  passed=$((passed + p)) failed=$((failed + f))
else
  failed=$((failed + 1))
fi
# One closing line for the whole run: both kinds of tree, the thread tree and the web tree.
echo "$passed passed, $failed failed, $skipped skipped"
exit $status
