# Shared by the end-to-end tests: the real game in a private X server (Xvfb), driven with xdotool
# and watched through screenshots, as a player would see it. Sourced by the test scripts (bash).
#
# The scripts run in the top build folder, where the rules document lies beside the game.
# Points ("X Y") and colours ("R G B") travel as words and are split on purpose.
# shellcheck disable=SC2046,SC2086,SC2206

set -u

E2E_NAME=$(basename "$0" .sh)
E2E_TIMEOUT=${E2E_TIMEOUT:-20} # seconds granted to anything we wait for
# Screenshots and logs go to a fresh folder in $E2E_WORK (or the temporary folder); it is removed
# when the test passes and kept when it fails.
mkdir -p "${E2E_WORK:-${TMPDIR:-/tmp}}"
E2E_DIR=$(mktemp -d "${E2E_WORK:-${TMPDIR:-/tmp}}/folvane-$E2E_NAME.XXXXXX") || exit 1
E2E_FAILURES=0
XVFB_PID=
GAME_PID=
WATCHDOG_PID=
SESSION_BUS_PID=
A11Y_PID=
ORCA_PID=
DISPLAY=

# --- the game's own layout and colours, read from its sources -----------------------------

# The game's sources, two folders up from here: its window descriptions and its rules.
E2E_SOURCES=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# dfm_value FORM OBJECT PROPERTY...: the values of an object's own properties as its window's
# description (src/forms/FORM.dfm) sets them, on one line; OBJECT is a control or the window.
dfm_value() {
  local form=$1 object=$2
  shift 2
  awk -v object="$object" -v wanted="$*" '
    $1 == "object" && $2 == object ":" { inside = 1; depth = 0; next }
    inside && $1 == "object" { depth++; next }
    inside && $1 == "end" { if (depth-- == 0) exit; next }
    inside && depth == 0 && $2 == "=" { value[$1] = $3 }
    END {
      n = split(wanted, names, " ")
      for (i = 1; i <= n; i++) {
        if (!(names[i] in value)) exit 1
        printf "%s%s", value[names[i]], (i < n ? " " : "\n")
      }
    }' "$E2E_SOURCES/src/forms/$form.dfm"
}

# centre_of FORM CONTROL: "X Y", the centre of a control in its window's client area.
centre_of() {
  local line box
  line=$(dfm_value "$1" "$2" Left Top Width Height) || die "no place for $2 in $1.dfm"
  read -r -a box <<<"$line"
  echo $((box[0] + box[2] / 2)) $((box[1] + box[3] / 2))
}

# The peg colours by colour index, "R G B" each, from the rules (src/rules/Couleurs.h, where
# each is written 0x00BBGGRR).
peg_colours() {
  local value
  sed -n '/ Couleurs{/,/};/p' "$E2E_SOURCES/src/rules/Couleurs.h" | grep -o '0x00[0-9A-Fa-f]\{6\}' |
    while read -r value; do
      echo $((value & 255)) $(((value >> 8) & 255)) $(((value >> 16) & 255))
    done
}

# Client size of the main window; its menu bar is above the client area.
read -r CLIENT_W CLIENT_H < <(dfm_value Unit1 Form1 ClientWidth ClientHeight)
# Where the client area starts in the main window: below the menu bar, and inside the frame when
# the program draws one itself (a Windows program under Wine with no window manager).
LEFT=0
TOP=0

log() { printf '%s: %s\n' "$E2E_NAME" "$*"; }

# A check that failed: the test goes on so that one run reports every fault it can see.
fail() {
  E2E_FAILURES=$((E2E_FAILURES + 1))
  log "FAIL: $*"
  keep_screen
}

# The last screenshot taken, kept beside the logs for whoever reads the failure.
keep_screen() {
  if [ -n "${SHOT:-}" ] && [ -f "$SHOT" ]; then
    cp "$SHOT" "$E2E_DIR/fault-$E2E_FAILURES.png"
    log "    last screenshot: fault-$E2E_FAILURES.png"
  fi
}

# A fault after which nothing further can be checked.
die() {
  E2E_FAILURES=$((E2E_FAILURES + 1))
  log "FATAL: $*"
  keep_screen
  exit 1
}

