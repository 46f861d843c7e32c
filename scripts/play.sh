#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it: in a window when there is a display,
# otherwise a demo battle played headless with autoplay (in a throwaway storage folder, so the
# player's save is left alone). Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# Only the game and its content: the tests and benchmarks are the test command's.
"$root/scripts/build.sh" release tugbeat content
bin="$root/build/release/src/tugbeat"
if [ $# -gt 0 ]; then exec "$bin" "$@"; fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then exec "$bin"; fi
exec "$bin" --headless --demo
