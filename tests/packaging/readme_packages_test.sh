#!/usr/bin/env bash
# The README lists, for each set of scripts/install-deps.sh, the very packages
# the script installs, in its order.
set -euo pipefail
script=$1
readme=$2

fail() { echo "readme_packages: $*" >&2; exit 1; }

# The README as one line, so that a list may wrap anywhere.
text=$(tr '\n' ' ' <"$readme" | tr -s ' ')
# Each set's packages=( ... ) in the script, in the order of the sets.
lists=$(awk '/packages=\(/ { open = 1 } open { line = line " " $0 } open && /\)/ {
               sub(/.*packages=\(/, "", line); sub(/\).*/, "", line); gsub(/  +/, " ", line)
               sub(/^ /, "", line); sub(/ $/, "", line); print line; open = 0; line = "" }' "$script")
[ "$(printf '%s\n' "$lists" | wc -l)" -eq 3 ] || fail "expected three sets in $script"
while IFS= read -r list; do
  case "$text" in
    *"\`$list\`"*) ;;
    *) fail "the README does not list this set as \`$list\`" ;;
  esac
done <<<"$lists"
