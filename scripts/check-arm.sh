#!/usr/bin/env bash
# The aarch64 build's own game under qemu-user, started without --arch: it must find itself on ARM
# by itself, so the device hooks are on, and then pause the countdown and go silent while in the
# background, and count on once brought back.
#   scripts/check-arm.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-arm}"
exe="$build/bin/picquiz"
qemu="$(command -v qemu-aarch64 || command -v qemu-aarch64-static)"
readelf -h "$exe" | grep -q 'Machine: *AArch64' || { echo "$exe is not an aarch64 program"; exit 1; }
store="$(mktemp -d "${TMPDIR:-/tmp}/picquiz-arm.XXXXXX")"
trap 'rm -rf "$store"' EXIT

# Into the first question, past the tutorial's OK: the countdown runs from "15".
out="$(printf '%s\n' 'wait 1000' 'tap play_btn' 'tap nextPG_btn' 'wait 100' 'tap gameStep1_mc.OK_btn' \
  'wait 2500' 'element time_text' 'deactivate' 'wait 5000' 'element time_text' 'state' \
  'activate' 'wait 3000' 'element time_text' 'state' 'key back' 'element endHint_mc' |
  "$qemu" "$exe" --headless --script - --seed 5 --data-dir "$store")"
mapfile -t lines <<<"$out"
text() { sed -n 's/.*"text":"\([0-9]*\)".*/\1/p' <<<"${lines[$1]}"; }
before="$(text 0)" paused="$(text 1)" after="$(text 3)"
fail() { echo "aarch64 game: $1"; printf '%s\n' "$out" | cut -c1-400; exit 1; }
[ -n "$before" ] && [ -n "$after" ] || fail "no countdown shown"
grep -q '"timePause":true' <<<"${lines[2]}" || fail "not paused in the background: the device hooks are off"
grep -q '"volume":0' <<<"${lines[2]}" || fail "not silent in the background"
[ "$paused" = "$before" ] || fail "the countdown went on in the background ($before -> $paused)"
[ "$after" -lt "$paused" ] || fail "the countdown did not count on once back ($paused -> $after)"
grep -q '"timePause":false' <<<"${lines[4]}" && grep -q '"keepAwake":true' <<<"${lines[4]}" || fail "not active again"
grep -q '"visible":true' <<<"${lines[5]}" || fail "the back key did not show the return-to-start dialog"
echo "aarch64 game: on ARM by itself; countdown $before, held at $paused in the background, $after once back"
