#!/usr/bin/env bash
# web-test.sh : builds the web tree and plays it in headless Chromium emulating a phone, served
# by nginx on a free loopback port (tests/web/browser_check.py). Ends with "N passed, N failed".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" web >/dev/null
"$root/scripts/build.sh" web >/dev/null
run="$(mktemp -d)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$run"
}
trap cleanup EXIT
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
sed -e "s#@ROOT@#$root/build/web/site#" -e "s#@PORT@#$port#" -e "s#@RUN@#$run#" \
  "$root/web/nginx.conf" >"$run/nginx.conf"
nginx -c "$run/nginx.conf" &
server=$!
for _ in $(seq 50); do
  /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
  sleep 0.1
done
/usr/bin/python3 "$root/tests/web/browser_check.py" --url "http://127.0.0.1:$port/" "$@"
