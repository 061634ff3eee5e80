#!/bin/bash
# A whole game with the keyboard alone, read only through the accessibility bus as a screen reader
# reads it (blind.py): the test starts its own D-Bus session and accessibility bus, the game shows
# its tree there, and everything started is stopped at the end, whatever happens.
# Usage: e2e_blind.sh GAME_EXECUTABLE   (run in the folder the game is played from)
. "$(dirname "$0")/lib.sh"

[ $# -eq 1 ] || die "usage: $0 GAME_EXECUTABLE"

start_xvfb
install_recording_xdg_open
# A blind player's desktop: its screen reader switch is on before the game starts.
start_accessibility
reader_switch on
start_game "$1"

"$A11Y_PYTHON" "$(dirname "$0")/blind.py" "$WIN" || fail "the game played blind went wrong (above)"
expect_exit_code 0
