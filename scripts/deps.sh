#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test; does nothing when they are there.
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config ccache clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libsqlite3-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-sil-andika fonts-droid-fallback fonts-noto-color-emoji unicode-data
  flite1-dev libopusenc-dev libopus-dev libvorbis-dev libogg-dev libopusfile-dev
  xvfb xauth sox
)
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