stop_pid() { # pid: TERM, then KILL if it does not go
  local pid=$1 i
  [ -n "$pid" ] || return 0
  kill -0 "$pid" 2>/dev/null || return 0
  kill -TERM "$pid" 2>/dev/null
  for i in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

stop_group() { # pid of a process group's leader: the whole group goes
  local pid=$1 i
  [ -n "$pid" ] || return 0
  kill -0 -- "-$pid" 2>/dev/null || return 0
  kill -TERM -- "-$pid" 2>/dev/null
  for i in $(seq 50); do
    kill -0 -- "-$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL -- "-$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  stop_pid "$GAME_PID"
  stop_pid "$ORCA_PID"
  stop_accessibility
  stop_pid "$XVFB_PID"
  [ -n "$WATCHDOG_PID" ] && kill -KILL "$WATCHDOG_PID" 2>/dev/null && wait "$WATCHDOG_PID" 2>/dev/null
  remove_short_dirs
  if [ "$rc" -eq 0 ] && [ "$E2E_FAILURES" -eq 0 ]; then
    rm -rf "$E2E_DIR"
    log "passed"
    exit 0
  fi
  if [ -s "$E2E_DIR/game.log" ]; then
    log "what the game printed:"
    sed 's/^/    /' "$E2E_DIR/game.log"
  fi
  log "$E2E_FAILURES fault(s); screenshots and logs kept in $E2E_DIR"
  exit 1
}
trap cleanup EXIT
trap 'log "interrupted"; exit 1' INT TERM HUP

# Should this script itself be killed outright, the X server and the game go with it.
start_watchdog() {
  local parent=$$
  (
    while kill -0 "$parent" 2>/dev/null; do sleep 1; done
    for f in "$E2E_DIR"/game.pid "$E2E_DIR"/orca.pid "$E2E_DIR"/xvfb.pid; do
      [ -s "$f" ] && kill -KILL "$(cat "$f")" 2>/dev/null
    done
    for f in "$E2E_DIR"/a11y.pid "$E2E_DIR"/bus.pid; do
      [ -s "$f" ] && kill -KILL -- "-$(cat "$f")" 2>/dev/null
    done
    remove_short_dirs
    rm -rf "$E2E_DIR"
  ) >/dev/null 2>&1 &
  WATCHDOG_PID=$!
}

# short_dir: a fresh folder with a short path, for sockets (whose paths have at most 107 bytes),
# removed with the test's folder.
short_dir() {
  local dir
  dir=$(mktemp -d /tmp/folvane.XXXXXX) || die "no folder in /tmp"
  echo "$dir" >>"$E2E_DIR/short-dirs"
  echo "$dir"
}

remove_short_dirs() {
  local dir
  [ -s "$E2E_DIR/short-dirs" ] || return 0
  while read -r dir; do rm -rf "$dir"; done <"$E2E_DIR/short-dirs"
}

# wait_for SECONDS COMMAND...: true as soon as COMMAND succeeds, false once the time is up.
wait_for() {
  local limit=$1 end
  shift
  end=$((SECONDS + limit))
  while :; do
    "$@" && return 0
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
}

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || die "$tool is missing (Debian packages: tools/packages.txt)"
  done
}

# The test's own home, settings and runtime folder, and none of the desktop's buses: what the
# toolkit, the accessibility bus or a screen reader writes (the desktop's accessibility switch
# among it) goes with the test's folders, and two runs at once meet nowhere (the accessibility
# bus's socket has a fixed name in the runtime folder). Settings are kept in memory alone.
own_folders() {
  export HOME=$E2E_DIR/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share \
    XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state
  mkdir -p "$HOME"
  XDG_RUNTIME_DIR=$(short_dir)
  export XDG_RUNTIME_DIR
  chmod 700 "$XDG_RUNTIME_DIR"
  export GSETTINGS_BACKEND=memory
  # The toolkit joins the accessibility bus and serves a screen reader as the game tells it; a
  # test that means to force it says so in E2E_GAME_ENV.
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON
}

