#!/usr/bin/env bash
# Installs what Cuewright needs on Debian or Ubuntu, in three sets; installs
# only what is missing and updates the package lists only then.
#   install-deps.sh          what make run and make test need
#   install-deps.sh dev      what make lint, format-check, fuzz, screenshots
#                            and the packaging checks of make test need besides
#   install-deps.sh windows  what make windows needs
set -euo pipefail

case "${1:-}" in
  "")
    # Build and tests; the benchmarks, built with everything else; the window
    # and its offscreen tests (the caption-fit check measures text in DejaVu
    # Sans); mpv, the player the window takes real times from; ffmpeg, which
    # decodes a film's sound, and the WebRTC audio processing library, whose
    # voice activity detector finds its speech; espeak-ng and sox, with which
    # the speech tests make their films; the locale definitions the number
    # tests build a German locale from; rsvg-convert renders the icon and help2man makes cuewright-cli's
    # manual page; dpkg-dev gives the hardening flags, the package's
    # dependencies and its changelog check; uchardet tells the window which
    # 8-bit encoding a file's text is in.
    packages=(
      cmake g++ make pkg-config
      libgtest-dev libbenchmark-dev
      qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
      mpv ffmpeg libwebrtc-audio-processing-dev espeak-ng sox
      locales
      librsvg2-bin help2man dpkg-dev libuchardet-dev
    )
    ;;
  dev)
    # clang-tidy and clang-format for make lint and make format-check; clang
    # and its fuzzer runtime for make fuzz; Xvfb and ImageMagick to run the
    # window without a display and take screenshots, xdotool and Openbox to
    # click in it and show its title bar; groff, desktop-file-utils, appstream
    # and lintian, which make test runs on the manual pages, the desktop
    # files and the package when they are installed; GNU time to measure peak
    # memory by hand (time -v).
    packages=(
      clang-tidy clang-format
      clang libclang-rt-dev
      xvfb xauth imagemagick xdotool openbox x11-utils
      groff-base desktop-file-utils appstream lintian
      time
    )
    ;;
  windows)
    # The mingw-w64 cross compilers (the -posix ones, whose threads
    # std::thread and std::mutex use), Wine to run the Windows tests, the
    # GoogleTest sources to build them with the same compilers, CMake, and g++
    # for the Linux cuewright-cli the Windows one is compared with; `script`
    # (bsdutils) runs the console tests on a terminal, where Wine gives a
    # program a console.
    packages=(cmake make g++ g++-mingw-w64-x86-64-posix wine64 googletest bsdutils)
    ;;
  *)
    echo "install-deps: unknown set '$1'; give none, dev or windows." >&2
    exit 2
    ;;
esac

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
