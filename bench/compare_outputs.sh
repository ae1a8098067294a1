#!/usr/bin/env bash
# Runs Format, Build and Synchro of two builds of cuewright-cli on the same
# files and says whether every output, message and exit status is the same
# byte for byte: generated files of every shape (odd line ends, tails, times
# not of the form, UTF-16) and the test fixtures.
# Run: bench/compare_outputs.sh OLD_CLI NEW_CLI [build folder]
set -uo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
build=$(realpath "${3:-build}")
generate="$build/bench/command_costs"
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work="$build/compare-outputs"
rm -rf "$work"
mkdir -p "$work"
differences=0
cases=0

# Runs one command in both folders and compares what came out.
run_both() {
  local name=$1
  shift
  for side in old new; do
    local cli=${!side}
    (cd "$work/$side" && "$cli" -v "$@" >"../$side.out" 2>"../$side.err"; echo "$?" >"../$side.status")
    sed -i "s#$work/$side#FOLDER#g" "$work/$side.out" "$work/$side.err"
  done
  for part in out err status; do
    if ! cmp -s "$work/old.$part" "$work/new.$part"; then
      echo "DIFFERENT: $name: $* ($part)"
      differences=$((differences + 1))
    fi
  done
  local file
  for file in "$work"/old/*; do
    local leaf=${file##*/}
    if ! cmp -s "$file" "$work/new/$leaf"; then
      echo "DIFFERENT: $name: $* ($leaf)"
      differences=$((differences + 1))
    fi
  done
}

compare_file() {
  local name=$1 file=$2
  cases=$((cases + 1))
  rm -rf "$work/old" "$work/new"
  mkdir -p "$work/old" "$work/new"
  cp "$file" "$work/old/subtitle.srt"
  cp "$file" "$work/new/subtitle.srt"
  run_both "$name" format
  run_both "$name" build
  run_both "$name" synchro
  run_both "$name" synchro 00:00:12,000 00:00:10,000 50:03:00,000 50:00:00,000
  run_both "$name" synchro 0:00:01 00:00:05,000 1:00:00.25 01:00:00,000
  run_both "$name" synchro 00:00:00,000 00:00:01,000 10:00:00,000 00:00:02,000
  # The same file as the next command's input, untouched by Format first.
  cp "$file" "$work/old/sous-titres.srt"
  cp "$file" "$work/new/sous-titres.srt"
  run_both "$name" synchro 00:00:12,000 00:00:10,000 50:03:00,000 50:00:00,000
  cp "$file" "$work/old/subtitle.txt"
  cp "$file" "$work/new/subtitle.txt"
  run_both "$name" build
}

for seed in $(seq 1 40); do
  "$generate" generate $((seed * 37)) "$seed" varied "$work/varied.srt"
  compare_file "varied seed $seed" "$work/varied.srt"
done
for seed in 41 42 43; do
  "$generate" generate 20000 "$seed" varied "$work/varied.srt"
  compare_file "varied seed $seed, 20000" "$work/varied.srt"
  iconv -f UTF-8 -t UTF-16 <"$work/varied.srt" >"$work/utf16.srt" 2>/dev/null
  compare_file "varied seed $seed as UTF-16" "$work/utf16.srt"
  iconv -f UTF-8 -t UTF-32 <"$work/varied.srt" >"$work/utf32.srt" 2>/dev/null
  compare_file "varied seed $seed as UTF-32" "$work/utf32.srt"
done
for size in 1000 100000 1000000; do
  "$generate" generate "$size" 16 realistic "$work/realistic.srt"
  compare_file "realistic $size" "$work/realistic.srt"
done
# A line longer than any block, and lines across the blocks' edges.
{ printf '1\r\n00:00:01,000 --> 00:00:02,000\r\n'; head -c 3000000 /dev/zero | tr '\0' a; printf '\r\n\r\n2\r\n'
  for i in $(seq 1 3000); do printf '00:00:%02d,000 --> 00:00:%02d,500\rtext %s\r\r' $((i % 60)) $((i % 60)) "$i"; done
} >"$work/long.srt"
compare_file "long lines" "$work/long.srt"
for fixture in "$source_dir"/tests/data/*.srt; do
  compare_file "fixture ${fixture##*/}" "$fixture"
done
echo "$cases files, $differences differences"
[ "$differences" -eq 0 ]
