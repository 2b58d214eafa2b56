#!/usr/bin/env bash
# Builds the C libraries the browser build links (SDL2, SDL2_image, FreeType, SDL2_ttf, SDL2_mixer,
# SQLite, expat) with emscripten from Debian's own source packages, the same versions as the desktop
# build's -dev packages. emscripten's "ports" would download from elsewhere, so they are not used.
#
# The result is a prefix (include/, lib/) kept in a cache outside the tree, keyed by the package
# versions, the emscripten version and this script, so a fresh clone on the same machine reuses it:
#   ${PICQUIZ_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/picquiz/web}/libs-<key>/
# Prints the prefix's path on its last line. Usage: web/libs.sh [JOBS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${1:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Source package -> the binary package whose installed version it must match.
declare -A BINARY=(
  [libsdl2]=libsdl2-dev [libsdl2-image]=libsdl2-image-dev [freetype]=libfreetype-dev
  [libsdl2-ttf]=libsdl2-ttf-dev [libsdl2-mixer]=libsdl2-mixer-dev [sqlite3]=libsqlite3-dev
  [expat]=libexpat1-dev
)
ORDER=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 expat)

declare -A VERSION
for src in "${ORDER[@]}"; do
  v="$(dpkg-query -W -f='${source:Version}\n' "${BINARY[$src]}" 2>/dev/null | head -1 || true)"
  [ -n "$v" ] || { echo "web/libs.sh: ${BINARY[$src]} is not installed (scripts/deps.sh)" >&2; exit 1; }
  VERSION[$src]="$v"
done

emver="$(emcc --version | sed -n 1p)"
key_text="$(for s in "${ORDER[@]}"; do echo "$s=${VERSION[$s]}"; done; echo "$emver"; cat "$here/libs.sh")"
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
cache="${PICQUIZ_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/picquiz/web}"
prefix="$cache/libs-$key"
mkdir -p "$cache"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# One builder at a time per cache; a second one waits and then finds the finished prefix.
exec 9>"$cache/libs.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

start=$(date +%s)
work="$(mktemp -d "$cache/work.XXXXXX")"
trap 'rm -rf "$work"' EXIT
stage="$work/prefix"
mkdir -p "$stage/include" "$stage/lib"

# Source packages come from the deb-src twin of the archive apt already uses.
if ! apt-get source --print-uris -qq sqlite3 >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    case "$f" in *picquiz-deb-src*) continue ;; esac
    grep -q '^Types: deb$' "$f" && sed 's/^Types: deb$/Types: deb-src/' "$f"
  done | $SUDO tee /etc/apt/sources.list.d/picquiz-deb-src.sources >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/picquiz-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
fi

cd "$work"
for src in "${ORDER[@]}"; do
  echo "web/libs.sh: fetching $src ${VERSION[$src]}" >&2
  if ! apt-get source -qq "$src=${VERSION[$src]}" >/dev/null 2>&1; then
    # A security update takes the installed version's source out of the archive; the archive's
    # current source of the same upstream version is that version with the fixes.
    upstream="${VERSION[$src]%-*}"
    current="$(apt-cache showsrc "$src" 2>/dev/null | sed -n 's/^Version: //p' | grep -F -- "$upstream-" | sort -V | tail -1)"
    { [ -n "$current" ] && apt-get source -qq "$src=$current" >/dev/null 2>&1; } ||
      { echo "web/libs.sh: apt-get source $src=${VERSION[$src]} failed" >&2; exit 1; }
    echo "web/libs.sh: $src ${VERSION[$src]} is no longer in the archive; built $current" >&2
    VERSION[$src]="$current"
  fi
done
srcdir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$stage" "-DCMAKE_PREFIX_PATH=$stage"
        "-DCMAKE_FIND_ROOT_PATH=$stage" -DBUILD_SHARED_LIBS=OFF "-DCMAKE_C_FLAGS=-O2")
build() {  # name source-dir cmake-options...
  local name="$1" dir="$2"
  shift 2
  echo "web/libs.sh: building $name" >&2
  if ! { emcmake cmake -S "$dir" -B "$work/b-$name" "${common[@]}" "$@" &&
         cmake --build "$work/b-$name" -j"$jobs" && cmake --install "$work/b-$name"; } >"$work/$name.log" 2>&1; then
    tail -40 "$work/$name.log" >&2
    echo "web/libs.sh: $name failed" >&2
    exit 1
  fi
}

# SDL: video, events, timers and audio are what the game uses.
build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF \
  -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_CCACHE=OFF
build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Pictures are JPEG, art is SVG, screenshots are PNG: stb_image and nanosvg, nothing else.
build sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_JPG_SAVE=OFF
build sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# Sounds are WAV; Ogg Vorbis through the bundled stb_vorbis costs little and needs no library.
build sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

# SQLite: the amalgamation is generated by the host tools (tclsh), then compiled for the browser.
# SECURE_DELETE as in Debian's build, so that a store file is byte for byte the desktop's.
echo "web/libs.sh: building sqlite" >&2
mkdir -p "$work/b-sqlite"
if ! (cd "$work/b-sqlite" && "$(srcdir sqlite3)/configure" --disable-tcl && make -j"$jobs" sqlite3.c &&
      emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_USE_URI=1 \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_SECURE_DELETE &&
      emar rcs "$stage/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h "$stage/include/") >"$work/sqlite.log" 2>&1; then
  tail -40 "$work/sqlite.log" >&2
  echo "web/libs.sh: sqlite failed" >&2
  exit 1
fi

# expat: the art's XML reader, for its start-up check and the labels drawn on it. Debian builds it
# with its configure script, which defines XML_DTD as 1, and its security fixes test for that value;
# the CMake build would define it empty, so it is given as a flag instead (DTD support as on the
# desktop).
build expat "$(srcdir expat)/expat" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF \
  -DEXPAT_DTD=OFF "-DCMAKE_C_FLAGS=-O2 -DXML_DTD=1"

{ for s in "${ORDER[@]}"; do echo "$s ${VERSION[$s]}"; done; echo "$emver"; } >"$stage/VERSIONS"
touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
echo "web/libs.sh: libraries built in $(($(date +%s) - start)) s" >&2
echo "$prefix"
