#!/usr/bin/env bash
# Line and branch coverage of the store's code (src/store/, but for the in-memory store) by the tests that reach it,
# measured with clang's source-based coverage (llvm-cov). Not part of ./test; the figures are in
# docs/reliability.md.
#
#   scripts/store_coverage.sh [BUILD_DIR]       (default: build-coverage)
#
# Builds the suite with clang and coverage (headless), runs the store's tests and the whole games
# on the real store, and prints llvm-cov's report: per file and in total, lines, regions,
# functions and branches. BUILD_DIR/coverage/store.txt keeps it; BUILD_DIR/coverage/html the
# annotated sources.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-coverage}"
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
scripts/install-packages.sh clang llvm
flags="-fprofile-instr-generate -fcoverage-mapping"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPICQUIZ_WITH_SDL=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build "$build" -j"$jobs" --target picquiz_tests picquiz >/dev/null
out="$build/coverage"
rm -rf "$out"
mkdir -p "$out/raw"
# Every process writes its own profile (the tests fork writers and start the game).
export LLVM_PROFILE_FILE="$PWD/$out/raw/%p-%m.profraw"
filter='Sqlite*:Store*:SharedFolder*:SavingRetry.*:SavingNotice.*:SavingProblems.*:TwoInstances.*:Monkey.*RealStore*:ScriptDriver.*:GoldenScript*'
PICQUIZ_TEST=1 "$build/bin/picquiz_tests" --gtest_filter="$filter" --gtest_brief=1 >"$out/tests.log" 2>&1 ||
  { tail -20 "$out/tests.log"; echo "store_coverage.sh: a test failed" >&2; exit 1; }
llvm-profdata merge -sparse -o "$out/store.profdata" "$out"/raw/*.profraw
# The SQLite store and its merge rules, the shared folder of the browser's tabs and the VFS shim:
# everything of src/store but MemoryStore.cpp, the tests' and the monkey's in-memory store.
sources=(src/store/Sqlite*.cpp src/store/StoreMerge.cpp src/store/SharedFolderStoreService.cpp src/store/KeepingVfs.cpp)
llvm-cov report "$build/bin/picquiz_tests" -object "$build/bin/picquiz" -instr-profile="$out/store.profdata" \
  -show-branch-summary "${sources[@]}" | tee "$out/store.txt"
llvm-cov show "$build/bin/picquiz_tests" -object "$build/bin/picquiz" -instr-profile="$out/store.profdata" \
  -show-branches=count -format=html -output-dir="$out/html" "${sources[@]}" >/dev/null
echo "annotated sources: $out/html/index.html"
