#!/bin/bash
# The game on a desktop set to 200 % (Xft.dpi 192, as GNOME and KDE set it): the main window twice
# its design size, and its pictures drawn for the scale, not the 100 % ones enlarged: a picture
# repeated pixel by pixel equals itself sampled down to half and up again; one drawn for 200 %
# does not.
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
convert "$E2E_DIR/title.png" -sample 50% -sample 200% "$E2E_DIR/title-doubled.png"
differ=$(compare -metric AE "$E2E_DIR/title.png" "$E2E_DIR/title-doubled.png" null: 2>&1)
log "the title differs from itself sampled to half and back in $differ of 36000 pixels"
[ "${differ%%.*}" -gt 3600 ] ||
  fail "the title at 200 % is the 100 % picture enlarged ($differ pixels differ from it doubled)"

xdotool key --clearmodifiers alt+f q
expect_exit_code 0
