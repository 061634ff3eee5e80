#!/bin/bash
# A screen reader started after the game finds it and hears it. The game starts on a session
# bus with no accessibility bus and no screen reader on, as a desktop where nobody has asked for
# one yet; then Orca starts, which brings the accessibility bus up and turns the desktop's
# accessibility on. The game's window is heard (as Orca starts, or as it is brought to the
# front), then a selector moved with its key (1), then another.
# Usage: e2e_orca_later.sh GAME_EXECUTABLE   (run in the folder the game is played from)
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/orca.sh"

[ $# -eq 1 ] || die "usage: $0 GAME_EXECUTABLE"

# No auto-repeat: with Orca's keyboard grab, a key whose release comes late would repeat.
E2E_XVFB_ARGS="-ardelay 60000"
start_xvfb
start_session_bus
E2E_ACCESSIBILITY=off start_game "$1"
accessibility_bus_up && die "an accessibility bus was up before Orca: nothing would be checked"
start_orca
orca_started
xdotool windowfocus --sync "$WIN"
says 0 '^FOLVANE 1\.3 frame\.$' "the main window's name"
press 1 '^Pion A : rouge push button\.$' "selector A's new colour"
press 2 '^Pion B : bleu push button\.$' "selector B's new colour"
stop_orca
print_speech
