#!/usr/bin/python3
"""A whole game played with the keyboard alone and read only through AT-SPI, as a blind player
with a screen reader plays it: the selectors set with 1 to 4 (the keypad once), Enter validates
and the new row is read and checked against the rules' scoring once the code is revealed (S); a
new game (N); the about window opened with P and closed with Escape, then with Enter; the game
quit with Alt+F, Q. Usage: blind.py WINDOW (the main window's X id); prints one line a fault.
"""
import re
import subprocess
import sys
import time

import a11y

COLOURS = ["jaune", "rouge", "bleu"]
FAULTS = []


def fault(text):
    FAULTS.append(text)
    print("blind.py: FAIL:", text, flush=True)


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        time.sleep(0.15)


def selector(column):
    return a11y.find("push button", prefix="Pion %s : " % column)


def colour_of(column):
    obj = selector(column)
    return obj.name.split(" : ", 1)[1] if obj is not None else None


def history():
    return a11y.find("list", "Historique")


def rows():
    lst = history()
    return [lst.getChildAtIndex(i).name for i in range(lst.childCount)] if lst else None


def wait(what, condition, timeout=20.0):
    try:
        return a11y.wait_for(what, condition, timeout)
    except TimeoutError as e:
        fault(str(e))
        return None


def score(guess, code):
    """The value of a guess: 2 a peg in its place, 1 a further peg of a colour the code holds."""
    exact = sum(g == c for g, c in zip(guess, code))
    common = sum(min(guess.count(c), code.count(c)) for c in set(guess))
    return 2 * exact + (common - exact)


ROW = re.compile(r"^(\d{3}) : (\w+), (\w+), (\w+), (\w+), (valeur \d|gagné|solution)$")


def main():
    window = sys.argv[1]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    a11y.app()
    frame = wait("the frame \"FOLVANE 1.3\"", lambda: a11y.find("frame", "FOLVANE 1.3"))
    if frame is None:
        return 1

    # The selectors as the game starts, then moved with the keys: what they are named after.
    start = [colour_of(c) for c in "ABCD"]
    if start != ["jaune", "rouge", "bleu", "jaune"]:
        fault("the selectors start as %s" % start)
    presses = {"A": ["1"], "B": ["2", "2"], "C": ["KP_3"], "D": ["4", "4", "4"]}
    guess = []
    for i, column in enumerate("ABCD"):
        key(*presses[column])
        want = COLOURS[(COLOURS.index(start[i]) + len(presses[column])) % 3]
        got = wait("selector %s to be %s" % (column, want), lambda c=column, w=want: colour_of(c) == w)
        if got:
            guess.append(want)
            # What changed takes the reader's focus, which is what a screen reader speaks, once
            # the key's command is over.
            wait("selector %s to be the one the reader is told of" % column,
                 lambda c=column: "focused" in a11y.states(selector(c)))
        else:
            fault("selector %s is %s after %s" % (column, colour_of(column), presses[column]))
    if len(guess) != 4:
        return 1

    # Validate: the new row, spoken as the rules say it; it has the reader's focus.
    key("Return")
    if wait("a first row", lambda: len(rows()) == 1):
        first = rows()[0]
        m = ROW.match(first)
        if not m or list(m.group(2, 3, 4, 5)) != guess:
            fault("row 1 reads %r after the guess %s" % (first, guess))
        wait("the new row to be the one the reader is told of",
             lambda: "focused" in a11y.states(history().getChildAtIndex(0)))
    else:
        return 1

    # Reveal: the code, and the first row's value checked against it.
    key("s")
    if wait("a second row", lambda: len(rows()) == 2):
        m = ROW.match(rows()[1])
        if not m or m.group(1) != "002" or m.group(6) != "solution":
            fault("row 2 reads %r after S" % rows()[1])
        else:
            code = list(m.group(2, 3, 4, 5))
            value = score(guess, code)
            said = ROW.match(rows()[0]).group(6)
            expected = "gagné" if value == 8 else "valeur %d" % value
            if said != expected:
                fault("row 1 says %r, the rules give %r for %s against %s" % (said, expected, guess, code))

    # A new game: the list empties, the selectors come back.
    key("n")
    wait("the list to empty", lambda: rows() == [])
    wait("the selectors to start again", lambda: [colour_of(c) for c in "ABCD"] == start)

    # The about window, a modal dialog: P opens it, Escape and then Enter close it.
    for closing in ["Escape", "Return"]:
        key("p")
        dialog = wait("the dialog \"à propos de\"", lambda: a11y.find("dialog", "à propos de"))
        if dialog is None:
            return 1
        if "modal" not in a11y.states(dialog):
            fault("the about window is not modal")
        if a11y.find("push button", "Fermer", root=dialog) is None:
            fault("the about window has no \"Fermer\" button")
        key(closing)
        wait("%s to close the about window" % closing, lambda: a11y.find("dialog", "à propos de") is None)

    # The game goes on, then Alt+F, Q quits it (the shell script checks how it ended).
    key("1")
    wait("selector A to answer again", lambda: colour_of("A") == "rouge")
    key("alt+f")
    wait("the Fichier menu", lambda: a11y.find("menu item", "Quitter"))
    key("q")
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main())
