#!/usr/bin/env bash
# tidy.sh [--all] : clang-tidy over src/ as .clang-tidy says (scripts/tidy.py). Locally it
# checks what changed since main; with --all or CI=true everything; passes are cached.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v clang-tidy-14 >/dev/null; then
  echo "tidy.sh: clang-tidy-14 is missing (scripts/setup.sh installs clang-tidy)" >&2
  exit 1
fi
exec python3 "$root/scripts/tidy.py" --jobs "${TUGBEAT_JOBS:-$(nproc)}" "$@"
