#!/usr/bin/env bash
# The node runner against the desktop program: each whole-game script of tests/golden, with its
# options and a few seeds, must print the same bytes and leave the same store files, byte for byte.
# usage: web/tests/node-runner.sh DESKTOP_PICQUIZ NODE_RUNNER
set -euo pipefail
cd "$(dirname "$0")/../.."
native="$1"
node_runner="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
bytes=0
for script in tests/golden/*.script; do
  name="$(basename "$script" .script)"
  # The script's own options (such as --arch), less its seed: the seeds come from here.
  read -r -a options <<<"$(sed -n 's/^# options://p' "$script" | head -1 | sed 's/--seed [0-9]*//')"
  for seed in 1 7 2024; do
    run="$work/$name-$seed"
    mkdir -p "$run/native" "$run/node"
    "$native" --headless --script "$script" --data-dir "$run/native" --seed "$seed" "${options[@]}" >"$run/native.out" 2>&1 || true
    "$node_runner" --script "$script" --data-dir "$run/node" --seed "$seed" "${options[@]}" >"$run/node.out" 2>&1 || true
    ok=yes
    cmp -s "$run/native.out" "$run/node.out" || { echo "differs: $name seed $seed: output"; diff "$run/native.out" "$run/node.out" | head -5; ok=no; }
    (cd "$run/native" && find . -type f | sort) >"$run/native.files"
    (cd "$run/node" && find . -type f | sort) >"$run/node.files"
    cmp -s "$run/native.files" "$run/node.files" || { echo "differs: $name seed $seed: store files"; ok=no; }
    while read -r f; do
      cmp -s "$run/native/$f" "$run/node/$f" || { echo "differs: $name seed $seed: $f"; ok=no; }
      bytes=$((bytes + $(stat -c %s "$run/native/$f")))
    done <"$run/native.files"
    bytes=$((bytes + $(stat -c %s "$run/native.out")))
    if [ "$ok" = yes ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  done
done
echo "node runner vs desktop: $((passed + failed)) runs, $bytes bytes of output and store files compared"
echo "node-runner: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
