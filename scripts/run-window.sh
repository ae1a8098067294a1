#!/usr/bin/env bash
# Opens the window on a copy of the sample folder, so the first Format click
# has a subtitle.srt to work on and nothing in the tree is overwritten. The
# copy is always BUILD_DIR/run, so its outputs are easy to find after; what
# the user did there is kept, and only sample files that are missing (deleted
# or never copied) are copied again.
set -euo pipefail

build_dir=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build_dir" && pwd)
program=$build/cuewright

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run-window: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "run-window: run 'make run' from a desktop session, or under a virtual display:" >&2
  echo "run-window:   xvfb-run -a -s '-screen 0 800x600x24' make run" >&2
  exit 1
fi

folder=$build/run
mkdir -p "$folder"
cp -R -n "$root/examples/." "$folder/"
echo "run-window: working folder $folder"
cd "$folder"
exec "$program"
