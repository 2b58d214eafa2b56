#!/usr/bin/env bash
# Runs the libFuzzer targets of a PICQUIZ_FUZZ build side by side, each for a bounded time, and
# fails when any of them finds a crash, a leak, a hang or undefined behaviour.
#   scripts/fuzz.sh [BUILD_DIR] [SECONDS_PER_TARGET] [TARGET...]
# New inputs the fuzzers find go to BUILD_DIR/fuzz-corpus/<target> (kept between runs); a crashing
# input to BUILD_DIR/fuzz-crashes/<target>/, named on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-fuzz}"
seconds="${2:-20}"
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script layout store)

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/fuzz-corpus/$t" "$build/fuzz-crashes/$t"
  dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")
  "$build/bin/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$build/fuzz-crashes/$t/" \
    "$build/fuzz-corpus/$t" "tests/fuzz/corpus/$t" >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$t.log" | tail -n 1)"
    echo "fuzz_$t: ${runs:-?} inputs in ${seconds} s, no crash"
  else
    failed=1
    echo "fuzz_$t: FAILED (log: $build/fuzz-$t.log)"
    grep -E "ERROR:|runtime error|SUMMARY|Test unit written|what\(\)" "$build/fuzz-$t.log" | head -n 8 || true
  fi
done
exit "$failed"
