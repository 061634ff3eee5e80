#!/bin/bash
# The Windows game, folvane.exe, played under Wine as a player would, with the mouse and the keys,
# and judged from screenshots:
#  - the selectors turn yellow -> red -> blue -> yellow; VALIDER writes row 001;
#  - four pegs of one colour are refused with the message box, and the list stays as it was;
#  - the title reveals the code as a new row; "Nouvelle partie" (F10, Enter, Enter) empties the list;
#  - "Règle du jeu" hands the rules document to the shell, "Vorn Games" the mail link;
#  - "A propos" shows the about window, modal, which "Fermer" closes;
#  - Alt+F then Q ends the game with exit code 0;
#  - the game wrote nothing in the home folder outside Wine's prefix.
# Wine draws the frame itself: the client area is found inside it from the window's size.
# Usage: e2e_wine.sh WINE_SH FOLVANE_EXE   (in the folder the game is played from; WINE_STATE set)
# shellcheck disable=SC2046,SC2086
. "$(dirname "$0")/../e2e/lib.sh"

[ $# -eq 2 ] || die "usage: $0 WINE_SH FOLVANE_EXE"
WINE_SH=$1
EXE=$2
RULES_NAME="FOLVANE - Règle du jeu.pdf"
MAIL_LINK="mailto:vorn.games@example.org?subject=FOLVANE"
[ -f "$PWD/$RULES_NAME" ] || die "no \"$RULES_NAME\" in $PWD, where the game is started"
need xdotool import convert
DISPLAY=:$(head -n1 "$WINE_STATE/display")
export DISPLAY
OPENED=$WINE_STATE/opened.log
: >"$OPENED"
# The home folder the game is given (wine.sh), outside the prefix: every file, its size and time.
HOME_FOLDER=$WINE_STATE/home
home_files() { find "$HOME_FOLDER" -mindepth 1 -printf '%P %s %T@\n' | sort; }
[ -d "$HOME_FOLDER" ] || die "no home folder $HOME_FOLDER for the game (wine.sh start)"
home_files >"$E2E_DIR/home-before.txt"

"$WINE_SH" run "$EXE" >"$E2E_DIR/game.log" 2>&1 &
GAME_PID=$!
echo "$GAME_PID" >"$E2E_DIR/game.pid"
wait_for 60 find_main_window || die "the window \"FOLVANE 1.3\" did not appear"

# The client area: the frame is as wide on the left, the right and the bottom; the caption and
# the menu bar are above.
client_origin() { # WINDOW W H -> LEFT TOP
  local geo
  geo=$(xdotool getwindowgeometry --shell "$1") || return 1
  eval "$geo"
  echo $(((WIDTH - $2) / 2)) $((HEIGHT - $3 - (WIDTH - $2) / 2))
}
read -r LEFT TOP < <(client_origin "$WIN" $CLIENT_W $CLIENT_H)
[ "$TOP" -gt 20 ] && [ "$TOP" -lt 80 ] && [ "$LEFT" -ge 0 ] && [ "$LEFT" -lt 10 ] ||
  die "main window frame is odd: client from ($LEFT, $TOP)"
wait_for 30 window_pixel_near $(selector_xy 0) $YELLOW ||
  die "the main window was never painted (no yellow first selector at its place)"
LIST_BG=$(rgb "$SHOT" $(window_xy $(centre_of Unit1 ListBox1)))
log "main window $WIN, client area from ($LEFT, $TOP), list background $LIST_BG"
xdotool windowfocus --sync "$WIN"
# Two clicks at one place under Wine are a double click unless enough time lies between them.
E2E_CLICK_GAP=0.6

VALIDER_XY=$(window_xy $(centre_of Unit1 Image3))
# Keys go to the active window: a click on the window's bare background, left of the list, makes
# it the active one again (after the shell has started a program, for one), then the keys are
# sent.
read -r _ LIST_MIDDLE < <(centre_of Unit1 ListBox1)
keys() {
  click_at $(window_xy $((LIST_X / 3)) "$LIST_MIDDLE")
  sleep 0.3
  xdotool windowfocus --sync "$WIN" key --clearmodifiers --delay 150 "$@"
}
TITLE_XY=$(window_xy $(centre_of Unit1 Image1))

# --- a guess --------------------------------------------------------------------------------
set_first_guess
click_at $VALIDER_XY
wait_for "$E2E_TIMEOUT" first_row_is "${GUESS[@]}" ||
  fail "after VALIDER, row 1 shows $(row_description 1), expected red yellow blue red"
row_has_number_ink 1 || fail "row 1 shows no number"

# --- four of a colour: refused --------------------------------------------------------------
sleep 0.6
click_selector 1 1 && click_selector 2 1 && click_selector 2 1
check_selectors "$RED" "$RED" "$RED" "$RED"
find_box() { BOX=$(xdotool search --onlyvisible --name '^folvane$' 2>/dev/null | head -n1); [ -n "$BOX" ]; }
click_at $VALIDER_XY
if wait_for "$E2E_TIMEOUT" find_box; then
  shot "$BOX"
  cp "$SHOT" "$E2E_DIR/refusal.png"
  xdotool windowfocus --sync "$BOX" key --clearmodifiers Return
  box_gone() { ! find_box; }
  wait_for "$E2E_TIMEOUT" box_gone || fail "Enter did not close the message box"
else
  fail "four red pegs showed no message box"
fi
shot || die "no screenshot"
near "$(rgb "$SHOT" $(disc_xy 2 0))" $LIST_BG || fail "the refused guess wrote a row"

# --- the reveal -----------------------------------------------------------------------------
second_row_shown() { shot && ! near "$(rgb "$SHOT" $(disc_xy 2 0))" $LIST_BG; }
click_at $TITLE_XY
wait_for "$E2E_TIMEOUT" second_row_shown || fail "a click on the title showed no row"

# --- a new game, from the menu with the keyboard ---------------------------------------------
keys F10 Return Return
wait_for "$E2E_TIMEOUT" list_is_empty || fail "after \"Nouvelle partie\", row 1 still shows $(row_description 1)"
check_selectors "$YELLOW" "$RED" "$BLUE" "$YELLOW"

# --- the rules document and the mail link ---------------------------------------------------
opened_lines() { [ -s "$OPENED" ] && wc -l <"$OPENED" || echo 0; }
opened_at_least() { [ "$(opened_lines)" -ge "$1" ]; }
keys F10 Right Return
if wait_for "$E2E_TIMEOUT" opened_at_least 1; then
  line=$(sed -n 1p "$OPENED" | tr -d '\r')
  case "$line" in
    *"FOLVANE - R"*"gle du jeu.pdf"*) ;;
    *) fail "\"Règle du jeu\" opened \"$line\", not the rules document" ;;
  esac
