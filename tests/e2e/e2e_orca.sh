#!/bin/bash
# What Orca, the screen reader, says of a blind player's whole game: the main window, each
# selector moved with the keys and its new colour, the new row with its value, the revealed
# code, a new game, the about window as a dialog with its "Fermer", back to the game, and quit.
# Orca runs without a voice (orca_silent.py); what it says is read from its debug log, and kept
# in orca-speech.txt beside the logs (and printed) for whoever checks what a player hears.
# Usage: e2e_orca.sh GAME_EXECUTABLE   (run in the folder the game is played from)
. "$(dirname "$0")/lib.sh"

[ $# -eq 1 ] || die "usage: $0 GAME_EXECUTABLE"
command -v orca >/dev/null || die "orca is missing (Debian packages: tools/packages.txt)"

# No auto-repeat: with Orca's keyboard grab, a key whose release comes late would repeat.
E2E_XVFB_ARGS="-ardelay 60000"
start_xvfb
install_recording_xdg_open
# Orca's settings and the toolkit's files in a home of the test's own.
export HOME=$E2E_DIR/home
mkdir -p "$HOME"
start_accessibility
ORCA_LOG=$E2E_DIR/orca.log
: >"$ORCA_LOG"
"$A11Y_PYTHON" "$(dirname "$0")/orca_silent.py" "$ORCA_LOG" -u "$HOME/orca" \
  >"$E2E_DIR/orca.out" 2>&1 &
ORCA_PID=$!
echo "$ORCA_PID" >"$E2E_DIR/orca.pid"

# What Orca has said since MARK (a line count of its log).
speech_since() {
  tail -n +"$(($1 + 1))" "$ORCA_LOG" | sed -n "s/.*SPEECH OUTPUT: '\(.*\)'\( *{.*}\)\{0,1\}\$/\1/p"
}
mark() { wc -l <"$ORCA_LOG"; }
said() { speech_since "$1" | grep -qE -- "$2"; }

# says MARK REGEX WHAT: Orca says a phrase matching REGEX after MARK.
says() {
  if ! wait_for "$E2E_TIMEOUT" said "$1" "$2"; then
    fail "Orca did not say $3; it said: $(speech_since "$1" | tr '\n' '|')"
    return 1
  fi
}

# press KEY REGEX WHAT: the key goes to the game, and Orca says what REGEX matches.
press() {
  local m
  m=$(mark)
  xdotool key --clearmodifiers "$1"
  says "$m" "$2" "$3"
}

# Orca takes a few seconds to start, more on a busy machine.
E2E_TIMEOUT=60 says 0 '^Screen reader on\.$' "that it started" || die "Orca did not start"
m=$(mark)
start_game "$1"
xdotool windowfocus --sync "$WIN"
says "$m" '^FOLVANE 1\.3 frame\.$' "the main window's name"
says "$m" '^list\.$' "the history list"

press 1 '^Pion A : rouge push button\.$' "selector A's new colour"
press 1 '^Pion A : bleu push button\.$' "selector A's colour once more"
press 2 '^Pion B : bleu push button\.$' "selector B's new colour"
press 4 '^Pion D : rouge push button\.$' "selector D's new colour"
press Return '^001 : bleu, bleu, bleu, rouge, (valeur [0-9]|gagné)\.$' "the new row and its value"
press s '^002 : (jaune|rouge|bleu), (jaune|rouge|bleu), (jaune|rouge|bleu), (jaune|rouge|bleu), solution\.$' \
  "the revealed code"
press n '^list\.$' "the emptied list of the new game"
m=$(mark)
press p '^à propos de dialog' "the about window as a dialog"
says "$m" '^Fermer push button\.$' "the about window's button, which has the focus"
press Escape '^FOLVANE 1\.3 frame\.$' "the main window again"
press 3 '^Pion C : jaune push button\.$' "selector C's new colour, back in the game"

# Alt+F sent while Orca runs opens and closes the menu at once: the screen reader's own way to
# "Quitter", its press action, ends the game.
m=$(mark)
a11y press "menu item" Quitter || fail "no \"Quitter\" to press through the accessibility bus"
expect_exit_code 0

speech_since 0 >"$E2E_DIR/orca-speech.txt"
log "what Orca said:"
sed 's/^/    /' "$E2E_DIR/orca-speech.txt"
