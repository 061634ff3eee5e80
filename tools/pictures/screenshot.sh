#!/bin/bash
# The screenshot of the main window that software centres show (resources/screenshots/), taken
# from the real game on a private X server after a few tries:
#     tools/pictures/screenshot.sh build/folvane resources/screenshots/folvane.png
# The hidden code is drawn afresh on each run, so the values shown differ from one take to the next.
# shellcheck disable=SC2046,SC2086
. "$(dirname "$0")/../../tests/e2e/lib.sh"

[ $# -eq 2 ] || die "usage: $0 GAME_EXECUTABLE OUTPUT.png"
out=$(realpath -m "$2")
start_xvfb
install_recording_xdg_open
start_game "$(realpath "$1")"

VALIDER_XY="270 $((TOP + 434))"
play() { # the selectors to click, one digit each, then VALIDER
  local i
  for i in $(echo "$1" | grep -o .); do click_selector "$i" || die "a selector did not turn"; done
  click_at $VALIDER_XY
  sleep 0.5
}
play 0
play 13
play 0022
play 3112
shot || die "no screenshot"
# Only the pixels, without the time and software stamps ImageMagick would write into the file.
convert "$SHOT" -strip -define png:exclude-chunks=date,time "$out" || die "cannot write $out"
log "wrote $out ($(identify -format '%wx%h' "$out"))"
