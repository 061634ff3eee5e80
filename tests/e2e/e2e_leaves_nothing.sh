#!/bin/bash
# The game leaves nothing behind. Started from a fresh home folder and a fresh working folder, a
# row played, « Règle du jeu » asked for and "Quitter" chosen by its access keys (Alt+F, Q), it
# ends with exit code 0 having written nothing (no settings, caches or logs of the toolkit, no
# ~/.dbus) and with no process it started still running. Three sessions:
#  - none: no session bus at all, dbus-launch at hand to autolaunch one. The game starts none,
#    and what it opens gets the environment the player gave it (no session bus address);
#  - address: a session bus of the test's own, given by DBUS_SESSION_BUS_ADDRESS;
#  - runtime: the same bus found only where the platform keeps it, $XDG_RUNTIME_DIR/bus.
# With a bus the game is on it (a screen reader sees its menu there) and starts nothing more.
# Whatever it opens is started without what the game tells the toolkit of screen readers.
# The processes the game starts are told by a mark in their environment, which they inherit.
# Usage: e2e_leaves_nothing.sh GAME_EXECUTABLE
. "$(dirname "$0")/lib.sh"

[ $# -eq 1 ] || die "usage: $0 GAME_EXECUTABLE"
GAME=$(realpath "$1")
# What a desktop has, and what would autolaunch a session bus of the game's own.
need dbus-launch dbus-daemon
accessibility_available || die "no accessibility bus to test with (Debian packages: tools/packages.txt)"

start_xvfb
# The desktop's xdg-open, in place: it writes down the session bus address it was given, and
# whether it was told to serve screen readers whatever the desktop says.
mkdir -p "$E2E_DIR/bin"
XDG_LOG=$E2E_DIR/xdg-open.log
BRIDGE_LOG=$E2E_DIR/xdg-open-bridge.log
cat >"$E2E_DIR/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\${DBUS_SESSION_BUS_ADDRESS-unset}" >>'$XDG_LOG'
printf '%s\n' "\${QT_LINUX_ACCESSIBILITY_ALWAYS_ON-unset}" >>'$BRIDGE_LOG'
EOF
chmod +x "$E2E_DIR/bin/xdg-open"
export PATH=$E2E_DIR/bin:$PATH

MARK=FOLVANE_E2E_MARK=$$.$RANDOM
RUNTIME=$XDG_RUNTIME_DIR # the test's own (start_xvfb)

# The processes that carry the mark: the game and whatever it started.
marked_pids() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    grep -qzxF "$MARK" "$environ" 2>/dev/null && echo "$pid"
  done
}

# play SESSION: one game in fresh folders, then what it left.
play() {
  local session=$1 root=$E2E_DIR/$1 leftovers pids pid folders
  local home=$root/home work=$root/work tmp=$root/tmp
  log "--- session bus: $session"
  mkdir -p "$home" "$work" "$tmp"
  # The runtime folder: the game's alone with no bus; with the platform's bus, the bus's socket
  # is there; else the tests' own.
  case "$session" in
    none) XDG_RUNTIME_DIR=$root/runtime ;;
    runtime) XDG_RUNTIME_DIR=$(short_dir) ;;
    *) XDG_RUNTIME_DIR=$RUNTIME ;;
  esac
  export XDG_RUNTIME_DIR
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  : >"$XDG_LOG"
  : >"$BRIDGE_LOG"
  # The toolkit's folders in the home folder, wherever the test's own are.
  E2E_GAME_ENV="-u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME"
  case "$session" in
    none) E2E_GAME_ENV+=" -u DBUS_SESSION_BUS_ADDRESS" ;;
    address) start_accessibility ;;
    runtime)
      start_accessibility "unix:path=$XDG_RUNTIME_DIR/bus"
      E2E_GAME_ENV+=" -u DBUS_SESSION_BUS_ADDRESS"
      ;;
  esac
  E2E_GAME_ENV+=" HOME=$home TMPDIR=$tmp $MARK"
  cd "$work" || die "no working folder $work"
  start_game "$GAME"
  cd "$OLDPWD" || die "no folder $OLDPWD"

  if [ -n "$A11Y_PID" ]; then
    a11y extents "menu item" Fichier >/dev/null ||
      fail "[$session] the game is not on the session bus: a screen reader sees no \"Fichier\""
  fi
  xdotool windowfocus --sync "$WIN" key --clearmodifiers Return
  wait_for "$E2E_TIMEOUT" first_row_is "$YELLOW" "$RED" "$BLUE" "$YELLOW" ||
    fail "[$session] after Enter, row 1 shows $(row_description 1), expected yellow red blue yellow"
  xdotool key --clearmodifiers F1
  if wait_for "$E2E_TIMEOUT" xdg_has_calls 1; then
    if [ "$session" = none ] && [ "$(sed -n 1p "$XDG_LOG")" != unset ]; then
      fail "[$session] « Règle du jeu » was opened with the session bus address" \
        "\"$(sed -n 1p "$XDG_LOG")\", not with the player's environment (none)"
    fi
    [ "$(sed -n 1p "$BRIDGE_LOG")" = unset ] ||
      fail "[$session] « Règle du jeu » was opened with QT_LINUX_ACCESSIBILITY_ALWAYS_ON set"
  else
    fail "[$session] « Règle du jeu » handed nothing to the desktop (xdg-open)"
  fi
  quit_by_keys "$session"
  stop_pid "$GAME_PID"
  GAME_PID=

  # Whatever it started has a moment to go, as it would when the game ends.
  if ! wait_for 5 nothing_marked; then
    pids=$(marked_pids)
    fail "[$session] the game left processes running:" \
      "$(ps -o pid=,args= -p "${pids//$'\n'/,}" | tr '\n' ';')"
    for pid in $pids; do stop_pid "$pid"; done
  fi
  folders=("$home" "$work" "$tmp")
  # With no bus, the runtime folder is the game's alone: nothing there either.
  [ "$session" = none ] && folders+=("$XDG_RUNTIME_DIR")
  leftovers=$(find "${folders[@]}" -mindepth 1 | sed "s|^$root/||")
  [ -z "$leftovers" ] || fail "[$session] the game left files behind: $(tr '\n' ' ' <<<"$leftovers")"
  stop_accessibility
}

nothing_marked() { [ -z "$(marked_pids)" ]; }
first_row_is() { shot && row_shows 1 "$@"; }

# The session bus is this script's to start (lib.sh's start_game reads this).
# shellcheck disable=SC2034
E2E_ACCESSIBILITY=off
play none
play address
play runtime
