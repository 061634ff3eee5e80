#!/usr/bin/python3
"""The game as a screen reader sees it, through AT-SPI (pyatspi): its windows, controls and rows
by role and name. A module for the end-to-end tests, and a command for their shell scripts:

    a11y.py extents ROLE NAME   screen box "X Y W H" of the showing object of that role and name
    a11y.py press ROLE NAME     the press action of the object of that role and name, shown or not
    a11y.py tree                every object of the game: role, name, states
"""
import sys
import time

import pyatspi

APP = "FOLVANE"


def app(timeout=20.0):
    """The game's application object on the accessibility bus, once it is there."""
    end = time.monotonic() + timeout
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            try:
                child = desktop.getChildAtIndex(i)
                if child is not None and child.name == APP:
                    return child
            except Exception:  # an application that went meanwhile
                pass
        if time.monotonic() > end:
            raise TimeoutError("no application %r on the accessibility bus" % APP)
        time.sleep(0.2)


def walk(obj):
    """The object and everything under it, depth first; objects that went are left out."""
    yield obj
    try:
        count = obj.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = obj.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child)


def states(obj):
    try:
        return {pyatspi.stateToString(s) for s in obj.getState().getStates()}
    except Exception:
        return set()


def showing(obj):
    return "showing" in states(obj)


def find_all(role, name=None, prefix=None, only_showing=True, root=None):
    """The objects of that role (its AT-SPI name, "push button"...) and name or name prefix."""
    found = []
    for obj in walk(root if root is not None else app()):
        try:
            if obj.getRoleName() != role:
                continue
            text = obj.name
        except Exception:
            continue
        if name is not None and text != name:
            continue
        if prefix is not None and not text.startswith(prefix):
            continue
        if only_showing and not showing(obj):
            continue
        found.append(obj)
    return found


def find(role, name=None, prefix=None, only_showing=True, root=None):
    found = find_all(role, name, prefix, only_showing, root)
    return found[0] if found else None


def wait_for(what, condition, timeout=20.0):
    """condition()'s first true value, looked for until the time is up."""
    end = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except Exception:  # objects replaced while we read them
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError("waited %ss for %s" % (timeout, what))
        time.sleep(0.1)


def desktop_accessibility(on):
    """Turns the desktop's accessibility on or off (org.a11y.Status) as its settings do: on, its
    screen reader switch (ScreenReaderEnabled; the accessibility bus then turns IsEnabled on as
    well); off, both. A switch left on is enough for a program to serve screen readers."""
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for name in ("ScreenReaderEnabled",) if on else ("ScreenReaderEnabled", "IsEnabled"):
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", name, GLib.Variant("b", on))),
                      None, Gio.DBusCallFlags.NONE, -1, None)


class Heard:
    """The names of the objects the game tells screen readers of, as their events come: an object
    taking the reader's focus, or renamed. Events are taken in only while take_in() runs."""

    EVENTS = ("object:state-changed:focused", "object:property-change:accessible-name")

    def __init__(self):
        self.names = []
        pyatspi.Registry.registerEventListener(self._event, *self.EVENTS)

    def _event(self, event):
        if event.type.startswith("object:state-changed") and not event.detail1:
            return  # the focus leaving an object
        try:
            self.names.append(event.source.name)
        except Exception:  # an object that went meanwhile
            self.names.append("")

    def take_in(self):
        """Hands over every event already received."""
        from gi.repository import GLib

        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)


def extents(obj):
    box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def main(argv):
    if len(argv) == 4 and argv[1] == "extents":
        obj = wait_for("a showing %s %r" % (argv[2], argv[3]), lambda: find(argv[2], argv[3]))
        print(*extents(obj))
        return 0
    if len(argv) == 4 and argv[1] == "press":
        obj = wait_for("a %s %r" % (argv[2], argv[3]), lambda: find(argv[2], argv[3], only_showing=False))
        action = obj.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == "Press":
                action.doAction(i)
                return 0
        print("a11y.py: %s %r has no press action" % (argv[2], argv[3]), file=sys.stderr)
        return 1
    if len(argv) == 2 and argv[1] == "tree":
        for obj in walk(app()):
            try:
                print(obj.getRoleName(), repr(obj.name), sorted(states(obj)))
            except Exception:
                pass
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except TimeoutError as e:
        print("a11y.py:", e, file=sys.stderr)
        sys.exit(1)
