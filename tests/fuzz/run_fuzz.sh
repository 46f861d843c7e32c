#!/usr/bin/env bash
# run_fuzz.sh BINARY SECONDS CORPUS [SEED...]: runs one fuzz target for SECONDS over CORPUS,
# which is first given the seed files (up to 64 KB each). Extra libFuzzer flags may follow
# the seeds after "--". TUGBEAT_FUZZ_SECONDS, when set, overrides SECONDS (scripts/fuzz.sh).
set -euo pipefail
bin="$1"; secs="${TUGBEAT_FUZZ_SECONDS:-$2}"; corpus="$3"; shift 3
mkdir -p "$corpus"
extra=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then shift; extra=("$@"); break; fi
  if [ -f "$1" ] && [ "$(stat -c %s "$1")" -le 65536 ]; then
    cp "$1" "$corpus/$(basename "$1" | tr ' ' '_')"
  fi
  shift
done
exec "$bin" "$corpus" -max_total_time="$secs" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 ${extra[@]+"${extra[@]}"}
