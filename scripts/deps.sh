#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and play (scripts/deps.sh), or to build, play
# and run every test (scripts/deps.sh test); does nothing when they are there.
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  nlohmann-json3-dev libfast-float-dev libexpat1-dev libsqlite3-dev libfontconfig-dev zlib1g-dev libjpeg62-turbo-dev
  libxxhash-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-sil-andika fonts-droid-fallback fonts-noto-color-emoji unicode-data
  flite1-dev libopusenc-dev libopus-dev libvorbis-dev libogg-dev libopusfile-dev
  # The generators of the committed layout and banks (the target regenerate and its test).
  python3
)
FOREIGN_ARCH=()
if [ "${1:-}" = test ]; then
  PACKAGES+=(
    clang libclang-rt-14-dev xvfb xauth sox
    # The aarch64 build, its tests under qemu-user, and the Debian package's check.
    g++-aarch64-linux-gnu qemu-user libsqlite3-dev:arm64 libexpat1-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
    lintian
  )
  FOREIGN_ARCH=(arm64)
fi
exec "$(dirname "$0")/install-packages.sh" "${FOREIGN_ARCH[@]/#/--arch=}" "${PACKAGES[@]}"
