#!/usr/bin/env bash
# make install and make uninstall.
#   install-tree.sh install BUILD_DIR PREFIX DESTDIR RECORD
#   install-tree.sh uninstall DESTDIR RECORD
# install puts what BUILD_DIR's `cmake --install` installs under DESTDIR/PREFIX
# and writes RECORD: the DESTDIR it was staged under, the folders it made and
# the files it put there, each path as it lies on disk (DESTDIR included).
# uninstall removes those files, then the folders that install made and that
# are empty, only when given the same DESTDIR, so that removing a staged tree
# never touches the installed system. The desktop's caches of file types and
# icons are refreshed only when nothing is staged: a staged tree is for a
# package, whose own installation refreshes them.
set -euo pipefail

fail() {
  echo "$1: $2" >&2
  exit 1
}

# DESTDIR as an absolute path without a trailing slash ("" when not staged).
staging_root() {
  [ -z "$1" ] && return 0
  realpath -m -- "$1"
}

# Runs the tool when it is installed; a failed refresh leaves a stale cache,
# not a broken install.
refresh_caches() {
  local prefix=$1
  if [ -d "$prefix/share/applications" ] && command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$prefix/share/applications" || true
  fi
  # Without the theme's index the icon cache is not read, so none is made.
  if [ -f "$prefix/share/icons/hicolor/index.theme" ] && command -v gtk-update-icon-cache >/dev/null; then
    gtk-update-icon-cache -q "$prefix/share/icons/hicolor" || true
  fi
}

install_tree() {
  local build=$1 prefix=$2 root record=$4
  root=$(staging_root "$3")
  prefix=$(realpath -m -- "$prefix")

  # The files this build installs, found by a first install into a scratch
  # folder, tell which folders the real one will make.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" >/dev/null
  local files=() folders=() file folder
  while IFS= read -r -d '' file; do
    files+=("${file#"$scratch"}")
  done < <(find "$scratch" -type f -print0)
  for file in "${files[@]}"; do
    folder=$(dirname "$file")
    while [ "$folder" != / ] && [ ! -d "$root$folder" ]; do
      folders+=("$folder")
      folder=$(dirname "$folder")
    done
  done
  # A DESTDIR that does not exist yet is made by this install too.
  if [ -n "$root" ]; then
    folder=$root
    while [ "$folder" != / ] && [ ! -d "$folder" ]; do
      folders+=("${folder#"$root"}")
      folder=$(dirname "$folder")
    done
  fi

  DESTDIR=$root cmake --install "$build" --prefix "$prefix"
  {
    printf 'destdir %s\n' "$root"
    # Deepest first, the order in which uninstall removes them.
    for folder in "${folders[@]}"; do printf '%s\n' "$root$folder"; done | sort -u |
      awk -F/ '{ print NF "\t" $0 }' | sort -s -rn -k1,1 | cut -f2- | sed 's/^/folder /'
    for file in "${files[@]}"; do printf 'file %s\n' "$root$file"; done
  } >"$record"
  [ -z "$root" ] && refresh_caches "$prefix"
  return 0
}

uninstall_tree() {
  local root record=$2
  root=$(staging_root "$1")
  [ -f "$record" ] || fail uninstall "$record is missing: nothing was installed from this build folder."
  local first recorded
  first=$(head -n 1 "$record")
  [[ $first == "destdir "* ]] ||
    fail uninstall "$record was written by an older make install that did not record DESTDIR. Run make install again as you ran it then (same PREFIX and DESTDIR), then make uninstall."
  recorded=${first#destdir }
  if [ "$recorded" != "$root" ]; then
    if [ -n "$recorded" ]; then
      fail uninstall "the last make install from this build folder was staged under DESTDIR=$recorded: run make uninstall DESTDIR=$recorded to remove it."
    fi
    fail uninstall "the last make install from this build folder was not staged: run make uninstall without DESTDIR to remove it."
  fi

  local kind path prefixes=()
  while IFS=' ' read -r kind path; do
    [ "$kind" = file ] || continue
    # Never a file outside the staged tree, whatever the record says.
    [ -z "$root" ] || [[ $path == "$root"/* ]] || fail uninstall "$record lists $path, outside DESTDIR=$root; nothing more is removed."
    rm -f -- "$path"
    [[ $path == */share/applications/*.desktop ]] && prefixes+=("${path%/share/applications/*}")
  done < <(tail -n +2 "$record")
  if [ -z "$root" ] && [ ${#prefixes[@]} -gt 0 ]; then refresh_caches "${prefixes[0]}"; fi

  # A folder this install made goes when nothing is left in it but the caches
  # refreshed for what was installed there.
  while IFS=' ' read -r kind path; do
    [ "$kind" = folder ] && [ -d "$path" ] || continue
    if [ -z "$(find "$path" -mindepth 1 -maxdepth 1 ! -name mimeinfo.cache ! -name icon-theme.cache)" ]; then
      rm -f -- "$path/mimeinfo.cache" "$path/icon-theme.cache"
      rmdir -- "$path"
    fi
  done < <(tail -n +2 "$record")
  rm -f -- "$record"
}

case "${1:-}" in
  install) install_tree "$2" "$3" "${4:-}" "$5" ;;
  uninstall) uninstall_tree "${2:-}" "$3" ;;
  *) fail install-tree.sh "usage: install-tree.sh install BUILD_DIR PREFIX DESTDIR RECORD | uninstall DESTDIR RECORD" ;;
esac
