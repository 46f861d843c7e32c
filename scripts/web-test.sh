#!/usr/bin/env bash
# web-test.sh : builds the web tree and plays it in headless Chromium emulating a phone, served
# by nginx on a free loopback port (tests/web/browser_check.py). Ends with "N passed, N failed".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
run="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$run"
}
trap cleanup EXIT
# Quiet when it works; the tail of what went wrong when it does not.
quiet() { "$@" >"$run/step.log" 2>&1 || { tail -n 40 "$run/step.log" >&2; echo "web-test: $* failed" >&2; exit 1; }; }
quiet "$root/scripts/setup.sh" web
quiet "$root/scripts/build.sh" web
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
sed -e "s#@ROOT@#$root/build/web/site#" -e "s#@PORT@#$port#" -e "s#@RUN@#$run#" \
  "$root/web/nginx.conf" >"$run/nginx.conf"
nginx -c "$run/nginx.conf" &
server=$!
for _ in $(seq 50); do
  /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
  sleep 0.1
done
/usr/bin/python3 "$root/tests/web/browser_check.py" --url "http://127.0.0.1:$port/" --server-pid "$server" "$@"
