#!/usr/bin/env python3
"""The web fonts of the game in a browser: the four faces of Liberation Sans (Debian's
fonts-liberation), which stand in for "MS Sans Serif" and "Arial", cut down to the characters the
game can show and written as WOFF2.

The characters: every text of the game's window descriptions (src/forms/*.dfm) and every string
of its sources (the rules' row texts and spoken names, the messages), with printable ASCII, the
letters of French and its punctuation. A character the game shows that the font lacks stops the
build.

The fonts' licence lets a modified version be given out only under other names: the files and
the fonts' own names say "FOLVANE Sans". The same sources and fonts give the same bytes: the
fonts keep their own date, and nothing of the build is written in them.

    fonts.py OUT_DIR FONTS_DIR SOURCE...
"""
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FACES = {
    "regular": "LiberationSans-Regular.ttf",
    "bold": "LiberationSans-Bold.ttf",
    "italic": "LiberationSans-Italic.ttf",
    "bolditalic": "LiberationSans-BoldItalic.ttf",
}
FAMILY = "FOLVANE Sans"

# What any text of the game may hold besides what its sources show.
FRENCH = "àâäæçéèêëîïôöœùûüÿÀÂÄÆÇÉÈÊËÎÏÔÖŒÙÛÜŸ«»‘’“”…–—€°\u00a0"
# What the page itself draws in these fonts: the close box of a window's caption, the sign of an
# error's message box (without it there, the browser would look for another font on the system).
PAGE = "\u00d7"
BASE = {chr(c) for c in range(0x20, 0x7F)} | set(FRENCH) | set(PAGE)

# The characters 128 to 159 of the Windows code page the descriptions are written in.
CP1252 = bytes(range(0x80, 0xA0)).decode("cp1252", errors="replace")


def description_texts(text):
    """The strings of a window description: 'quoted' runs and #NNN characters, as the layer's
    reader reads them (#NNN a character of the Windows code page below 160, a code point above)."""
    for match in re.finditer(r"(?:'(?:[^']|'')*'|#\d+)+", text):
        out = []
        for part in re.finditer(r"'((?:[^']|'')*)'|#(\d+)", match.group(0)):
            if part.group(2) is not None:
                code = int(part.group(2))
                out.append(CP1252[code - 0x80] if 0x80 <= code < 0xA0 else chr(code))
            else:
                out.append(part.group(1).replace("''", "'"))
        yield "".join(out)


def source_strings(text):
    """The string literals of a C++ source, its comments left out."""
    i, n = 0, len(text)
    while i < n:
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif text[i] == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif text[i] == '"':
            j, out = i + 1, []
            while j < n and text[j] != '"':
                if text[j] == "\\":
                    j += 1
                out.append(text[j])
                j += 1
            yield "".join(out)
            i = j + 1
        else:
            i += 1


def shown_characters(sources):
    shown = set()
    for source in sources:
        path = pathlib.Path(source)
        if path.suffix == ".dfm":
            texts = description_texts(path.read_text(encoding="cp1252"))
        else:
            texts = source_strings(path.read_text(encoding="utf-8"))
        for t in texts:
            shown.update(c for c in t if c.isprintable() or c == "\u00a0")
    return shown


def renamed(font):
    """The font under the game's name for it, its notices (copyright, trademark, licence) kept."""
    names = font["name"]
    for record in names.names:
        if record.nameID in (1, 3, 4, 6, 16, 18, 21):
            text = record.toUnicode()
            text = text.replace("Liberation Sans", FAMILY).replace("LiberationSans", "FOLVANESans")
            record.string = text
    return font


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    out, fonts = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    wanted = BASE | shown_characters(sys.argv[3:])
    out.mkdir(parents=True, exist_ok=True)
    for face, file in FACES.items():
        font = TTFont(fonts / file, recalcTimestamp=False)
        missing = sorted(c for c in wanted if ord(c) not in font.getBestCmap())
        if missing:
            sys.exit(f"{file} lacks {' '.join(f'U+{ord(c):04X} {c}' for c in missing)}")
        options = subset.Options()
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.notdef_outline = True
        options.recalc_timestamp = False
        options.drop_tables += ["FFTM"]  # the maker's own time stamps
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(ord(c) for c in wanted))
        subsetter.subset(font)
        font = renamed(font)
        font.flavor = "woff2"
        font.save(out / f"folvane-sans-{face}.woff2", reorderTables=True)
    print(f"{len(FACES)} faces of {len(wanted)} characters in {out}")


if __name__ == "__main__":
    main()
