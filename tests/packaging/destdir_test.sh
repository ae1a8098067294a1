#!/usr/bin/env bash
# make install and make uninstall with and without DESTDIR, all in a scratch
# root: "live" stands for the installed system, a tree staged over the same
# prefix is removed without touching it, and each removal takes away the
# folders its install made, caches included, and no folder that was there.
# Usage: destdir_test.sh BUILD_DIR INSTALL_TREE_SCRIPT
set -euo pipefail
build=$1 script=$2
. "$(dirname "$0")/check_tree.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
live=$scratch/root/opt/live
stage=$scratch/stage
record=$scratch/installed-files.txt

tree_state() { (cd "$1" && find . -printf '%y %m %P\n' | LC_ALL=C sort && find . -type f -exec md5sum {} + | LC_ALL=C sort -k2); }
install_tree() { bash "$script" install "$build" "$1" "$2" "$record" >/dev/null; }
uninstall_tree() { bash "$script" uninstall "$1" "$record" 2>"$scratch/err"; }

# A folder that was there before keeps what it held.
mkdir -p "$scratch/root/opt" && echo kept >"$scratch/root/opt/other-file"

# A live install and its removal: the caches refreshed for it go with the
# folders it made; the folder that was there stays.
install_tree "$live" ""
[ -x "$live/bin/cuewright-cli" ] || fail "the live install has no bin/cuewright-cli"
head -n 1 "$record" | grep -qx 'destdir ' || fail "the live install's record starts '$(head -n 1 "$record")'"
find "$live" -name mimeinfo.cache | grep -q . || fail "the live install refreshed no file-type cache"
uninstall_tree "" || fail "uninstall failed: $(cat "$scratch/err")"
[ ! -e "$live" ] || fail "uninstall left: $(cd "$live" && find . | head)"
[ "$(cat "$scratch/root/opt/other-file")" = kept ] || fail "uninstall touched a file it did not install"

# Installed again, as the system's copy, with a tree staged over its prefix.
install_tree "$live" ""
before=$(tree_state "$scratch/root")

install_tree "$live" "$stage"
staged=$stage$live
check_installed_tree "$staged" "$(dirname "$0")/installed_files.txt"
grep -q "^file $staged/bin/cuewright-cli$" "$record" || fail "the record does not list the staged path of cuewright-cli"
[ -z "$(find "$stage" -name '*.cache')" ] || fail "a cache was refreshed under DESTDIR: $(find "$stage" -name '*.cache')"

# Removing without the DESTDIR of the record, or with another one, removes nothing.
for wrong in "" "$scratch/elsewhere"; do
  ! uninstall_tree "$wrong" || fail "uninstall with DESTDIR='$wrong' removed a tree staged under $stage"
  grep -q "DESTDIR=$stage" "$scratch/err" || fail "the refusal does not name DESTDIR=$stage: $(cat "$scratch/err")"
  [ -f "$staged/bin/cuewright-cli" ] || fail "a refused uninstall removed staged files"
done

uninstall_tree "$stage" || fail "uninstall DESTDIR=$stage failed: $(cat "$scratch/err")"
[ ! -e "$stage" ] || fail "uninstall left under DESTDIR: $(cd "$stage" && find . | head)"
[ "$(tree_state "$scratch/root")" = "$before" ] || fail "uninstalling the staged tree changed the live one"
[ ! -e "$record" ] || fail "uninstall left its record"

# A record of an older make install, without its DESTDIR, is not acted on.
echo "$scratch/root/opt/other-file" >"$record"
! uninstall_tree "" || fail "uninstall acted on a record without DESTDIR"
[ -f "$scratch/root/opt/other-file" ] || fail "uninstall removed a file listed by an old record"
echo "staged and live installs removed, each without touching the other"
