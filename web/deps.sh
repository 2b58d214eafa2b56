#!/usr/bin/env bash
# Installs the Debian packages the browser build and its tests need; does nothing when they are there.
#   emscripten (the compiler, offline), ninja-build, tcl + dpkg-dev (SQLite's amalgamation and
#   `apt-get source`), python3-fonttools (font subsetting), librsvg2-bin (the PNG icons), and
#   chromium for the browser test; libsdl2-mixer-dev, whose version names the SDL_mixer sources
#   web/libs.sh builds (the page's mixer; the desktop mixes on SDL's own audio device).
set -euo pipefail
PACKAGES=(emscripten ninja-build tcl dpkg-dev python3-fonttools librsvg2-bin chromium libsdl2-mixer-dev)
exec "$(dirname "$0")/../scripts/install-packages.sh" "${PACKAGES[@]}"
