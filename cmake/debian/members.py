#!/usr/bin/env python3
"""Gives every member of a Debian package (an ar archive) the mode 0644, in place.

Usage: members.py PACKAGE.deb
"""

import sys
from pathlib import Path

HEADER = 60  # name 16, date 12, owner 6, group 6, mode 8, size 10, "`\n"
MODE = slice(40, 48)
SIZE = slice(48, 58)


def main(argv: list[str]) -> int:
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    path = Path(argv[1])
    data = bytearray(path.read_bytes())
    if not data.startswith(b"!<arch>\n"):
        print(f"members.py: {path} is not an ar archive", file=sys.stderr)
        return 1
    position = 8
    while position < len(data):
        header = data[position:position + HEADER]
        if len(header) != HEADER or header[58:60] != b"`\n":
            print(f"members.py: {path} is damaged at byte {position}", file=sys.stderr)
            return 1
        header[MODE] = b"100644  "
        data[position:position + HEADER] = header
        size = int(header[SIZE])
        position += HEADER + size + size % 2
    path.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
