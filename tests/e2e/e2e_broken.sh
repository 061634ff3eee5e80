#!/bin/bash
# A game whose window description cannot be read says so in a message box and on standard error,
# naming the description, the line and the word, and ends with exit code 1 once the box is
# answered; it never shows a window. The Linux game on a private X server, or with --wine the
# Windows game under Wine (on the display and in the prefix of the run, WINE_STATE).
# Usage: e2e_broken.sh [--wine WINE_SH] BROKEN_GAME GAME_DESCRIPTION (src/forms/Unit1.dfm)
. "$(dirname "$0")/lib.sh"

WINE_SH=
if [ "${1:-}" = "--wine" ]; then
  WINE_SH=$2
  shift 2
fi
[ $# -eq 2 ] || die "usage: $0 [--wine WINE_SH] BROKEN_GAME GAME_DESCRIPTION"
DESCRIPTION=$2
if [ -n "$WINE_SH" ]; then
  need xdotool import
  DISPLAY=:$(head -n1 "$WINE_STATE/display")
  export DISPLAY
  "$WINE_SH" run "$1" >"$E2E_DIR/game.log" 2>"$E2E_DIR/stderr.log" </dev/null &
else
  start_xvfb
  export QT_QPA_PLATFORM=xcb
  mkdir -p "$XDG_RUNTIME_DIR" 2>/dev/null && chmod 700 "$XDG_RUNTIME_DIR"
  "$1" >"$E2E_DIR/game.log" 2>"$E2E_DIR/stderr.log" &
fi
GAME_PID=$!
echo "$GAME_PID" >"$E2E_DIR/game.pid"
# The box's caption is the program's name.
TITLE=$(basename "$1" .exe)
find_box() { BOX=$(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -n1); [ -n "$BOX" ]; }
if wait_for 60 find_box; then
  shot "$BOX"
  xdotool windowfocus --sync "$BOX" key --clearmodifiers Return
else
  fail "no message box \"$TITLE\" appeared"
fi
expect_exit_code 1
# The line of the list box in the game's own description, which the broken one was made from.
line=$(grep -n "object ListBox1: TListBox" "$DESCRIPTION" | head -n1 | cut -d: -f1)
want="Unit1.dfm($line): unknown class 'TListBoxe'"
grep -qF "$want" "$E2E_DIR/stderr.log" ||
  fail "standard error does not say \"$want\": $(cat "$E2E_DIR/stderr.log")"
[ -n "$(xdotool search --name '^FOLVANE 1\.3$' 2>/dev/null)" ] && fail "the main window was shown"
exit 0
