#!/usr/bin/python3
# Orca, the screen reader, with a speech client that says nothing: what Orca would say is in its
# debug log ("SPEECH OUTPUT: '...'" lines), written line by line so that nothing is lost when it
# is stopped. Orca refuses to start beside any other Orca of the same user; this one stands aside
# only for an Orca on its own session bus, so that a test runs beside another test's Orca or the
# desktop's own. Usage: orca_silent.py LOG [orca options...]
import builtins
import os
import sys

import speechd


class _Silent:
    """Every call of the speech client is taken and does nothing."""

    def __init__(self, *args, **kwargs):
        pass

    def __getattr__(self, name):
        return lambda *args, **kwargs: None


speechd.SSIPClient = _Silent

LOG = sys.argv[1]
_open = builtins.open


def _line_buffered(file, mode="r", *args, **kwargs):
    if file == LOG and ("w" in mode or "a" in mode):
        return _open(file, mode, buffering=1, encoding="utf-8")
    return _open(file, mode, *args, **kwargs)


builtins.open = _line_buffered

ORCA = "/usr/bin/orca"
_BUS = ("DBUS_SESSION_BUS_ADDRESS=%s" % os.environ.get("DBUS_SESSION_BUS_ADDRESS", "")).encode()


def _on_our_bus(pid):
    try:
        with _open("/proc/%d/environ" % pid, "rb") as environ:
            return _BUS in environ.read().split(b"\0")
    except OSError:  # gone, or not ours to read
        return False


sys.argv = ["orca", "--debug", "--debug-file", LOG, "-d", "braille", "-d", "splash-window"] + sys.argv[2:]
launcher = {"__name__": "orca_launcher", "__file__": ORCA}
with _open(ORCA, encoding="utf-8") as source:
    exec(compile(source.read(), ORCA, "exec"), launcher)
_every_orca = launcher["otherOrcas"]
launcher["otherOrcas"] = lambda: [pid for pid in _every_orca() if _on_our_bus(pid)]
sys.exit(launcher["main"]())
