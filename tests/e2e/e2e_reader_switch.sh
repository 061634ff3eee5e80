#!/bin/bash
# The desktop's screen reader switch turned on after the game started, then off again
# (reader_switch.py): the game is told of it while it runs, and tells a screen reader of its
# windows only while the switch is on. The accessibility bus is up before the game, as on a
# desktop that starts it with the session, and the switch off.
# Usage: e2e_reader_switch.sh GAME_EXECUTABLE   (run in the folder the game is played from)
. "$(dirname "$0")/lib.sh"

[ $# -eq 1 ] || die "usage: $0 GAME_EXECUTABLE"

start_xvfb
start_accessibility
start_game "$1"
"$A11Y_PYTHON" "$(dirname "$0")/reader_switch.py" "$WIN" || fail "the screen reader switch went unheeded (above)"
