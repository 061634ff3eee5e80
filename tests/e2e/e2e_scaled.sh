#!/bin/bash
# The game on a desktop set to 200 % (Xft.dpi 192, as GNOME and KDE set it): the main window twice
# its design size, and its title the picture drawn for 200 % (resources/titre@2x.png, its
# background left out over the window's), not the 100 % one enlarged or shown at half its size.
# Usage: e2e_scaled.sh GAME_EXECUTABLE   (run in the folder the game is played from)
. "$(dirname "$0")/lib.sh"

[ $# -eq 1 ] || die "usage: $0 GAME_EXECUTABLE"
need xrdb
E2E_XVFB_ARGS="-screen 0 1600x1200x24" start_xvfb
echo "Xft.dpi: 192" | xrdb -merge || die "xrdb could not set the screen's pixels per inch"
CLIENT_W=$((CLIENT_W * 2)) CLIENT_H=$((CLIENT_H * 2)) LIST_SCALE=2 start_game "$1"

# The title, where the scale puts it in the client area, as the screen shows it.
title_x=$((2 * $(dfm_value Unit1 Image1 Left)))
title_y=$((2 * $(dfm_value Unit1 Image1 Top)))
import -window "$WIN" "$E2E_DIR/window.png" || die "no screenshot"
convert "$E2E_DIR/window.png" -crop "400x90+$((title_x + 4))+$((TOP + title_y + 2))" +repage \
  "$E2E_DIR/title.png"
drawing=$(dirname "$0")/../../resources/titre@2x.png
key=$(convert "$drawing" -format '%[pixel:p{0,99}]' info:)
read -r r g b <<<"$LIST_BG"
convert "$drawing" -fill "rgb($r,$g,$b)" -opaque "$key" -crop 400x90+4+2 +repage \
  "$E2E_DIR/title-drawn.png"
differ=$(compare -metric AE -fuzz 3% "$E2E_DIR/title.png" "$E2E_DIR/title-drawn.png" null: 2>&1)
log "the title on screen differs from the drawing for 200 % in $differ of 36000 pixels"
[ "${differ%%.*}" -lt 360 ] ||
  fail "the title at 200 % is not the picture drawn for 200 % ($differ pixels differ from it)"

quit_by_keys
