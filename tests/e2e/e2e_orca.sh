#!/bin/bash
# What Orca, the screen reader, says of a blind player's whole game: the main window, each
# selector moved with the keys and its new colour, the new row with its value, the revealed
# code and the row before it, a new game with its emptied history and reset selectors, the about
# window as a dialog with its texts and its "Fermer", back to where the player was, and quit.
# Orca runs without a voice (orca_silent.py); what it says is read from its debug log, and kept
# in orca-speech.txt beside the logs (and printed) for whoever checks what a player hears.
# Usage: e2e_orca.sh GAME_EXECUTABLE   (run in the folder the game is played from)
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/orca.sh"

[ $# -eq 1 ] || die "usage: $0 GAME_EXECUTABLE"

# No auto-repeat: with Orca's keyboard grab, a key whose release comes late would repeat.
E2E_XVFB_ARGS="-ardelay 60000"
start_xvfb
install_recording_xdg_open
# Orca first, on a desktop whose accessibility bus is up: it turns the desktop's accessibility
# on, which the game reads as it starts.
start_accessibility
start_orca
orca_started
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
press Return '^002 : bleu, bleu, bleu, rouge, (valeur [0-9]|gagné)\.$' "the same guess again"
press s '^003 : (jaune|rouge|bleu), (jaune|rouge|bleu), (jaune|rouge|bleu), (jaune|rouge|bleu), solution\.$' \
  "the revealed code"
press Up '^002 : bleu, bleu, bleu, rouge, (valeur [0-9]|gagné)\.$' "the row before the solution"
press n '^Historique vide\. Pion A : jaune, Pion B : rouge, Pion C : bleu, Pion D : jaune\.$' \
  "the new game: the emptied history and the selectors' colours"
m=$(mark)
press p '^à propos de dialog' "the about window as a dialog"
says "$m" 'Version 1\.3' "the about window's version"
says "$m" "Idée originale de Vorn Games pour l'association REPA" "the about window's link"
says "$m" '^Fermer push button\.$' "the about window's button, which has the focus"
press Escape '^Nouvelle partie push button\.$' "back where the player was, the new game's picture"
press 3 '^Pion C : jaune push button\.$' "selector C's new colour, back in the game"

# Alt+F sent while Orca runs opens and closes the menu at once: the screen reader's own way to
# "Quitter", its press action, ends the game.
m=$(mark)
a11y press "menu item" Quitter || fail "no \"Quitter\" to press through the accessibility bus"
expect_exit_code 0

print_speech
