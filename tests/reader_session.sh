#!/bin/bash
# Runs a screen reader test, the command given, in a session of its own: a home, settings and
# runtime folder in a fresh temporary folder, settings kept in memory, and a D-Bus session bus of
# its own (where an accessibility bus starts if anything asks for one), none of the desktop's.
# Everything goes when the command ends, whose exit code this ends with.
# Usage: reader_session.sh COMMAND [ARGS...]
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/folvane-reader.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
export HOME=$root/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache \
  XDG_STATE_HOME=$HOME/.local/state XDG_RUNTIME_DIR=$root/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR" || exit 1
export GSETTINGS_BACKEND=memory
# Whether the toolkit serves screen readers is the game's to decide, as for a player.
unset AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# The bus's own messages go to its log: the program's output is the test's. What the bus starts
# on demand is in its process group, and goes with it.
out=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>"$root/bus.log") ||
  { cat "$root/bus.log" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
bus=$(sed -n 2p <<<"$out")
export DBUS_SESSION_BUS_ADDRESS
trap 'kill -TERM -- "-$bus" 2>/dev/null; rm -rf "$root"' EXIT
"$@"
