#!/usr/bin/env bash
# The cost of points --film against ffmpeg decoding the same sound: a film of
# MINUTES minutes (120 by default) made here, with a voice-like warble that
# comes and goes under noise, and 1,500 subtitles. Prints the time ffmpeg
# alone takes to decode the sound to 16 kHz mono, the time and peak memory of
# points --film on it (GNU time), and the same for a film a quarter as long,
# which shows the memory staying flat beyond the speech frames (4 bytes per
# 10 ms).
# Run: bench/film_speech.sh [build folder] [minutes]
set -euo pipefail
build=${1:-build}
minutes=${2:-120}
cli=$(cd "$build" && pwd)/cuewright-cli
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

make_film() {  # seconds, file
  ffmpeg -v error -y -f lavfi -i "color=c=black:s=32x32:r=1:d=$1" \
    -f lavfi -i "aevalsrc='0.3*sin(2*PI*(180+40*sin(2*PI*3*t))*t)*gt(sin(2*PI*t/4.7),0.2)+0.02*(random(0)-0.5)':s=16000:d=$1" \
    -c:v mpeg4 -c:a aac -b:a 64k -shortest "$2" </dev/null
}

make_subtitles() {  # seconds
  awk -v seconds="$1" 'BEGIN {
    n = 1500; step = seconds / n
    for (i = 0; i < n; ++i) {
      s = i * step + 1; e = s + step * 0.6
      printf "%d\r\n%02d:%02d:%06.3f --> %02d:%02d:%06.3f\r\nLine %d\r\n\r\n", i + 1,
        s / 3600, s / 60 % 60, s % 60, e / 3600, e / 60 % 60, e % 60, i + 1
    }
  }' | sed 's/\./,/g' >"$folder/sous-titres.srt"
}

run() {  # seconds
  make_film "$1" "$folder/film.mkv"
  make_subtitles "$1"
  local start end
  start=$(date +%s.%N)
  ffmpeg -v error -i "$folder/film.mkv" -map 0:a:0 -ac 1 -ar 16000 -f s16le - </dev/null >/dev/null
  end=$(date +%s.%N)
  echo "$(( $1 / 60 )) min: ffmpeg decodes in $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') s"
  # A refusal is expected: the warble is no speech that matches the lines.
  (cd "$folder" && /usr/bin/time -f "$(( $1 / 60 )) min: points --film: %e s, %M KiB peak resident" \
    "$cli" points --film film.mkv >/dev/null 2>"$folder/err" || true)
  tail -n 1 "$folder/err"
}

run $(( minutes * 60 / 4 ))
run $(( minutes * 60 ))
