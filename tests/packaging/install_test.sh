#!/usr/bin/env bash
# cmake --install into a scratch prefix installs exactly the listed files.
# Usage: install_test.sh BUILD_DIR EXPECTED_LIST
set -euo pipefail
build=$1 expected=$2
. "$(dirname "$0")/check_tree.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
check_installed_tree "$scratch/prefix" "$expected"
"$scratch/prefix/bin/cuewright-open" --version >/dev/null || fail "the installed cuewright-open does not run"
echo "installed as listed in $expected"
