#!/bin/sh
# What the Windows zip holds, installed from the build tree as CPack does:
# the program, and a README and the licence with CR LF line ends only.
# usage: package_files_test.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work" >/dev/null
found=$(cd "$work" && ls)
expected=$(printf 'LICENSE.txt\nREADME.txt\ncuewright-cli.exe')
if [ "$found" != "$expected" ]; then
  echo "the zip would hold: $found" >&2
  exit 1
fi
for text in README.txt LICENSE.txt; do
  lines=$(grep -c '' "$work/$text")
  crlf=$(grep -c "$(printf '\r')\$" "$work/$text")
  if [ "$lines" -lt 10 ] || [ "$crlf" != "$lines" ]; then
    echo "$text: $crlf of $lines lines end with CR LF" >&2
    exit 1
  fi
done
if grep -q '@' "$work/README.txt"; then
  echo "README.txt keeps a placeholder: $(grep '@' "$work/README.txt")" >&2
  exit 1
fi
grep -q 'GNU GENERAL PUBLIC LICENSE' "$work/LICENSE.txt"
