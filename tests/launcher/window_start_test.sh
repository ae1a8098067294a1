#!/usr/bin/env bash
# The window's own command line: --help and --version answer without a
# window, FILE and FOLDER open it on the working folder cuewright-open would
# choose, and without a display it says so and exits 1 instead of aborting.
# Usage: window_start_test.sh CUEWRIGHT
set -euo pipefail
window=$(realpath "$1")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

scratch=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$window" --help)
grep -q '^usage: cuewright \[--player-socket PATH\] \[--ask\] \[FILE | FOLDER\]$' <<<"$out" || fail "--help says: $out"
grep -q 'NAME.cuewright beside it' <<<"$out" || fail "--help does not tell what a file opens: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$window" --version)
head -n 1 <<<"$out" | grep -qx 'cuewright [0-9.]*' && grep -q '^License GPLv3+' <<<"$out" ||
  fail "--version says: $out"

status=0
err=$("$window" --no-such-option 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] && [ "$err" = $'cuewright: unknown option --no-such-option\nusage: cuewright [--player-socket PATH] [--ask] [FILE | FOLDER]' ] ||
  fail "an unknown option gave status $status and: $err"

# Without a display, and with a display nobody answers on.
expected="cuewright: no display to open the window on; run it from a desktop session, or use cuewright-cli"
for display in "" ":4097"; do
  status=0
  err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$window" 2>&1 >/dev/null) || status=$?
  [ "$status" = 1 ] && [ "$err" = "$expected" ] || fail "with DISPLAY='$display': status $status and: $err"
done

# The folder the running window works in, once it is up.
started_in() {
  QT_QPA_PLATFORM=offscreen "$window" "$@" >/dev/null 2>"$scratch/err" &
  pid=$!
  local folder=
  for _ in $(seq 100); do
    folder=$(readlink "/proc/$pid/cwd" 2>/dev/null || true)
    [ "$folder" != "$scratch" ] && [ -n "$folder" ] && break
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  echo "$folder"
}

printf '1\r\n00:00:01,000 --> 00:00:02,000\r\nOne.\r\n' >"$scratch/Episode 3.srt"
mkdir "$scratch/films"
cd "$scratch"
[ "$(started_in "Episode 3.srt")" = "$scratch/Episode 3.cuewright" ] || fail "FILE opened elsewhere: $(cat err)"
cmp -s "Episode 3.srt" "Episode 3.cuewright/subtitle.srt" || fail "FILE was not copied into its working folder"
[ "$(started_in films)" = "$scratch/films" ] || fail "FOLDER opened elsewhere: $(cat err)"

status=0
err=$(QT_QPA_PLATFORM=offscreen "$window" missing.srt 2>&1 >/dev/null) || status=$?
[ "$status" = 1 ] && grep -q "^Cannot open missing.srt in $scratch: no such file\." <<<"$err" ||
  fail "a missing file gave status $status and: $err"
echo "cuewright answers --help and --version, opens FILE and FOLDER, and tells of a missing display"
