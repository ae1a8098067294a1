#!/usr/bin/env bash
# Installs what building, running and testing Cuewright need on Debian or
# Ubuntu. Installs only what is missing; updates the package lists only then.
# `install-deps.sh windows` installs instead what `make windows` needs: the
# mingw-w64 cross compilers (the -posix ones, whose threads std::thread and
# std::mutex use), Wine to run the Windows tests, the GoogleTest sources to
# build them with the same compilers, CMake, and g++ for the Linux
# cuewright-cli the Windows one is compared with.
set -euo pipefail

# Build and tests; the benchmarks; the window and its offscreen tests (the
# caption-fit check measures text in DejaVu Sans); mpv, the player the window
# takes real times from; ffmpeg, which decodes a film's sound, and the WebRTC
# audio processing library, whose voice activity detector finds its speech;
# espeak-ng and sox, with which the speech tests make their films; the
# locale definitions the number tests build a German locale from; Xvfb and ImageMagick to run the
# window without a display and take screenshots, xdotool and Openbox to click
# in it and show its title bar for the guide's screenshots; clang-tidy and
# clang-format for make lint and make format-check. To install and package:
# rsvg-convert renders the icon, help2man makes cuewright-cli's manual page,
# groff checks the pages, dpkg-dev computes the package's dependencies, and the
# desktop entry and the metainfo file are checked with desktop-file-utils and
# appstream. Clang and its fuzzer runtime for make fuzz; GNU time to measure
# peak memory by hand (time -v).
if [ "${1:-}" = windows ]; then
  packages=(cmake make g++ g++-mingw-w64-x86-64-posix wine64 googletest)
else
  packages=(
    cmake g++ make pkg-config
    clang libclang-rt-dev time
    libgtest-dev libbenchmark-dev
    qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
    mpv ffmpeg libwebrtc-audio-processing-dev espeak-ng sox
    locales
    xvfb xauth imagemagick xdotool openbox x11-utils
    clang-tidy clang-format
    librsvg2-bin help2man groff-base dpkg-dev desktop-file-utils appstream
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: these packages are missing and sudo is not available: ${missing[*]}" >&2
  echo "install-deps: install them as root, then run make again." >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
