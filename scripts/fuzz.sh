#!/usr/bin/env bash
# fuzz.sh [SECONDS] [JOBS] [TARGET...] : runs the fuzz targets of the clang sanitizer tree
# (build/debug, made by scripts/build.sh debug when clang 14 is installed) for SECONDS each
# (default 600), JOBS at a time (default 3), over the corpora the test command keeps in
# build/debug/fuzz-corpus. Every target, or only the TARGETs named (e.g. best_results).
# Prints the executions of each target; a crash fails its ctest entry and leaves its input.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-600}"
jobs="${2:-3}"
shift $(($# < 2 ? $# : 2))
pick=()
if [ $# -gt 0 ]; then
  names=$(IFS='|'; echo "$*")
  pick=(-R "^fuzz\.($names|seed_storage)\$")
fi
tree="$root/build/debug"
[ -d "$tree/tests/fuzz" ] || { echo "no fuzz targets in $tree (build.sh debug with clang-14)" >&2; exit 2; }
log="$tree/fuzz-last-run.log"
status=0
TUGBEAT_FUZZ_SECONDS="$secs" ctest --test-dir "$tree" -L fuzz ${pick[@]+"${pick[@]}"} -j "$jobs" -V >"$log" 2>&1 || status=1
# ctest -V prefixes each test's output with its number; pair the numbers with the names.
grep -E '^[0-9]+: Test command: .*run_fuzz' "$log" | sed -E 's/^([0-9]+):.*fuzz_([a-z_]+)".*/\1 \2/' |
  while read -r n name; do
    runs=$(grep -E "^$n: stat::number_of_executed_units" "$log" | grep -oE '[0-9]+$' || echo "?")
    printf '%-15s %s executions in %s s\n' "$name" "$runs" "$secs"
  done
exit $status
