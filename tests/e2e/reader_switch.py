#!/usr/bin/python3
"""The desktop's screen reader switch turned on after the game started, then the desktop's
accessibility turned off again, as the events a screen reader receives through AT-SPI show it: once
the switch is on, the keys that move a selector are told to the reader; once accessibility is off
again, they no longer are. The game starts with both off. Usage: reader_switch.py WINDOW (the main window's X id); prints one line a fault.

The game tells the status apart some time after the switch is turned: each step presses keys until
what it waits for is seen, and fails only when the time is up. Whether a key was told is known
without waiting for silence: once the selector's new name is read back from the game, anything the
game said for that key has come before the answer on the same connection (the key's focus is told
when its command is over: a second question follows it).
"""
import subprocess
import sys
import time

import a11y

COLUMNS = {"1": "A", "2": "B", "3": "C", "4": "D"}
TIMEOUT = 20.0


def name_of(column):
    obj = a11y.find("push button", prefix="Pion %s : " % column)
    return obj.name if obj is not None else None


def told(heard, key):
    """Presses the key and says whether the game told a screen reader of the selector it moved."""
    column = COLUMNS[key]
    before = name_of(column)
    heard.names.clear()
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
    a11y.wait_for("selector %s to change from %r" % (column, before), lambda: name_of(column) != before)
    name_of(column)
    heard.take_in()
    return any(name.startswith("Pion %s : " % column) for name in heard.names)


def until(what, keys, wanted, heard):
    """Presses the keys in turn until one is told (wanted True) or one is not (False)."""
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        for key in keys:
            if told(heard, key) == wanted:
                return True
    print("reader_switch.py: FAIL:", what, flush=True)
    return False


def main():
    window = sys.argv[1]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    a11y.app()
    heard = a11y.Heard()
    ok = True
    a11y.desktop_accessibility(True)
    ok &= until("no key was told to the screen reader after the switch was turned on",
                ["1", "2"], True, heard)
    a11y.desktop_accessibility(False)
    ok &= until("every key was still told to the screen reader after accessibility was turned off",
                ["3", "4"], False, heard)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