else
  fail "\"Règle du jeu\" handed nothing to the shell"
fi
click_at $(window_xy $(centre_of Unit1 Label7))
if wait_for "$E2E_TIMEOUT" opened_at_least 2; then
  line=$(sed -n 2p "$OPENED" | tr -d '\r')
  [ "$line" = "$MAIL_LINK" ] || fail "\"Vorn Games\" opened \"$line\", expected \"$MAIL_LINK\""
else
  fail "a click on \"Vorn Games\" handed nothing to the shell"
fi

# --- the about window -----------------------------------------------------------------------
keys F10 Right Right Return
if wait_for "$E2E_TIMEOUT" find_about; then
  shot "$ABOUT"
  cp "$SHOT" "$E2E_DIR/about.png"
  # Modal: the main window does not take clicks while it is up.
  check_main_window_blocked
  read -r ALEFT ATOP < <(client_origin "$ABOUT" $(dfm_value Unit2 Form_a_propos ClientWidth ClientHeight))
  read -r FERMER_X FERMER_Y < <(centre_of Unit2 BtFermer)
  xdotool mousemove --window "$ABOUT" $((ALEFT + FERMER_X)) $((ATOP + FERMER_Y)) click 1
  wait_for "$E2E_TIMEOUT" about_gone || fail "\"Fermer\" did not close the about window"
else
  fail "\"A propos\" showed no window \"à propos de\""
fi

# --- the game still plays, and Alt+F, Q ends it ---------------------------------------------
sleep 0.6
click_selector 0 1 || die "the main window no longer answers the mouse after the about window"
keys alt+f q
expect_exit_code 0

home_files >"$E2E_DIR/home-after.txt"
diff "$E2E_DIR/home-before.txt" "$E2E_DIR/home-after.txt" >"$E2E_DIR/home.diff" ||
  fail "the game wrote in the home folder, outside Wine's prefix:" \
    "$(sed -n 's/^[<>] \([^ ]*\) .*/\1/p' "$E2E_DIR/home.diff" | sort -u | tr '\n' ' ')"
