#!/usr/bin/env bash
# Makes a short film for the speech tests: each line of PLAN, "SECONDS TEXT",
# is spoken by espeak-ng from SECONDS on; quiet noise and tones like music
# play under it from start to end; a still picture makes it a film.
# usage: make_film.sh PLAN LENGTH OUT.mkv
set -euo pipefail
plan=$1 length=$2 out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

calc() { awk "BEGIN { print $1 }"; }

rate=16000
pieces=()
at=0
n=0
while read -r start text; do
  [ -n "$start" ] || continue
  n=$((n + 1))
  espeak-ng -s 170 -w "$work/said$n.wav" "$text"
  sox "$work/said$n.wav" -r $rate -c 1 -b 16 "$work/line$n.wav"
  gap=$(calc "$start - $at")
  if [ "$(calc "$gap < 0")" = 1 ]; then
    echo "make_film: line $n at $start overlaps the line before it" >&2
    exit 1
  fi
  sox -n -r $rate -c 1 -b 16 "$work/gap$n.wav" trim 0 "$gap"
  pieces+=("$work/gap$n.wav" "$work/line$n.wav")
  at=$(calc "$start + $(soxi -D "$work/line$n.wav")")
done < "$plan"
rest=$(calc "$length - $at")
[ "$(calc "$rest > 0")" = 1 ] || rest=0.1
sox -n -r $rate -c 1 -b 16 "$work/end.wav" trim 0 "$rest"
sox "${pieces[@]}" "$work/end.wav" "$work/speech.wav"

# Noise about 20 dB under the voice, and a slow chord that swells and fades.
sox -R -n -r $rate -c 1 -b 16 "$work/noise.wav" synth "$length" pinknoise vol 0.02
sox -n -r $rate -c 1 -b 16 "$work/tones.wav" synth "$length" sine 196 sine 247 sine 294 \
  remix - tremolo 0.2 60 vol 0.015
sox -m -v 1 "$work/speech.wav" -v 1 "$work/noise.wav" -v 1 "$work/tones.wav" "$work/sound.wav"

ffmpeg -v error -y -f lavfi -i "color=c=black:s=64x48:r=5:d=$length" -i "$work/sound.wav" \
  -c:v mpeg4 -c:a aac -b:a 64k -shortest "$out"
