#!/usr/bin/python3
# Orca, the screen reader, with a speech client that says nothing: what Orca would say is in its
# debug log ("SPEECH OUTPUT: '...'" lines), written line by line so that nothing is lost when it
# is stopped. Usage: orca_silent.py LOG [orca options...]
import builtins
import runpy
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
sys.argv = ["orca", "--debug", "--debug-file", LOG, "-d", "braille", "-d", "splash-window"] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
