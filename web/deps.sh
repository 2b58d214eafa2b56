#!/usr/bin/env bash
# Installs the Debian packages the browser build and its tests need; does nothing when they are there.
#   emscripten (the compiler, offline), ninja-build, tcl + dpkg-dev (SQLite's amalgamation and
#   `apt-get source`), python3-fonttools (font subsetting), librsvg2-bin (the PNG icons), and
#   chromium for the browser test.
set -euo pipefail
PACKAGES=(emscripten ninja-build tcl dpkg-dev python3-fonttools librsvg2-bin chromium)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
