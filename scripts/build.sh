#!/usr/bin/env bash
# build.sh <release|debug|tsan|web> [TARGET...] : configures and builds one tree under build/
# (only the named targets when some are given). The tsan tree (ThreadSanitizer, clang 14) holds
# only the tests of the threaded parts (tests/CMakeLists.txt); the web tree is the browser build
# (emscripten).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"
targets=("${@:2}")
jobs="${TUGBEAT_JOBS:-$(nproc)}"
assets="$root/build/content/assets"
bundles="$root/build/content/bundles"
case "$kind" in
  release) args=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug | tsan)
    if [ "$kind" = debug ]; then
      args=(-DCMAKE_BUILD_TYPE=Debug -DTUGBEAT_SANITIZE=ON -DTUGBEAT_BENCH=OFF)
    else
      args=(-DCMAKE_BUILD_TYPE=Debug -DTUGBEAT_TSAN=ON -DTUGBEAT_BENCH=OFF)
    fi
    # Reuse the release tree's generator so the content is made once.
    gen="$root/build/release/tools/contentgen/contentgen"
    [ -x "$gen" ] && args+=(-DTUGBEAT_CONTENTGEN="$gen")
    # The sanitizer trees are clang builds when clang is there: the debug one proves the tree
    # builds warning-free with a second compiler, and it can build the fuzz targets (libFuzzer).
    if command -v clang++-14 >/dev/null && command -v clang-14 >/dev/null; then
      export CC=clang-14 CXX=clang++-14
      cache="$root/build/$kind/CMakeCache.txt"
      # A tree configured for another compiler cannot switch in place.
      if [ -f "$cache" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-14' "$cache"; then
        rm -rf "$root/build/$kind"
      fi
    fi ;;
  web)
    # The browser build: emscripten over libraries built from Debian's sources (web-deps.sh),
    # with the content made by the native tree's generator.
    prefix="$("$root/scripts/web-deps.sh")"
    export EM_CACHE="${TUGBEAT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tugbeat-web}/emcache"
    export EM_FROZEN_CACHE=0 NODE_PATH=/usr/share/nodejs PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
    gen="$root/build/release/tools/contentgen/contentgen"
    [ -x "$gen" ] || "$root/scripts/build.sh" release
    emcmake cmake -S "$root" -B "$root/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DTUGBEAT_UNITY=ON \
      -DTUGBEAT_TESTS=OFF -DTUGBEAT_BENCH=OFF -DTUGBEAT_CONTENTGEN="$gen" \
      -DTUGBEAT_ASSETS_DIR="$assets" -DTUGBEAT_BUNDLES_DIR="$bundles" >/dev/null
    cmake --build "$root/build/web" -j "$jobs"
    "$root/scripts/web-site.sh" "$root/build/web" "$bundles"
    exit 0 ;;
  *) echo "usage: build.sh release|debug|tsan|web" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$kind" -G Ninja "${args[@]}" -DTUGBEAT_UNITY=ON \
  -DTUGBEAT_ASSETS_DIR="$assets" -DTUGBEAT_BUNDLES_DIR="$bundles" >/dev/null
cmake --build "$root/build/$kind" -j "$jobs" ${targets[@]+--target "${targets[@]}"}
