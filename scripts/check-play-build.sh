#!/usr/bin/env bash
# What ./play builds is enough to play: in an empty build folder, the game target alone brings
# every question picture, each one readable (checked by an already built content checker), and the
# spoken prompts.
#   scripts/check-play-build.sh EMPTY_BUILD_DIR CHECK_CONTENT [CMAKE_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/check-play-build.sh EMPTY_BUILD_DIR CHECK_CONTENT [CMAKE_OPTION...]"
dir="${1:?$usage}"
checker="$(realpath "${2:?$usage}")"
shift 2
if [ -e "$dir" ] && [ -n "$(ls -A "$dir")" ]; then
  echo "$dir is not empty"
  exit 2
fi
mkdir -p "$dir"
scripts/build-game.sh "$dir" "$@" >"$dir/build.log" 2>&1 || { tail -n 30 "$dir/build.log"; exit 1; }
"$checker" "$dir/share/picquiz/examBase" >"$dir/check.log" 2>&1 || { grep -v '^  ' "$dir/check.log" | tail -n 20; exit 1; }
[ -s "$dir/share/picquiz/prompts/prompts.tsv" ] && ls "$dir/share/picquiz/prompts/"*.ogg >/dev/null ||
  { echo "play build: no spoken prompts in $dir/share/picquiz/prompts"; exit 1; }
echo "play build: the game target alone brings its pictures and its spoken prompts"
