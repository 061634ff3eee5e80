#!/bin/bash
# The desktop entry and the AppStream metadata as software centres and desktops read them: the
# validators of freedesktop.org and AppStream must have nothing at all to say, not even a hint or
# a pedantic note. AppStream is checked offline (the screenshot's address is not fetched).
# Usage: metadata.sh desktop FILE.desktop | appstream FILE.metainfo.xml
set -u
kind=$1
file=$2
case $kind in
  desktop)
    command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate is missing (Debian desktop-file-utils)"; exit 1; }
    out=$(desktop-file-validate "$file" 2>&1)
    rc=$? ;;
  appstream)
    command -v appstreamcli >/dev/null || { echo "appstreamcli is missing (Debian appstream)"; exit 1; }
    out=$(appstreamcli validate --no-net --pedantic --explain --no-color "$file" 2>&1)
    rc=$?
    # Its one line when all is well.
    out=$(printf '%s\n' "$out" | grep -v '^✔ Validation was successful\.$') ;;
  *)
    echo "usage: $0 desktop|appstream FILE"
    exit 2 ;;
esac
if [ "$rc" -ne 0 ] || [ -n "$out" ]; then
  printf '%s\n' "$out"
  echo "$kind: $file is not clean (exit code $rc)"
  exit 1
fi
echo "$kind: $file is clean"
