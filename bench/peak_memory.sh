#!/usr/bin/env bash
# Peak memory of Format on one huge subtitle line, measured with GNU time.
# Run: bench/peak_memory.sh [build folder] [line size in bytes]
set -euo pipefail
build=${1:-build}
size=${2:-200000000}
cli=$(cd "$build" && pwd)/cuewright-cli
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
{
  printf '1\r\n00:00:01,000 --> 00:00:02,000\r\n'
  head -c "$size" /dev/zero | tr '\0' a
  printf '\r\n\r\n'
} >"$folder/subtitle.srt"
cd "$folder"
/usr/bin/time -f 'format: %M KiB peak resident, %e s' "$cli" format
echo "line: $((size / 1024)) KiB"