# A private X server on a free display number, told by the server itself, in the test's own
# folders.
start_xvfb() {
  need Xvfb xdotool xwininfo import convert compare
  start_watchdog
  own_folders
  : >"$E2E_DIR/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset ${E2E_XVFB_ARGS:-} \
    3>"$E2E_DIR/display" >"$E2E_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  echo "$XVFB_PID" >"$E2E_DIR/xvfb.pid"
  wait_for "$E2E_TIMEOUT" grep -q '^[0-9][0-9]*$' "$E2E_DIR/display" ||
    die "Xvfb did not start: $(cat "$E2E_DIR/xvfb.log")"
  DISPLAY=:$(head -n1 "$E2E_DIR/display")
  export DISPLAY
  log "X server on $DISPLAY"
}

# The desktop hands links and documents to xdg-open; ours only writes down what it was asked.
install_recording_xdg_open() {
  mkdir -p "$E2E_DIR/bin"
  XDG_LOG=$E2E_DIR/xdg-open.log
  : >"$XDG_LOG"
  cat >"$E2E_DIR/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>'$XDG_LOG'
exit 0
EOF
  chmod +x "$E2E_DIR/bin/xdg-open"
  PATH=$E2E_DIR/bin:$PATH
  export PATH
}

# start_game EXECUTABLE: runs it on our display and waits for the main window.
start_game() {
  local exe=$1
  [ -x "$exe" ] || die "no game executable at $exe"
  # A plain X11 session: no desktop, so that links go through xdg-open.
  unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION \
    GNOME_DESKTOP_SESSION_ID WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME
  export QT_QPA_PLATFORM=xcb
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$E2E_DIR/runtime
  fi
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  # Menus are then found by their names, as a screen reader finds them, rather than by pixels
  # (unless the test wants no session bus: E2E_ACCESSIBILITY=off).
  if [ -z "$A11Y_PID" ] && [ "${E2E_ACCESSIBILITY:-}" != off ] && accessibility_available; then
    start_accessibility
  fi
  # E2E_GAME_ENV: what env(1) changes in the game's environment alone ("-u NAME", "NAME=VALUE").
  env ${E2E_GAME_ENV:-} "$exe" >"$E2E_DIR/game.log" 2>&1 &
  GAME_PID=$!
  echo "$GAME_PID" >"$E2E_DIR/game.pid"
  wait_for "$E2E_TIMEOUT" find_main_window ||
    die "the window \"FOLVANE 1.3\" did not appear within ${E2E_TIMEOUT}s"
  # The client area is at the bottom of the window, below the menu bar.
  local geo
  geo=$(xdotool getwindowgeometry --shell "$WIN") || die "no geometry for the main window"
  eval "$geo"
  WIN_W=$WIDTH
  WIN_H=$HEIGHT
  TOP=$((WIN_H - CLIENT_H))
  if [ "$WIN_W" -ne "$CLIENT_W" ] || [ "$TOP" -le 0 ] || [ "$TOP" -ge 60 ]; then
    die "main window is ${WIN_W}x${WIN_H}, expected ${CLIENT_W} wide and ${CLIENT_H} plus a menu bar high"
  fi
  # Painted: the list's light background shows (it is not on screen before the first paint).
  wait_for "$E2E_TIMEOUT" window_pixel_near $(window_xy $(centre_of Unit1 ListBox1)) $LIST_BG ||
    die "the main window was never painted"
  log "main window $WIN (${WIN_W}x${WIN_H}, client area from y=$TOP)"
}

find_main_window() {
  kill -0 "$GAME_PID" 2>/dev/null || die "the game ended before showing its window"
  WIN=$(xdotool search --onlyvisible --name '^FOLVANE 1\.3$' 2>/dev/null | head -n1)
  [ -n "$WIN" ]
}

game_running() { kill -0 "$GAME_PID" 2>/dev/null; }
game_gone() { ! game_running; }

# expect_exit_code CODE: waits for the game to end and checks how it ended.
expect_exit_code() {
  local want=$1 rc
  if ! wait_for "$E2E_TIMEOUT" game_gone; then
    fail "the game did not end within ${E2E_TIMEOUT}s"
    return 1
  fi
  wait "$GAME_PID"
  rc=$?
  GAME_PID=
  if [ "$rc" -ne "$want" ]; then
    fail "the game ended with exit code $rc, expected $want"
    return 1
  fi
  log "the game ended with exit code $rc"
}

