#!/usr/bin/env bash
# Installs the Debian packages the browser build and its tests need; does nothing when they are there.
#   emscripten (the compiler, offline), ninja-build, tcl + dpkg-dev (SQLite's amalgamation and
#   `apt-get source`), python3-fonttools (font subsetting), librsvg2-bin (the PNG icons), and
#   chromium for the browser test.
set -euo pipefail
PACKAGES=(emscripten ninja-build tcl dpkg-dev python3-fonttools librsvg2-bin chromium)
missing=()
find_missing() {
  missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
}
find_missing
[ ${#missing[@]} -eq 0 ] && exit 0
# dpkg installs for one program at a time: two runs on one machine take turns (and the second may
# find everything there), and apt waits for another program's install instead of failing.
exec 8>"${TMPDIR:-/tmp}/picquiz-deps.lock"
flock 8
find_missing
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
