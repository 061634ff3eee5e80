#!/bin/bash
# The game starts on a real X display, shows its main window, and "Quitter" from the Fichier
# menu (by mouse) ends it cleanly.
# Usage: e2e_start_quit.sh GAME_EXECUTABLE   (run in the folder the game is played from)
. "$(dirname "$0")/lib.sh"

[ $# -eq 1 ] || die "usage: $0 GAME_EXECUTABLE"
start_xvfb
start_game "$1"
read_menu_bar
fichier_item last || exit 1
expect_exit_code 0
