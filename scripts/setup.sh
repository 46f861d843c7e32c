#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need. Idempotent.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libzip-dev libvorbis-dev libogg-dev libcairo2-dev libfontconfig-dev libpng-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev
  libsqlite3-dev
  libcpp-httplib-dev
  xvfb xauth
  python3
  clang-14
  libclang-rt-14-dev
  clang-tidy
  clang-format
  libfluidsynth-dev
  libsoundtouch-dev
  musescore-general-soundfont-small
  aubio-tools
  libmpg123-dev lame
)

# The web tree (scripts/setup.sh web): the toolchain, the sources of the libraries it builds,
# the server and the browser of its test, and the packer of its pictures.
WEB_PACKAGES=(emscripten dpkg-dev tcl nginx-light chromium python3-websocket optipng)
if [ "${1:-}" = "web" ]; then
  PACKAGES+=("${WEB_PACKAGES[@]}")
  src=/etc/apt/sources.list.d/tugbeat-src.sources
  if [ ! -f "$src" ] && ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    # Debian's own source packages, from the mirror apt already uses.
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
    mirror="${mirror:-http://deb.debian.org/debian}"
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" | $SUDO tee "$src" >/dev/null
    $SUDO apt-get update -qq
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Inside a clone, the repository's hooks format staged files before each commit.
root="$(cd "$(dirname "$0")/.." && pwd)"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
   [ "$(git -C "$root" config --get core.hooksPath || true)" != ".githooks" ]; then
  git -C "$root" config core.hooksPath .githooks
fi
