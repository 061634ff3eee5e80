#!/bin/bash
# What the build makes is the same from one build to the next:
#   pictures PICTURE_MAKER ICOTOOL RESOURCES
#       the picture maker and icotool, run as the `pictures` target runs them, give back every
#       committed picture, icon size and the .ico byte for byte;
#   regle RENDERER TEXT BUILT_PDF [--date EPOCH]
#       two renderings of the rules a second apart give the same bytes, the same as the PDF of the
#       build, and SOURCE_DATE_EPOCH is the creation date written in it.
# Both need the Liberation fonts and the Qt of tools/packages.txt; the second pdfinfo (poppler-utils).
set -u
work=$(mktemp -d "${TMPDIR:-/tmp}/folvane-reproducible.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mode=${1:-}
case $mode in
  pictures)
    maker=$2 icotool=$3 resources=$4
    "$maker" "$work" || fail "the picture maker ended with code $?"
    (cd "$work" && "$icotool" -c -t 0 icons/folvane-32.png icons/folvane-48.png \
      --raw=icons/folvane-256.png -o folvane.ico) || fail "icotool could not make the .ico"
    # Each picture for the screen scales 100 %, 150 % and 200 % (titre.png, titre@1.5x.png,
    # titre@2x.png), the icon sizes and the icon file.
    committed=(folvane.ico icons/folvane-32.png icons/folvane-48.png icons/folvane-128.png
      icons/folvane-256.png)
    for picture in titre entete valider nouvelle; do
      committed+=("$picture.png" "$picture@1.5x.png" "$picture@2x.png")
    done
    for f in "${committed[@]}"; do
      cmp "$resources/$f" "$work/$f" || fail "$f drawn again differs from resources/$f"
    done
    extra=$(cd "$work" && find . -type f | sed 's|^\./||' | sort |
      grep -vxF -f <(printf '%s\n' "${committed[@]}"))
    [ -z "$extra" ] || fail "the picture maker wrote files that are not committed: $extra" ;;
  regle)
    renderer=$2 text=$3 built=$4
    shift 4
    unset SOURCE_DATE_EPOCH
    "$renderer" "$@" "$text" "$work/a.pdf" || fail "the renderer ended with code $?"
    sleep 1.1 # a time stamp of the clock would show now
    (cd "$work" && "$renderer" "$@" "$text" b.pdf) || fail "the renderer ended with code $?"
    cmp "$work/a.pdf" "$work/b.pdf" || fail "two renderings of the rules differ"
    cmp "$built" "$work/a.pdf" || fail "the rules rendered again differ from the build's $built"
    SOURCE_DATE_EPOCH=86400 "$renderer" "$@" "$text" "$work/epoch.pdf" ||
      fail "the renderer ended with code $? under SOURCE_DATE_EPOCH"
    # Read back by a PDF reader that complains of any damage to the file's structure.
    info=$(pdfinfo -isodates "$work/epoch.pdf" 2>"$work/pdfinfo.err")
    [ -s "$work/pdfinfo.err" ] && fail "the dated PDF is damaged: $(cat "$work/pdfinfo.err")"
    printf '%s\n' "$info" | grep -qx 'CreationDate: *1970-01-02T00:00:00Z' ||
      fail "SOURCE_DATE_EPOCH=86400 is not the creation date: $(printf '%s\n' "$info" | grep CreationDate)"
    if SOURCE_DATE_EPOCH=yesterday "$renderer" "$text" "$work/bad.pdf" 2>/dev/null; then
      fail "a SOURCE_DATE_EPOCH that is no number is taken"
    fi ;;
  *)
    echo "usage: $0 pictures MAKER ICOTOOL RESOURCES | regle RENDERER TEXT BUILT_PDF [--date EPOCH]"
    exit 2 ;;
esac
[ "$failures" -eq 0 ] && echo "reproducible: $mode passed"
[ "$failures" -eq 0 ]
