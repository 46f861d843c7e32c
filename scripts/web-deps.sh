#!/usr/bin/env bash
# web-deps.sh : builds the libraries the game links for WebAssembly (emscripten) from Debian's own
# source packages, once per machine, into a cache folder outside the work tree. The folder is
# keyed by the emscripten version, the source packages' versions and this script, so a changed
# input builds a fresh prefix and an unchanged one costs nothing. Prints the prefix.
#   TUGBEAT_WEB_CACHE  where the cache lives (default ~/.cache/tugbeat-web)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${TUGBEAT_JOBS:-$(nproc)}"
cache="${TUGBEAT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tugbeat-web}"

# Debian source package -> the part of the game that links it.
SOURCES=(zlib libpng1.6 libzip libogg libvorbis freetype libsdl2 libsdl2-ttf libsdl2-image
  simdjson nlohmann-json3 sqlite3)

log() { echo "web-deps: $*" >&2; }

# Debian's emscripten ships its cache read-only; a writable copy lets it add the system
# libraries our flags need (pthreads, exceptions). Nothing is downloaded: ports stay off.
export EM_CACHE="$cache/emcache"
export EM_FROZEN_CACHE=0
export NODE_PATH=/usr/share/nodejs
if [ ! -f "$EM_CACHE/.copied" ]; then
  mkdir -p "$cache"
  rm -rf "$EM_CACHE"
  cp -r /usr/share/emscripten/cache "$EM_CACHE"
  touch "$EM_CACHE/.copied"
fi

versions=""
for p in "${SOURCES[@]}"; do
  v=$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n1)
  if [ -z "$v" ]; then
    log "no source package for $p: apt needs a deb-src entry (scripts/setup.sh web adds one)"
    exit 1
  fi
  versions+="$p=$v;"
done
key=$( (emcc --version | head -n1; echo "$versions"; cat "$0") | sha256sum | cut -c1-16)
prefix="$cache/prefix-$key"
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
start=$(date +%s)

unpack() {  # unpack SOURCE -> prints the unpacked folder
  local p="$1" dir
  (cd "$work/src" && apt-get source -qq "$p" >/dev/null 2>&1) || {
    log "apt-get source $p failed"; exit 1; }
  dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "${2:-$p}-*" | head -n1)
  [ -n "$dir" ] || { log "no folder for $p"; exit 1; }
  echo "$dir"
}

flags=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)
# Atomics and thread_local need every object built for threads, or wasm-ld refuses them.
export CFLAGS="-pthread" CXXFLAGS="-pthread" LDFLAGS="-pthread"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

cm() {  # cm NAME SRC [ARGS...] : configure, build and install one CMake project
  local name="$1" src="$2"; shift 2
  local t0; t0=$(date +%s)
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja "${flags[@]}" "$@" \
    >"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log" >&2; log "$name: configure failed"; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log" >&2; log "$name: build failed"; exit 1; }
  log "$name built in $(( $(date +%s) - t0 )) s"
}

# emscripten's size checks read the wrong file and report 9 for every type: give them the truth.
sizes=(-DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4
  -DHAVE_INT16_SIZE=TRUE -DINT16_SIZE=2 -DHAVE_UINT16_SIZE=TRUE -DUINT16_SIZE=2
  -DHAVE_U_INT16_SIZE=TRUE -DU_INT16_SIZE=2 -DHAVE_INT32_SIZE=TRUE -DINT32_SIZE=4
  -DHAVE_UINT32_SIZE=TRUE -DUINT32_SIZE=4 -DHAVE_U_INT32_SIZE=TRUE -DU_INT32_SIZE=4
  -DHAVE_INT64_SIZE=TRUE -DINT64_SIZE=8 -DHAVE_UINT64_SIZE=TRUE -DUINT64_SIZE=8
  -DHAVE_U_INT64_SIZE=TRUE -DU_INT64_SIZE=8 -DHAVE_SHORT=TRUE -DSIZEOF_SHORT=2
  -DHAVE_INT=TRUE -DSIZEOF_INT=4 -DHAVE_LONG=TRUE -DSIZEOF_LONG=4
  -DHAVE_LONG_LONG=TRUE -DSIZEOF_LONG_LONG=8 -DHAVE_SIZEOF_LONG_LONG=TRUE)

src=$(unpack zlib)
t0=$(date +%s)
(cd "$src" && emconfigure ./configure --static --prefix="$prefix" >"$work/zlib.log" 2>&1 &&
  emmake make -j "$jobs" libz.a >>"$work/zlib.log" 2>&1 && emmake make install >>"$work/zlib.log" 2>&1) ||
  { tail -n 30 "$work/zlib.log" >&2; log "zlib: build failed"; exit 1; }
log "zlib built in $(( $(date +%s) - t0 )) s"

cm libpng "$(unpack libpng1.6 libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix"
cm libogg "$(unpack libogg)" "${sizes[@]}"
cm libvorbis "$(unpack libvorbis)" -DBUILD_TESTING=OFF
cm libzip "$(unpack libzip)" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
  -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_DOC=OFF "${sizes[@]}"
cm freetype "$(unpack freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
cm sdl2 "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cm sdl2_ttf "$(unpack libsdl2-ttf)" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_SAMPLES=OFF
cm sdl2_image "$(unpack libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SAMPLES=OFF
cm simdjson "$(unpack simdjson)" -DSIMDJSON_DEVELOPER_MODE=OFF
cm nlohmann "$(unpack nlohmann-json3 nlohmann-json3)" -DJSON_BuildTests=OFF

# SQLite: its amalgamation is made by the host tools, then compiled for the target.
src=$(unpack sqlite3)
t0=$(date +%s)
mkdir -p "$work/build-sqlite"
(cd "$work/build-sqlite" && "$src/configure" --disable-tcl >"$work/sqlite.log" 2>&1 &&
  make sqlite3.c >>"$work/sqlite.log" 2>&1 &&
  emcc -O2 -pthread -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o \
    >>"$work/sqlite.log" 2>&1 && emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
  cp sqlite3.h sqlite3ext.h "$prefix/include/") ||
  { tail -n 30 "$work/sqlite.log" >&2; log "sqlite: build failed"; exit 1; }
log "sqlite built in $(( $(date +%s) - t0 )) s"

# The static builds of these write no .pc file; the game's CMake finds them through pkg-config.
pc() {
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
Name: $1
Description: $1 (static, for the web build)
Version: $2
Requires: $3
Libs: -L\${prefix}/lib $4
Cflags: -I\${prefix}/include $5
PC
}
pc SDL2_ttf 2.20.1 "sdl2 freetype2" -lSDL2_ttf "-I\${prefix}/include/SDL2"
pc SDL2_image 2.6.3 "sdl2 libpng" -lSDL2_image "-I\${prefix}/include/SDL2"
pc sqlite3 3.40.1 "" -lsqlite3 ""

rm -rf "$work"
touch "$prefix/.done"
log "all libraries built in $(( $(date +%s) - start )) s into $prefix"
echo "$prefix"
