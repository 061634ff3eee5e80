#!/bin/bash
# The Debian package as a player gets it. Made by CPack from this build (or taken from
# FOLVANE_DEB), it must carry the game, its desktop entry, icons, metadata, rules document and
# Debian's own files in their places, under the control fields a software centre reads; lintian
# (where it is installed) must find no error and no warning. Unpacked into a throw-away root, the
# installed game is then started from another folder under Xvfb, and "Règle du jeu" must hand the
# installed rules document to the desktop.
# Usage: package.sh BUILD_FOLDER     (the top build folder, with its CPackConfig.cmake)
# shellcheck disable=SC2086
. "$(dirname "$0")/../e2e/lib.sh"

[ $# -eq 1 ] || die "usage: $0 BUILD_FOLDER"
BUILD=$(realpath "$1")
RULES_NAME="FOLVANE - Règle du jeu.pdf"
need dpkg-deb cpack desktop-file-validate appstreamcli

# --- the package ----------------------------------------------------------------------------
if [ -n "${FOLVANE_DEB:-}" ]; then
  DEB=$(realpath "$FOLVANE_DEB")
else
  cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$E2E_DIR/cpack" >"$E2E_DIR/cpack.log" 2>&1 ||
    die "cpack failed: $(tail -n 20 "$E2E_DIR/cpack.log")"
  DEB=$(find "$E2E_DIR/cpack" -maxdepth 1 -name 'folvane_*.deb' | head -n1)
fi
[ -f "$DEB" ] || die "no package made"
log "package $(basename "$DEB")"

# --- the control fields ---------------------------------------------------------------------
dpkg-deb -f "$DEB" >"$E2E_DIR/control" || die "dpkg-deb cannot read the control fields of $DEB"
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = folvane ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section), expected games"
[ "$(field Homepage)" = https://www.example.net ] || fail "Homepage: $(field Homepage)"
# Depends: computed from the program's libraries (dpkg-shlibdeps), and the two the game needs
# besides.
depends=$(field Depends)
for dep in fonts-liberation xdg-utils libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
  printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$dep" ||
    fail "Depends has no $dep: $depends"
done
# The long description says the same in English and in French, a paragraph each.
description=$(field Description)
printf '%s\n' "$description" | grep -q '^ FOLVANE is ' || fail "no English paragraph in: $description"
printf '%s\n' "$description" | grep -q '^ FOLVANE est ' || fail "no French paragraph in: $description"
printf '%s\n' "$description" | grep -qx ' \.' || fail "the two paragraphs are not set apart: $description"

# --- the files ------------------------------------------------------------------------------
dpkg-deb -c "$DEB" >"$E2E_DIR/contents" || die "dpkg-deb cannot list $DEB"
while read -r mode path; do
  grep -qE "^$mode root/root .* \./$path\$" "$E2E_DIR/contents" ||
    fail "no $path ($mode root/root) in the package"
done <<EOF_FILES
-rwxr-xr-x usr/games/folvane
-rw-r--r-- usr/share/folvane/$RULES_NAME
-rw-r--r-- usr/share/applications/folvane.desktop
-rw-r--r-- usr/share/metainfo/org.example.folvane.metainfo.xml
-rw-r--r-- usr/share/icons/hicolor/32x32/apps/folvane.png
-rw-r--r-- usr/share/icons/hicolor/48x48/apps/folvane.png
-rw-r--r-- usr/share/icons/hicolor/128x128/apps/folvane.png
-rw-r--r-- usr/share/icons/hicolor/256x256/apps/folvane.png
-rw-r--r-- usr/share/doc/folvane/copyright
-rw-r--r-- usr/share/doc/folvane/changelog.gz
-rw-r--r-- usr/share/man/man6/folvane.6.gz
EOF_FILES
stray=$(grep -vE '^[-dlrwxs]{10} root/root +[0-9]+ [0-9-]+ [0-9:]+ \./usr/' "$E2E_DIR/contents")
[ -z "$stray" ] || fail "files outside /usr or not owned by root: $stray"
grep -qE 'usr/local|/test_|/bench' "$E2E_DIR/contents" &&
  fail "the package holds what is no part of the installed game: $(grep -E 'usr/local|/test_|/bench' "$E2E_DIR/contents")"

# --- lintian, Debian's checker --------------------------------------------------------------
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --info "$DEB" >"$E2E_DIR/lintian.log" 2>&1 ||
    fail "lintian: $(grep -vE '^N: *$|running with root privileges' "$E2E_DIR/lintian.log")"
  grep -E '^[EW]: ' "$E2E_DIR/lintian.log" && fail "lintian reports errors or warnings"
else
  log "lintian is not installed: the package is not checked by it"
fi

# --- unpacked into a throw-away root ----------------------------------------------------------
ROOT=$E2E_DIR/root
dpkg -x "$DEB" "$ROOT" || die "dpkg -x failed"
[ "$(head -n1 "$ROOT/usr/share/doc/folvane/copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -qx 'License: Expat' "$ROOT/usr/share/doc/folvane/copyright" ||
  fail "the copyright file does not give the MIT (Expat) licence"
for gz in usr/share/doc/folvane/changelog.gz usr/share/man/man6/folvane.6.gz; do
  gzip -t "$ROOT/$gz" || fail "$gz is not a gzip file"
  # No time stamp in the gzip header (bytes 4 to 7): two builds give the same bytes.
  [ "$(od -An -tx1 -j4 -N4 "$ROOT/$gz" | tr -d ' ')" = 00000000 ] || fail "$gz carries a time stamp"
done
out=$(desktop-file-validate "$ROOT/usr/share/applications/folvane.desktop" 2>&1)
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate-tree --no-net --pedantic --no-color "$ROOT" 2>&1) ||
  fail "appstreamcli validate-tree: $out"
cmp -s "$BUILD/$RULES_NAME" "$ROOT/usr/share/folvane/$RULES_NAME" ||
  fail "the packaged rules document is not the one of the build"

# --- the installed game, started from another folder ------------------------------------------
mkdir -p "$E2E_DIR/ailleurs"
cd "$E2E_DIR/ailleurs" || die "no folder to start the game from"
start_xvfb
install_recording_xdg_open
start_game "$ROOT/usr/games/folvane"
read_menu_bar
check_rules_opened "$ROOT/usr/share/folvane/$RULES_NAME"
exit 0
