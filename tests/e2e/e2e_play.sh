#!/bin/bash
# A short game on a real X display, played with the mouse and the keyboard:
#  - the selectors turn yellow -> red -> blue -> yellow under any mouse button;
#  - VALIDER writes the guess as row 001 of the history list;
#  - "Nouvelle partie" empties the list, puts the selectors back and numbers rows from 001 again;
#  - "Règle du jeu" hands the rules document to the desktop, "Vorn Games" the mail link;
#  - "A propos" shows the about window, modal, which "Fermer" closes, and the game plays on;
#  - Alt+F then Q ("&Fichier", "&Quitter") ends the game with exit code 0.
# Usage: e2e_play.sh GAME_EXECUTABLE   (run in the folder the game is played from)
# Points ("X Y") and colours ("R G B") travel as words and are split on purpose.
# shellcheck disable=SC2046,SC2086
. "$(dirname "$0")/lib.sh"

[ $# -eq 1 ] || die "usage: $0 GAME_EXECUTABLE"
RULES_NAME="FOLVANE - Règle du jeu.pdf"
MAIL_LINK="mailto:vorn.games@example.org?subject=FOLVANE"
[ -f "$PWD/$RULES_NAME" ] || die "no \"$RULES_NAME\" in $PWD, where the game is started"

start_xvfb
install_recording_xdg_open
start_game "$1"
read_menu_bar

VALIDER_XY=$(window_xy $(centre_of Unit1 Image3))

# --- a guess ------------------------------------------------------------------------------
set_first_guess
click_at $VALIDER_XY
if wait_for "$E2E_TIMEOUT" first_row_is "${GUESS[@]}"; then
  row_has_number_ink 1 || fail "row 1 shows no number"
  near "$(rgb "$SHOT" $(disc_xy 2 0))" $LIST_BG || fail "one VALIDER wrote more than one row"
  convert "$SHOT" -crop "$(number_box 1 | awk '{print $1 "x" $2 "+" $3 "+" $4}')" +repage \
    "$E2E_DIR/number-001.png"
else
  fail "after VALIDER, row 1 shows $(row_description 1), expected red yellow blue red"
fi
# The guess stays on the selectors.
check_selectors "${GUESS[@]}"

# --- a new game ---------------------------------------------------------------------------
if fichier_item first; then
  if wait_for "$E2E_TIMEOUT" list_is_empty; then
    row_has_number_ink 1 && fail "after \"Nouvelle partie\", row 1 still shows a number"
  else
    fail "after \"Nouvelle partie\", row 1 still shows $(row_description 1)"
  fi
  check_selectors "$YELLOW" "$RED" "$BLUE" "$YELLOW"

  # The first guess of the new game is row 001 again, drawn as the first one was.
  click_at $VALIDER_XY
  if wait_for "$E2E_TIMEOUT" first_row_is "$YELLOW" "$RED" "$BLUE" "$YELLOW"; then
    if [ -f "$E2E_DIR/number-001.png" ]; then
      convert "$SHOT" -crop "$(number_box 1 | awk '{print $1 "x" $2 "+" $3 "+" $4}')" +repage \
        "$E2E_DIR/number-new.png"
      compare -metric AE "$E2E_DIR/number-001.png" "$E2E_DIR/number-new.png" null: 2>/dev/null ||
        fail "the first row of the new game is not numbered as row 001 was"
    fi
  else
    fail "after VALIDER in the new game, row 1 shows $(row_description 1)," \
      "expected yellow red blue yellow"
  fi
fi

# --- the rules document and the mail link -------------------------------------------------
check_rules_opened "$PWD/$RULES_NAME"

# "Vorn Games", the underlined label at the bottom.
before=$(xdg_calls)
click_at $(window_xy $(centre_of Unit1 Label7))
if wait_for "$E2E_TIMEOUT" xdg_has_calls $((before + 1)); then
  link=$(sed -n "$((before + 1))p" "$XDG_LOG")
  [ "$link" = "$MAIL_LINK" ] || fail "\"Vorn Games\" opened \"$link\", expected \"$MAIL_LINK\""
else
  fail "a click on \"Vorn Games\" handed nothing to the desktop (xdg-open) within ${E2E_TIMEOUT}s"
fi

# --- the about window ---------------------------------------------------------------------

click_menu_bar 2
if wait_for "$E2E_TIMEOUT" find_about; then
  shot "$ABOUT"
  # Modal: the main window does not take clicks while it is up.
  check_main_window_blocked
  # "Fermer"; the about window has no menu bar.
  xdotool mousemove --window "$ABOUT" $(centre_of Unit2 BtFermer) click 1
  wait_for "$E2E_TIMEOUT" about_gone || fail "\"Fermer\" did not close the about window"
else
  fail "\"A propos\" showed no window \"à propos de\""
fi

# --- the game still plays, and Alt+F, Q ends it --------------------------------------------
click_selector 0 1 ||
  die "the main window no longer answers the mouse after the about window was closed"

quit_by_keys
