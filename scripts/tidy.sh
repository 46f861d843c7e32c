#!/usr/bin/env bash
# tidy.sh : checks the naming of the engine's own API (.clang-tidy) in src/engine and
# src/platform, in parallel. Its compile commands come from a configure-only tree without
# batch compilation (build/tidy), so every source is checked as itself.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${TUGBEAT_JOBS:-$(nproc)}"
tidy="$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)"
if [ -z "$tidy" ]; then
  echo "tidy.sh: run-clang-tidy is missing (scripts/setup.sh installs clang-tidy)" >&2
  exit 1
fi
cmake -S "$root" -B "$root/build/tidy" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUGBEAT_UNITY=OFF \
  -DTUGBEAT_TESTS=OFF -DTUGBEAT_BENCH=OFF \
  -DTUGBEAT_ASSETS_DIR="$root/build/content/assets" -DTUGBEAT_BUNDLES_DIR="$root/build/content/bundles" >/dev/null
log="$root/build/tidy/tidy.log"
# The compile commands carry g++-only warning flags; clang-tidy is told to let them pass.
if ! "$tidy" -p "$root/build/tidy" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option \
    "$root/src/(engine|platform)/" >"$log" 2>&1; then
  grep -E 'error:|warning:' "$log" | grep -v 'unknown warning option' | sort -u >&2 || cat "$log" >&2
  echo "tidy.sh: names in src/engine or src/platform break the naming rule (.clang-tidy)" >&2
  exit 1
fi
echo "tidy.sh: engine and platform names follow the rule"
