#!/bin/sh
# Runs a command on a virtual X screen of its own and returns the command's status. Xvfb picks a
# free display number itself (-displayfd) and says which once it takes clients, so any number of
# runs at once on one machine never race for a number, as xvfb-run -a's guesses from the lock
# files do (a few in ten fail when dozens start together).
#   with-xvfb.sh SCREEN COMMAND [ARG...]      SCREEN as Xvfb's -screen 0 takes it (1600x1400x24)
set -eu
screen="$1"
shift
dir="$(mktemp -d "${TMPDIR:-/tmp}/picquiz-xvfb.XXXXXX")"
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT
# The number comes once the server is ready; the end of the pipe without one: it did not start.
display=""
read -r display <"$dir/display" || true
if [ -z "$display" ]; then
  echo "with-xvfb.sh: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
set +e
DISPLAY=":$display" "$@"
status=$?
exit "$status"
