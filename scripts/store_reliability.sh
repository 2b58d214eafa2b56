#!/usr/bin/env bash
# The longer runs of the store's own reliability tests, on a built suite (docs/reliability.md has
# the figures and what each promises). Every run of ./test takes the short form of each.
#
#   scripts/store_reliability.sh [BUILD_DIR]          (default: build)
#
# Power cuts over whole games (10,000), random flips, cuts and zeroed pages of either store file
# (2,000), and a failing open, read, write or sync at every call of a three-game run. Each prints
# its figures; the exit status is that of the first that fails. POWER_CUTS, FLIP_CASES and SEED
# change the sizes and the seed.
set -euo pipefail
cd "$(dirname "$0")/.."
tests="${1:-build}/bin/picquiz_tests"
[ -x "$tests" ] || { echo "store_reliability.sh: no $tests; build first" >&2; exit 2; }
seed="${SEED:-20270102}"
run() {
  local filter="$1" out rc
  shift
  echo "== $filter ($*)"
  set +e
  out="$(env PICQUIZ_TEST=1 "$@" "$tests" --gtest_filter="$filter" --gtest_brief=1 2>&1)"
  rc=$?
  set -e
  printf '%s\n' "$out" | grep -v '^\[' || true
  return "$rc"
}
start=$(date +%s)
run 'StorePowerLoss.*' PICQUIZ_POWER_CUTS="${POWER_CUTS:-10000}" PICQUIZ_POWER_SEED="$seed"
run 'SqliteStoreCopies.RandomFlips*' PICQUIZ_FLIP_CASES="${FLIP_CASES:-2000}" PICQUIZ_FLIP_SEED="$seed"
run 'StoreFaultSweep.*' PICQUIZ_SWEEP_EVERY=1
run 'SqliteStoreCopies.EveryFlippedBit*'
echo "all store runs passed in $(( $(date +%s) - start )) s"
