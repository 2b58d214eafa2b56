#!/usr/bin/env bash
# Makes the Debian package of a built folder, checks it with lintian (no errors allowed), unpacks it
# into a temporary folder (nothing is installed on this machine) and plays a whole headless game with
# the unpacked program, which must find its layout and every question picture inside the package.
#   scripts/check-package.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build}")"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/picquiz-deb.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT

rm -f "$build"/picquiz_*.deb
(cd "$build" && cpack -G DEB) >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; exit 1; }
deb="$(ls "$build"/picquiz_*.deb)"
echo "package: $deb ($(du -k "$deb" | cut -f1) kB)"

# lintian says it does not like to run as root; it checks the same.
lintian --display-level '>=info' "$deb" 2>&1 | grep -v '^running with root privileges' | tee "$tmp/lintian.txt" || true
errors="$(grep -c '^E:' "$tmp/lintian.txt" || true)"
echo "lintian: $errors errors, $(grep -c '^W:' "$tmp/lintian.txt" || true) warnings"
[ "$errors" -eq 0 ]

dpkg-deb -x "$deb" "$tmp/root"
echo "depends: $(dpkg-deb -f "$deb" Depends)"
exe="$tmp/root/usr/games/picquiz"
"$build/bin/check_content" "$tmp/root/usr/share/picquiz/examBase" >"$tmp/content.txt" 2>&1 ||
  { grep -v '^  ' "$tmp/content.txt" | tail -n 20; exit 1; }
# From another working directory, with a store of its own: it finds its files beside itself.
state="$(cd "$tmp" && env -u PICQUIZ_DATA_ROOT "$exe" --headless --seed 3 --data-dir "$tmp/store" \
  --script "$OLDPWD/scripts/games/whole-game.txt")"
grep -q '"screen":"end"' <<<"$state" || { echo "the unpacked game did not reach the end screen: $state"; exit 1; }
grep -q '"totalScore":[1-9]' <<<"$state" || { echo "the unpacked game stored no total: $state"; exit 1; }
echo "package: the unpacked game played a whole game with its own files"
