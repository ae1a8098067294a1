# Checks shared by the install and the package tests; sourced by both.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files under $1 with their modes, as installed_files.txt lists them.
files_with_modes() {
  (cd "$1" && find . -type f -printf '%m %P\n' | LC_ALL=C sort -k2)
}

# Under prefix $1: the file list is $2's, and the desktop entry, its icon and
# the metainfo file all carry the one application id.
check_installed_tree() {
  local prefix=$1 expected=$2
  diff -u <(LC_ALL=C sort -k2 "$expected") <(files_with_modes "$prefix") ||
    fail "the files installed under $prefix differ from $expected (- expected, + installed)"

  local entry id
  entry=$(cd "$prefix/share/applications" && echo *.desktop)
  id=${entry%.desktop}
  grep -qx "Icon=$id" "$prefix/share/applications/$entry" || fail "$entry does not name the icon $id"
  grep -qx "Exec=cuewright-open --ask %f" "$prefix/share/applications/$entry" || fail "$entry does not start cuewright-open --ask %f"
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no icon named $id"
  grep -q "<id>$id</id>" "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo file does not carry the id $id"
  grep -q "<launchable type=\"desktop-id\">$entry</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo file does not launch $entry"

  local page
  for page in "$prefix"/share/man/man1/*.1.gz; do
    zcat "$page" | grep -q '^\.TH ' || fail "$page is not a compressed manual page"
  done
}
