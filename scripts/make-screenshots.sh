#!/usr/bin/env bash
# Takes the screenshots of docs/guide.md from the real window, step by step
# through a typical use, under a virtual display; run it again (make
# screenshots) whenever the window changes. Needs Xvfb, xdotool and ImageMagick
# and Openbox, whose title bars show each window's title and icon
# (scripts/install-deps.sh installs them).
# Usage: make-screenshots.sh [BUILD_DIR]
set -euo pipefail

build_dir=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(cd "$build_dir" && pwd)/cuewright
shots=$root/docs/guide

# The pictures show the folders of a user, /home/user/Films, as a reader
# would have them, not a temporary folder: the steps run in a mount namespace
# of their own (util-linux's unshare, as an unprivileged user too), whose
# /home is an empty tmpfs that goes with it, so the machine's /home is neither
# seen nor touched.
if [ -z "${CUEWRIGHT_SCREENSHOT_HOME:-}" ]; then
  if ! unshare --user --map-root-user --mount true 2>/dev/null; then
    echo "make-screenshots: cannot make a mount namespace of its own (unshare --user --mount);" \
      "allow unprivileged user namespaces (sysctl kernel.unprivileged_userns_clone=1) and run it again." >&2
    exit 1
  fi
  exec env CUEWRIGHT_SCREENSHOT_HOME=1 unshare --user --map-root-user --mount \
    bash -c 'mount -t tmpfs -o mode=755 screenshots /home && exec bash "$0" "$1"' "$0" "$build_dir"
fi

# Everything below runs on a display of its own, so nothing on the user's
# screen gets into the pictures and no click reaches their windows.
if [ -z "${CUEWRIGHT_SCREENSHOT_DISPLAY:-}" ]; then
  exec env CUEWRIGHT_SCREENSHOT_DISPLAY=1 xvfb-run -a -s '-screen 0 640x480x24' bash "$0" "$build_dir"
fi

# A fixed folder, so the messages in the pictures name the same folder at
# every run; the file dialogs start in it.
work=/home/user
export HOME=$work
mkdir -p "$work/Films"
window_pid= manager_pid=
# The player the window starts reads its settings here: a picture of its own
# size beside the window, no sound.
export MPV_HOME=$work/.config/mpv
mkdir -p "$MPV_HOME"
printf 'vo=x11\nao=null\ngeometry=300x169+330+10\nosd-level=0\n' >"$MPV_HOME/mpv.conf"
cleanup() {
  if [ -n "$window_pid" ]; then kill "$window_pid" 2>/dev/null || true; fi
  if [ -n "$manager_pid" ]; then kill "$manager_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

openbox --sm-disable >/dev/null 2>&1 &
manager_pid=$!
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done

# Lets the window finish painting what the last action changed.
settle() { sleep 1; }

# Starts the window in folder $1 and waits until it is shown.
start_window() {
  (cd "$1" && exec "$program") 2>/dev/null &
  window_pid=$!
  window=$(xdotool search --sync --onlyvisible --name ' — Cuewright$' | head -n 1)
  settle
}

stop_window() {
  kill "$window_pid"
  wait "$window_pid" 2>/dev/null || true
  window_pid=
}

# Clicks at x y, in the window's logical pixels (the control geometry).
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  settle
}

# Waits for a command's output file, then for the window to show the result.
wait_for() {
  local tries=0
  until [ -e "$1" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "make-screenshots: $1 never appeared" >&2; exit 1; }
    sleep 0.1
  done
  settle
}

# Replaces the text of the box at x y with $3.
type_into() {
  xdotool mousemove --window "$window" "$1" "$2" click --repeat 3 1 key ctrl+a type "$3"
  settle
}

# The screen, less the empty black around the windows: the window with its
# title bar, and the message box over it when there is one.
shoot() {
  import -window root png:- | convert png:- -trim +repage -strip "$shots/$1"
  echo "make-screenshots: docs/guide/$1"
}

# Where the controls are (see ui/window_controls.cpp).
format_go=(40 36) build_go=(144 36) synchro_go=(248 36)
scroll_down=(16 169) start_button=(144 88) end_button=(144 120)
start_real=(76 89) end_real=(76 121)

mkdir -p "$shots"

# 1. The window opened on a folder that holds subtitle.srt.
mkdir "$work/Films/Episode 3"
cp "$root/examples/subtitle.srt" "$work/Films/Episode 3/"
start_window "$work/Films/Episode 3"
shoot 01-start.png

# 2. Format: subtitle.txt and subtitle.dat written, the first subtitle shown.
click "${format_go[@]}"
wait_for "$work/Films/Episode 3/subtitle.dat"
shoot 02-format.png

