#!/usr/bin/env bash
# The manual page of cuewright-cli shows the examples of its --help line for
# line, each line within the page's 80 columns.
set -euo pipefail
cli=$1
page=$2

fail() { echo "man_examples: $*" >&2; exit 1; }

help_lines=$("$cli" --help | sed -n '/^Examples:$/,$p' | sed '1d; s/^ *//')
rendered=$(groff -man -Tutf8 -rLL=80n -P-cbou "$page" | sed -n '/^EXAMPLES$/,/^[A-Z]/p' | sed '1d; $d')
[ -n "$help_lines" ] || fail "--help shows no examples"
page_lines=$(printf '%s\n' "$rendered" | sed '/^$/d; s/^ *//')
[ "$page_lines" = "$help_lines" ] ||
  fail "the page's examples are not the help's, line for line:"$'\n'"$rendered"
long=$(printf '%s\n' "$rendered" | awk 'length > 80')
[ -z "$long" ] || fail "example lines wider than 80 columns:"$'\n'"$long"
