#!/bin/bash
# The Windows game with a window description that cannot be read, under Wine: it says so in a
# message box and on standard error, naming the description, the line and the word, and ends
# with exit code 1 once the box is answered, without showing a window.
# Usage: e2e_wine_broken.sh WINE_SH BROKEN_EXE GAME_DESCRIPTION   (WINE_STATE set)
. "$(dirname "$0")/../e2e/lib.sh"

[ $# -eq 3 ] || die "usage: $0 WINE_SH BROKEN_EXE GAME_DESCRIPTION"
DESCRIPTION=$3
need xdotool import
DISPLAY=:$(head -n1 "$WINE_STATE/display")
export DISPLAY
"$1" run "$2" >"$E2E_DIR/game.log" 2>"$E2E_DIR/stderr.log" &
GAME_PID=$!
echo "$GAME_PID" >"$E2E_DIR/game.pid"
TITLE=$(basename "$2" .exe)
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