# --- what is on screen ---------------------------------------------------------------------

# shot [WINDOW]: a fresh screenshot of a window (the main one by default) in $SHOT.
shot() {
  SHOT=$E2E_DIR/window-${1:-$WIN}.png
  import -window "${1:-$WIN}" "$SHOT" 2>>"$E2E_DIR/import.log" || return 1
}

# rgb IMAGE X Y: "R G B" of one pixel (0..255).
rgb() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
    sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# near "R G B" R G B [TOLERANCE]: each channel within the tolerance.
near() {
  local got=($1) tol=${5:-12} i
  local want=($2 $3 $4)
  [ "${#got[@]}" -eq 3 ] || return 1
  for i in 0 1 2; do
    local d=$((got[i] - want[i]))
    [ "${d#-}" -le "$tol" ] || return 1
  done
}

# window_pixel_near X Y R G B: a fresh screenshot of the main window has that colour there.
window_pixel_near() {
  shot || return 1
  near "$(rgb "$SHOT" "$1" "$2")" "$3" "$4" "$5"
}

# darkest IMAGE W H X Y: the darkest grey level (0..255) in a box.
darkest() {
  convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -colorspace gray -format '%[fx:int(255*minima)]' info:
}

# ink_runs IMAGE W H X Y AXIS: the runs of columns (AXIS=x) or rows (AXIS=y) of the box that hold
# dark ink, as "start-end" pairs; runs closer than 10 pixels are one.
ink_runs() {
  local img=$1 w=$2 h=$3 x=$4 y=$5 axis=$6 scale
  if [ "$axis" = x ]; then scale="${w}x1!"; else scale="1x${h}!"; fi
  convert "$img" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -threshold 50% \
    -scale "$scale" -depth 8 txt:- 2>/dev/null |
    awk -F'[,:]' -v axis="$axis" 'NR > 1 {
        p = (axis == "x") ? $1 : $2
        if ($0 !~ /\(255\)|\(255,255,255\)/) {
          if (start == "" || p - last > 10) { if (start != "") print start "-" last; start = p }
          last = p
        }
      }
      END { if (start != "") print start "-" last }'
}

# --- peg colours and the rows of the history list ------------------------------------------

PEGS=()
while read -r peg; do PEGS+=("$peg"); done < <(peg_colours)
[ "${#PEGS[@]}" -eq 3 ] || die "src/rules/Couleurs.h gives ${#PEGS[@]} peg colours, not 3"
YELLOW=${PEGS[0]}
RED=${PEGS[1]}
BLUE=${PEGS[2]}
LIST_BG="239 239 239" # the list's background, the toolkit's button face
# The four selectors' centres in the client area, and the history list: its place, its rows'
# height, and its sunken frame, 2 pixels wide.
SEL_XY=()
for shape in Shape1 Shape2 Shape3 Shape4; do SEL_XY+=("$(centre_of Unit1 "$shape")"); done
read -r LIST_X LIST_Y < <(dfm_value Unit1 ListBox1 Left Top)
ROW_H=$(dfm_value Unit1 ListBox1 ItemHeight)
LIST_FRAME=2

colour_name() {
  case "$1" in
    "$YELLOW") echo yellow ;; "$RED") echo red ;; "$BLUE") echo blue ;; "$LIST_BG") echo list-background ;;
    *) echo "($1)" ;;
  esac
}

next_colour() {
  case "$1" in
    "$YELLOW") echo "$RED" ;; "$RED") echo "$BLUE" ;; *) echo "$YELLOW" ;;
  esac
}

# window_xy X Y: a point of the main window's client area in the window's coordinates.
window_xy() { echo $((LEFT + $1)) $((TOP + $2)); }
# Window coordinates of a selector's centre, a row's disc centre, a row's top-left corner; the
# row painter puts disc I's box, 21 x 20, at (35 + 40 I, 1) in its row.
selector_xy() { window_xy ${SEL_XY[$1]}; }
row_left() { echo $((LEFT + LIST_X + LIST_FRAME)); }
row_top() { echo $((TOP + LIST_Y + LIST_FRAME + ROW_H * ($1 - 1))); }
disc_xy() { echo $(($(row_left) + 35 + 10 + 40 * $2)) $(($(row_top "$1") + 11)); }

