#!/usr/bin/env bash
# Configures and builds what the game needs to run, and nothing else: the game target, which brings
# its question pictures with it. ./play builds with it; ./test checks with it that an empty build
# folder is enough.
#   scripts/build-game.sh BUILD_DIR [CMAKE_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: scripts/build-game.sh BUILD_DIR [CMAKE_OPTION...]}"
shift
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --target picquiz -j"$(nproc)"
