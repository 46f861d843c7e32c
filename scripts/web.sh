#!/usr/bin/env bash
# web.sh [serve|bench [BENCH FLAGS]] : builds the web tree and serves it with nginx on a loopback
# port (TUGBEAT_WEB_PORT, default 8080); prints the address to open. Stops with Ctrl-C. bench
# passes its flags to tests/web/web_bench.py (--where: where a frame's time goes).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
what="${1:-serve}"
"$root/scripts/setup.sh" web
"$root/scripts/build.sh" web
port="${TUGBEAT_WEB_PORT:-8080}"
run="$(mktemp -d)"
trap 'rm -rf "$run"' EXIT
sed -e "s#@ROOT@#$root/build/web/site#" -e "s#@PORT@#$port#" -e "s#@RUN@#$run#" \
  "$root/web/nginx.conf" >"$run/nginx.conf"
case "$what" in
  serve)
    echo "Open http://127.0.0.1:$port/ (on a phone: forward the port, e.g. adb reverse tcp:$port tcp:$port)"
    exec nginx -c "$run/nginx.conf" ;;
  bench)
    nginx -c "$run/nginx.conf" &
    server=$!
    trap 'kill $server 2>/dev/null; rm -rf "$run"' EXIT
    /usr/bin/python3 "$root/tests/web/web_bench.py" --url "http://127.0.0.1:$port/" "${@:2}" ;;
  *) echo "usage: web.sh [serve|bench]" >&2; exit 2 ;;
esac