click_at() { # X Y [BUTTON] in window coordinates of the main window
  xdotool mousemove --window "$WIN" "$1" "$2" click "${3:-1}"
}

# click_selector I [BUTTON]: clicks selector I (0..3) and waits until it shows the next colour;
# then E2E_CLICK_GAP seconds more, when it is set, so that the next click is never taken for the
# second of a double click.
click_selector() {
  local i=$1 button=${2:-1} before after xy
  xy=$(selector_xy "$i")
  shot || die "no screenshot"
  before=$(rgb "$SHOT" $xy)
  after=$(next_colour "$before")
  click_at $xy "$button"
  if ! wait_for "$E2E_TIMEOUT" window_pixel_near $xy $after; then
    fail "selector $((i + 1)) stayed $(colour_name "$before") after a click of button $button" \
      "(expected $(colour_name "$after"))"
    return 1
  fi
  [ -z "${E2E_CLICK_GAP:-}" ] || sleep "$E2E_CLICK_GAP"
}

check_selectors() { # C1 C2 C3 C4
  local want=("$@") i got
  shot || die "no screenshot"
  for i in 0 1 2 3; do
    got=$(rgb "$SHOT" $(selector_xy "$i"))
    near "$got" ${want[i]} 4 ||
      fail "selector $((i + 1)) is $(colour_name "$got"), expected $(colour_name "${want[i]}")"
  done
}

# row_shows N C1 C2 C3 C4: the four disc centres of row N have those colours.
row_shows() {
  local n=$1 i
  shift
  local want=("$@")
  for i in 0 1 2 3; do
    near "$(rgb "$SHOT" $(disc_xy "$n" "$i"))" ${want[i]} || return 1
  done
}

first_row_is() { shot && row_shows 1 "$@"; } # C1 C2 C3 C4, on a fresh screenshot
list_is_empty() { first_row_is "$LIST_BG" "$LIST_BG" "$LIST_BG" "$LIST_BG"; }

# set_first_guess: from the start (yellow red blue yellow), the selectors set to red yellow blue
# red with the left, right and middle buttons alike, the third one all the way round; the guess
# in GUESS.
set_first_guess() {
  check_selectors "$YELLOW" "$RED" "$BLUE" "$YELLOW"
  click_selector 0 1                                             # yellow -> red
  click_selector 1 1 && click_selector 1 3                       # red -> blue -> yellow
  click_selector 2 1 && click_selector 2 3 && click_selector 2 2 # blue -> yellow -> red -> blue
  click_selector 3 3                                             # yellow -> red
  GUESS=("$RED" "$YELLOW" "$BLUE" "$RED")
  check_selectors "${GUESS[@]}"
}

# check_main_window_blocked: while a modal window is up, a click on the main window's first
# selector changes nothing.
check_main_window_blocked() {
  local before
  shot || die "no screenshot"
  before=$(rgb "$SHOT" $(selector_xy 0))
  click_at $(selector_xy 0)
  sleep 1
  shot || die "no screenshot"
  near "$(rgb "$SHOT" $(selector_xy 0))" $before 4 ||
    fail "a click on the main window changed selector 1 while the about window was up"
}

row_description() {
  local n=$1 i out=
  for i in 0 1 2 3; do out+="$(colour_name "$(rgb "$SHOT" $(disc_xy "$n" "$i"))") "; done
  echo "${out% }"
}

# The box of a row's number ("001"), from row-left+3, 26x18 below the row's top.
number_box() { echo 26 18 $(($(row_left) + 3)) $(($(row_top "$1") + 3)); }

row_has_number_ink() { [ "$(darkest "$SHOT" $(number_box "$1"))" -lt 100 ]; }

# --- menus and windows ---------------------------------------------------------------------

