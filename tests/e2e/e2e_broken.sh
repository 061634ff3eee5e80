#!/bin/bash
# A game whose window description cannot be read says so in a message box and on standard error,
# naming the description, the line and the word, and ends with exit code 1 once the box is
# answered; it never shows a window.
# Usage: e2e_broken.sh BROKEN_GAME_EXECUTABLE GAME_DESCRIPTION (src/forms/Unit1.dfm)
. "$(dirname "$0")/lib.sh"

[ $# -eq 2 ] || die "usage: $0 BROKEN_GAME_EXECUTABLE GAME_DESCRIPTION"
DESCRIPTION=$2
start_xvfb
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" 2>/dev/null && chmod 700 "$XDG_RUNTIME_DIR"
"$1" >"$E2E_DIR/game.log" 2>"$E2E_DIR/stderr.log" &
GAME_PID=$!
echo "$GAME_PID" >"$E2E_DIR/game.pid"
TITLE=$(basename "$1")
find_box() { BOX=$(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -n1); [ -n "$BOX" ]; }
if wait_for "$E2E_TIMEOUT" find_box; then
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
