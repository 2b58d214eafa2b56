#!/usr/bin/env bash
# Installs the Debian packages named that are not installed yet; does nothing when all are there.
#   scripts/install-packages.sh [--arch=ARCH ...] PACKAGE...
# --arch adds a foreign architecture first (for PACKAGE:ARCH names). Uses sudo only when not root.
set -euo pipefail
arches=()
packages=()
for a in "$@"; do
  case "$a" in
    --arch=*) arches+=("${a#--arch=}") ;;
    *) packages+=("$a") ;;
  esac
done
missing=()
find_missing() {
  missing=()
  for p in "${packages[@]}"; do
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
for a in "${arches[@]}"; do
  dpkg --print-foreign-architectures | grep -qx "$a" || $SUDO dpkg --add-architecture "$a"
done
$SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