# The menu bar's commands from left to right, MENU_X[0..]: by their names when the accessibility
# bus is up, else by where their words are drawn.
read_menu_bar() {
  local runs run name box geo
  if [ -n "$A11Y_PID" ]; then
    geo=$(xdotool getwindowgeometry --shell "$WIN") || die "no geometry for the main window"
    eval "$geo"
    MENU_X=()
    for name in Fichier "Règle du jeu" "A propos"; do
      box=($(a11y extents "menu item" "$name")) || die "no menu item \"$name\" for the screen reader"
      MENU_X+=($((box[0] + box[2] / 2 - X)))
    done
    return 0
  fi
  shot || die "no screenshot"
  runs=$(ink_runs "$SHOT" "$WIN_W" "$TOP" 0 0 x)
  MENU_X=()
  for run in $runs; do MENU_X+=($(((${run%-*} + ${run#*-}) / 2))); done
  [ "${#MENU_X[@]}" -eq 3 ] ||
    die "the menu bar shows ${#MENU_X[@]} commands, expected Fichier, Règle du jeu, A propos"
}

click_menu_bar() { # 0: Fichier, 1: Règle du jeu, 2: A propos
  click_at "${MENU_X[$1]}" $((TOP / 2))
}

# A window of the game other than the main one, mapped: the drop-down menu.
find_popup() {
  POPUP=$(xdotool search --onlyvisible --class '^folvane$' 2>/dev/null | grep -vx "$WIN" | head -n1)
  [ -n "$POPUP" ]
}

# fichier_item first|last: opens "Fichier" and clicks its first ("Nouvelle partie") or last
# ("Quitter") command, found by where their text is drawn in the drop-down.
fichier_item() {
  local which=$1 runs run pw ph geo box name
  click_menu_bar 0
  wait_for "$E2E_TIMEOUT" find_popup || { fail "\"Fichier\" opened no drop-down menu"; return 1; }
  if [ -n "$A11Y_PID" ]; then
    if [ "$which" = first ]; then name="Nouvelle partie"; else name=Quitter; fi
    box=($(a11y extents "menu item" "$name")) ||
      { fail "the Fichier drop-down shows no \"$name\" to the screen reader"; return 1; }
    xdotool mousemove $((box[0] + box[2] / 2)) $((box[1] + box[3] / 2)) click 1
    return 0
  fi
  geo=$(xdotool getwindowgeometry --shell "$POPUP") && eval "$geo"
  pw=$WIDTH
  ph=$HEIGHT
  wait_for "$E2E_TIMEOUT" popup_has_two_items "$pw" "$ph" ||
    { fail "the Fichier drop-down does not show two commands"; return 1; }
  if [ "$which" = first ]; then run=${POPUP_RUNS[0]}; else run=${POPUP_RUNS[1]}; fi
  xdotool mousemove --window "$POPUP" $((pw / 2)) $(((${run%-*} + ${run#*-}) / 2)) click 1
}

popup_has_two_items() {
  local pw=$1 ph=$2 run
  shot "$POPUP" || return 1
  POPUP_RUNS=()
  # Inside the border; a separator's thin line is no command.
  for run in $(ink_runs "$SHOT" $((pw - 8)) $((ph - 6)) 4 3 y); do
    [ $((${run#*-} - ${run%-*})) -ge 4 ] && POPUP_RUNS+=("$((${run%-*} + 3))-$((${run#*-} + 3))")
  done
  [ "${#POPUP_RUNS[@]}" -eq 2 ]
}

# quit_by_keys [WHAT]: Alt+F opens the Fichier menu, Q ends the game, which must end with code 0;
# WHAT names the run in the messages.
quit_by_keys() {
  xdotool key --clearmodifiers alt+f
  if wait_for "$E2E_TIMEOUT" find_popup; then
    xdotool key --clearmodifiers q
    expect_exit_code 0
  else
    fail "${1:+[$1] }Alt+F opened no Fichier menu"
  fi
}

# check_rules_opened PATH: "Règle du jeu" (menu bar item 1) hands the desktop the file URL of the
# rules document at PATH.
check_rules_opened() {
  local want=$1 url decoded
  click_menu_bar 1
  if ! wait_for "$E2E_TIMEOUT" xdg_has_calls 1; then
    fail "\"Règle du jeu\" handed nothing to the desktop (xdg-open) within ${E2E_TIMEOUT}s"
    return 1
  fi
  url=$(sed -n 1p "$XDG_LOG")
  decoded=$(url_decode "$url")
  case "$decoded" in
    file://*) [ "${decoded#file://}" -ef "$want" ] ||
      fail "\"Règle du jeu\" opened \"$decoded\", not $want" ;;
    *) fail "\"Règle du jeu\" opened \"$url\", not a file URL of $(basename "$want")" ;;
  esac
}

# The text of a URL with its %XX escapes decoded.
url_decode() { printf '%b' "${1//%/\\x}"; }

xdg_calls() { [ -s "$XDG_LOG" ] && wc -l <"$XDG_LOG" || echo 0; }
xdg_has_calls() { [ "$(xdg_calls)" -ge "$1" ]; }

# --- what a screen reader sees: a session bus and an accessibility bus of the test's own -------

# The Python that has Debian's accessibility modules (pyatspi), whatever python3 comes first.
A11Y_PYTHON=/usr/bin/python3

# start_session_bus [ADDRESS]: a private D-Bus session, listening at ADDRESS if given. What it
# starts on demand (the accessibility bus a screen reader asks for, the settings' service) is in
# its process group, and goes with it.
start_session_bus() {
  local out
  need dbus-daemon dbus-send
  out=$(dbus-daemon --session --fork --nopidfile ${1:+"--address=$1"} --print-address=1 --print-pid=1) ||
    die "no D-Bus session bus"
  DBUS_SESSION_BUS_ADDRESS=$(printf '%s\n' "$out" | sed -n 1p)
  SESSION_BUS_PID=$(printf '%s\n' "$out" | sed -n 2p)
  echo "$SESSION_BUS_PID" >"$E2E_DIR/bus.pid"
  export DBUS_SESSION_BUS_ADDRESS
}

# start_accessibility [ADDRESS]: a private D-Bus session (listening at ADDRESS if given) and the
# accessibility bus on it, up before the game as on a desktop that starts it with the session;
# the game started after it shows its accessibility tree there. The desktop's screen reader
# switch is off until the test turns it on (reader_switch).
start_accessibility() {
  local launcher=/usr/libexec/at-spi-bus-launcher
  need setsid
  [ -x "$launcher" ] || die "no $launcher (Debian package at-spi2-core)"
  "$A11Y_PYTHON" -c 'import pyatspi' 2>/dev/null || die "no pyatspi for $A11Y_PYTHON (python3-pyatspi)"
  start_session_bus "$@"
  # In a session of its own, so that the bus it starts and the registry go with it.
  setsid "$launcher" --launch-immediately >"$E2E_DIR/at-spi.log" 2>&1 &
  A11Y_PID=$!
  echo "$A11Y_PID" >"$E2E_DIR/a11y.pid"
  wait_for "$E2E_TIMEOUT" accessibility_bus_up || die "the accessibility bus did not start"
  log "accessibility bus on the session bus $DBUS_SESSION_BUS_ADDRESS"
}

# reader_switch on|off: the desktop's screen reader switch (org.a11y.Status ScreenReaderEnabled),
# as the desktop's settings turn it when its screen reader is turned on or off.
reader_switch() {
  local value=false
  [ "$1" = on ] && value=true
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:$value >/dev/null || die "the screen reader switch could not be turned $1"
}

# stop_accessibility: the accessibility bus and the session bus go, with all they started.
stop_accessibility() {
  stop_group "$A11Y_PID"
  stop_group "$SESSION_BUS_PID"
  A11Y_PID=
  SESSION_BUS_PID=
  rm -f "$E2E_DIR/a11y.pid" "$E2E_DIR/bus.pid"
  unset DBUS_SESSION_BUS_ADDRESS
}

accessibility_available() {
  command -v dbus-daemon >/dev/null && command -v dbus-send >/dev/null &&
    [ -x /usr/libexec/at-spi-bus-launcher ] && "$A11Y_PYTHON" -c 'import pyatspi' 2>/dev/null
}

accessibility_bus_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

# a11y ARGS...: what tests/e2e/a11y.py says of the game's accessibility tree.
a11y() { "$A11Y_PYTHON" "$(dirname "${BASH_SOURCE[0]}")/a11y.py" "$@"; }

# find_about: the about window, shown, into ABOUT; about_gone: it is not shown.
find_about() {
  ABOUT=$(xdotool search --onlyvisible --name '^à propos de$' 2>/dev/null | head -n1)
  [ -n "$ABOUT" ]
}
about_gone() { ! find_about; }
