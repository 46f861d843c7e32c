#!/usr/bin/env bash
# format.sh [--check] [FILE...] : formats the C++ sources git tracks with the repository's
# .clang-format (clang-format 14, the version the tree is formatted with). --check changes
# nothing and fails naming every file that is not formatted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
fmt="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$fmt" ]; then
  echo "format.sh: clang-format is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
[ ${#files[@]} -gt 0 ] || exit 0
if [ $check -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 32 "$fmt" -i
  exit 0
fi
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 32 "$fmt" --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "format.sh: these files are not formatted (run scripts/format.sh, or scripts/format.sh FILE):" >&2
  echo "$bad" | sed 's/^/  /' >&2
  exit 1
fi
echo "format.sh: ${#files[@]} files formatted as .clang-format says"