# 3. subtitle.txt translated, one line per subtitle, then Build.
printf '%s\r\n' \
  "Le gardien du phare monta l'escalier une dernière fois." \
  "La lampe brûle-t-elle encore ?" \
  "Elle a brûlé chaque nuit pendant quarante et un ans." \
  "Alors ce soir, elle peut se reposer." \
  "Apporte le café au lait, on regardera rentrer les bateaux." \
  "Regarde : le premier." >"$work/Films/Episode 3/subtitle.txt"
click "${build_go[@]}"
wait_for "$work/Films/Episode 3/sous-titres.srt"
shoot 03-build.png

# 4. Two sync points: subtitle 2 as Start and subtitle 5 as End, with the real
#    times at which they should fall typed over the copies.
click "${scroll_down[@]}"
click "${start_button[@]}"
click "${scroll_down[@]}"
click "${scroll_down[@]}"
click "${scroll_down[@]}"
click "${end_button[@]}"
type_into "${start_real[@]}" "00:00:04,600"
type_into "${end_real[@]}" "00:00:14,100"
# On to the scroll bar, so no blinking text cursor makes each run's picture differ.
xdotool key Tab Tab
settle
shoot 04-sync-points.png

# 5. Synchro: titres-durée.srt written.
click "${synchro_go[@]}"
wait_for "$work/Films/Episode 3/titres-durée.srt"
shoot 05-synchro.png

# 5a. Sync points from a subtitle in time with the film: an English one beside
#     the folder, timed for the film at 25 frames a second and 1.25 s later.
awk -v ORS='\r\n' '
  function seconds(t) { split(t, f, /[:,]/); return f[1] * 3600 + f[2] * 60 + f[3] + f[4] / 1000 }
  function timecode(s,  ms) {
    ms = int(s * 1000 + 0.5)
    return sprintf("%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000)
  }
  { sub(/\r$/, "") }
  / --> / { print timecode(seconds($1) * 24000 / 1001 / 25 + 1.25) " --> " timecode(seconds($3) * 24000 / 1001 / 25 + 1.25); next }
  { print }' "$work/Films/Episode 3/subtitle.srt" >"$work/Films/Episode 3.en.srt"
xdotool key ctrl+r
settle
xdotool type --delay 20 "Episode 3.en.srt"
xdotool key Return
settle
shoot reference-points.png
xdotool key Return
settle

# 5b. The Frame rate menu of a time box.
xdotool mousemove --window "$window" "${start_real[@]}" click 3
settle
xdotool key Up Right
settle
shoot frame-rate-menu.png
xdotool key Escape Escape
stop_window

# 6. Format in a folder without subtitle.srt: the message says what to do.
mkdir "$work/Films/New"
start_window "$work/Films/New"
click "${format_go[@]}"
shoot 06-format-failed.png
xdotool key Return
stop_window

# 7. Build after a line was joined while translating: the counts differ.
mkdir "$work/Films/Episode 4"
printf '%s\r\n' "First line." "Second line." "Third line." >"$work/Films/Episode 4/subtitle.txt"
printf '%s\r\n' "00:00:01,000 --> 00:00:02,000" "00:00:03,000 --> 00:00:04,000" >"$work/Films/Episode 4/subtitle.dat"
start_window "$work/Films/Episode 4"
click "${build_go[@]}"
wait_for "$work/Films/Episode 4/sous-titres.srt"
shoot 07-build-warning.png
xdotool key Return
stop_window

# 8. The film open in the player (Ctrl+O, the file typed into the dialog),
#    the window's browsing seeking it, and its position taken into Start Real.
ffmpeg -v error -y -f lavfi -i testsrc=s=320x180:r=25:d=30 -f lavfi -i sine=f=300:d=30 -c:v mpeg4 -c:a aac \
  "$work/Films/Episode 3/film.mkv" </dev/null
start_window "$work/Films/Episode 3"
click "${format_go[@]}"
wait_for "$work/Films/Episode 3/subtitle.dat"
xdotool key ctrl+o
settle
xdotool type "Episode 3/film.mkv"
xdotool key Return
# Windows come and go while the dialog closes, which a search can trip on.
until xdotool search --onlyvisible --class mpv >/dev/null 2>&1; do sleep 0.2; done
settle
xdotool windowactivate --sync "$window"
click "${scroll_down[@]}"
click "${scroll_down[@]}"
click "${start_button[@]}"
xdotool key ctrl+1
xdotool key Tab
settle
shoot 08-player.png
stop_window
