#!/usr/bin/env bash
# Builds the Debian package with CPack into a scratch folder, unpacks it and
# checks its control fields, its files and that the unpacked programs run.
# Usage: package_test.sh BUILD_DIR EXPECTED_LIST VERSION
set -euo pipefail
build=$1 expected=$2 version=$3
. "$(dirname "$0")/check_tree.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
deb=$scratch/out/cuewright_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$scratch/out")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = cuewright ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = video ] || fail "Section is '$(field Section)'"
[ "$(field Priority)" = optional ] || fail "Priority is '$(field Priority)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^\>@]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[ "$(field Description | head -n 1)" = "translate and re-time SubRip subtitles" ] ||
  fail "the description starts '$(field Description | head -n 1)'"
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6widgets6 qt6-qpa-plugins; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] || fail "Depends lacks $package: $depends"
done

dpkg-deb --extract "$deb" "$scratch/root"
check_installed_tree "$scratch/root/usr" "$expected"
[ -z "$(cd "$scratch/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "the package installs outside /usr"

for program in cuewright-cli cuewright-open; do
  said=$("$scratch/root/usr/bin/$program" --version)
  [ "$(head -n 1 <<<"$said")" = "$program $version" ] && grep -q '^License GPLv3+: GNU GPL version 3 or later' <<<"$said" ||
    fail "the unpacked $program --version says '$said'"
done

# The licence and the history where Debian's tools and users look for them.
doc=$scratch/root/usr/share/doc/cuewright
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$doc/copyright" && grep -q '/usr/share/common-licenses/GPL-3' "$doc/copyright" ||
  fail "the copyright file does not give the licence GPL-3+ with the path of its text"
[ "$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$version" ] ||
  fail "the changelog's latest entry is not version $version"

# Only information tags are allowed; the remaining ones are named in the
# packaging notes of docs/architecture.md.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
    { cat "$scratch/lintian.log" >&2; fail "lintian found errors or warnings in $(basename "$deb")"; }
fi
grep -q "<release version=\"$version\"" "$scratch/root/usr/share/metainfo/"*.metainfo.xml ||
  fail "the metainfo file has no release $version"
echo "$(basename "$deb"): fields, files and programs as expected"
