#!/usr/bin/env bash
# web-site.sh TREE BUNDLES : lays out the web tree's site folder (TREE/site): the page, the game's
# files, the packaged assets in their two packages (web-pack.py) and the content bundles under
# one origin, each also stored gzip-compressed so the server sends the smaller copy.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tree="$1"
bundles="$2"
site="$tree/site"
rm -rf "$site"
mkdir -p "$site/bundles"
cp "$root/web/index.html" "$root/web/manifest.webmanifest" "$root/web/sw.js" "$site/"
for f in tugbeat.js tugbeat.wasm tugbeat.worker.js; do
  [ -f "$tree/src/$f" ] && cp "$tree/src/$f" "$site/"
done
/usr/bin/python3 "$root/scripts/web-pack.py" "$root/build/content/assets" "$site" "$tree/pictures"
[ -f "$root/build/content/assets/Icons/icon.png" ] && cp "$root/build/content/assets/Icons/icon.png" "$site/icon.png"
cp -r "$bundles/." "$site/bundles/"
find "$site" -type f \( -name '*.js' -o -name '*.wasm' -o -name '*.data' -o -name '*.html' -o -name '*.json' \) \
  -exec gzip -k -6 -f {} \;
echo "web-site: $site ($(du -sh "$site" | cut -f1))"
