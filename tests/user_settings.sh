#!/bin/bash
# The user's own desktop settings before the tests that run screen readers and after them: those
# tests keep settings of their own, and leave the user's as they found them. What such a test would
# write where it reached the user's settings is the desktop's accessibility switches (the
# accessibility bus and Orca turn them on), into the settings database (dconf's): the switches must
# read as they did, and a database that was not there must not have appeared. Nothing else is
# compared, which the desktop itself may change while the tests run.
# Usage: user_settings.sh record|compare STATE_FILE
set -u
[ $# -eq 2 ] || { echo "usage: $0 record|compare STATE_FILE" >&2; exit 2; }

state() {
  local db=${XDG_CONFIG_HOME:-$HOME/.config}/dconf/user scratch
  if [ -e "$db" ]; then echo "$db: there"; else echo "$db: not there"; fi
  # Read from the database itself: no session bus, whose absence could start one, and a runtime
  # folder of our own for what the settings' reader keeps there.
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/folvane-settings.XXXXXX") || return 1
  DBUS_SESSION_BUS_ADDRESS=disabled: XDG_RUNTIME_DIR=$scratch GSETTINGS_BACKEND=dconf \
    /usr/bin/python3 - 2>/dev/null <<'PY'
from gi.repository import Gio

source = Gio.SettingsSchemaSource.get_default()
for schema, key in (("org.gnome.desktop.interface", "toolkit-accessibility"),
                    ("org.gnome.desktop.a11y.applications", "screen-reader-enabled")):
    if source is not None and source.lookup(schema, True) is not None:
        print("%s %s: %s" % (schema, key, Gio.Settings.new(schema).get_value(key)))
PY
  rm -rf "$scratch"
}

case "$1" in
  record) state >"$2" ;;
  compare)
    [ -f "$2" ] || { echo "nothing recorded in $2" >&2; exit 1; }
    if ! diff -u --label before "$2" --label after <(state); then
      echo "the user's own settings changed while the tests ran (above)" >&2
      exit 1
    fi
    echo "the user's own settings are as they were: $(tr '\n' ';' <"$2")"
    ;;
  *) echo "usage: $0 record|compare STATE_FILE" >&2; exit 2 ;;
esac
