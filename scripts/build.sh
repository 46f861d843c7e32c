#!/usr/bin/env bash
# build.sh <release|debug> : configures and builds one tree under build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"
jobs="${TUGBEAT_JOBS:-$(nproc)}"
assets="$root/build/content/assets"
bundles="$root/build/content/bundles"
case "$kind" in
  release) args=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug)
    args=(-DCMAKE_BUILD_TYPE=Debug -DTUGBEAT_SANITIZE=ON -DTUGBEAT_BENCH=OFF)
    # Reuse the release tree's generator so the content is made once.
    gen="$root/build/release/tools/contentgen/contentgen"
    [ -x "$gen" ] && args+=(-DTUGBEAT_CONTENTGEN="$gen") ;;
  *) echo "usage: build.sh release|debug" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$kind" -G Ninja "${args[@]}" -DTUGBEAT_UNITY=ON \
  -DTUGBEAT_ASSETS_DIR="$assets" -DTUGBEAT_BUNDLES_DIR="$bundles" >/dev/null
cmake --build "$root/build/$kind" -j "$jobs"
