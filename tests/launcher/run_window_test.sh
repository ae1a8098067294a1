#!/usr/bin/env bash
# make run's script keeps what the user did in its sample folder between runs
# and copies again only the sample files that are missing. A stand-in for the
# window records the folder it was started in.
# Usage: run_window_test.sh RUN_WINDOW_SCRIPT EXAMPLES_FOLDER
set -euo pipefail
script=$1 examples=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
printf '#!/bin/sh\npwd >"%s/started-in"\n' "$build" >"$build/cuewright"
chmod +x "$build/cuewright"
run() { DISPLAY=:stand-in bash "$script" "$build" >/dev/null; }

run
[ "$(cat "$build/started-in")" = "$build/run" ] || fail "the window started in $(cat "$build/started-in")"
cmp -s "$examples/subtitle.srt" "$build/run/subtitle.srt" || fail "the first run did not copy the sample"

echo "edited" >"$build/run/subtitle.srt"
echo "translated" >"$build/run/subtitle.txt"
run
[ "$(cat "$build/run/subtitle.srt")" = edited ] || fail "a second run overwrote the edited subtitle.srt"
[ "$(cat "$build/run/subtitle.txt")" = translated ] || fail "a second run removed the user's subtitle.txt"

rm "$build/run/subtitle.srt"
run
cmp -s "$examples/subtitle.srt" "$build/run/subtitle.srt" || fail "a deleted sample file was not copied again"
echo "the sample folder keeps the user's work and gets back what is missing"
