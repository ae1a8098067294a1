#!/bin/sh
# cuewright-cli.exe under Wine writes, byte for byte, the files the Linux
# cuewright-cli writes on the example folder: Format, Build, then Synchro with
# its four sync texts and without them. Both leave nothing else behind, and
# say the same on standard output (Windows ends its lines with CR LF there).
# The Windows folder is named with an accent and given with -C, so the
# argument reaches the file system as those characters.
# usage: same_outputs_test.sh LINUX_CLI WINE WINDOWS_CLI EXAMPLES_DIR
set -eu
linux_cli=$1 wine=$2 windows_cli=$3 examples=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
windows="$work/windows-é"
mkdir "$work/linux" "$windows"
cp "$examples/subtitle.srt" "$work/linux/"
cp "$examples/subtitle.srt" "$windows/"

status=0
step() {
  (cd "$work/linux" && "$linux_cli" -v "$@" >"$work/linux.out" 2>"$work/linux.err") \
    || { echo "linux: $* failed: $(cat "$work/linux.err")" >&2; status=1; }
  (cd "$work" && "$wine" "$windows_cli" -C windows-é -v "$@" >"$work/windows.out" 2>"$work/windows.err") \
    || { echo "windows: $* failed: $(cat "$work/windows.err")" >&2; status=1; }
  tr -d '\r' <"$work/windows.out" >"$work/windows.lf"
  if ! cmp -s "$work/linux.out" "$work/windows.lf"; then
    echo "$*: standard output differs:" >&2
    diff "$work/linux.out" "$work/windows.lf" >&2 || true
    status=1
  fi
}
step format
step build
step synchro 0:00:10 00:00:12,000 1:00:00 01:00:05,000
cp "$work/linux/titres-durée.srt" "$work/linux-with-texts.srt"
cp "$windows/titres-durée.srt" "$work/windows-with-texts.srt"
step synchro
cmp "$work/linux-with-texts.srt" "$work/windows-with-texts.srt" || status=1

if [ "$(ls -A "$work/linux")" != "$(ls -A "$windows")" ]; then
  echo "the folders hold different names:" >&2
  ls -A "$work/linux" "$windows" >&2
  status=1
fi
for name in subtitle.txt subtitle.dat sous-titres.srt titres-durée.srt; do
  cmp "$work/linux/$name" "$windows/$name" || status=1
done
[ $status -eq 0 ] && echo "same outputs: $(ls "$windows" | tr '\n' ' ')"
exit $status
