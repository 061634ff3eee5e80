#!/usr/bin/env python3
"""The zip a Windows player unpacks, the same bytes from every build of one commit.

Usage: zip.py OUTPUT EPOCH FOLDER FILE...

Each FILE goes into FOLDER/ under its own name, after the folder's entry and in the order of
their names. Every entry is dated EPOCH (seconds since 1970, UTC; a zip's dates start in 1980),
the program readable and runnable by all (0755), the other files readable (0644). No owner, no
time zone and no access or change times of the machine go in, as other zip makers write them.
"""

import sys
import time
import zipfile
from pathlib import Path


def entry(name: str, epoch: int, mode: int) -> zipfile.ZipInfo:
    stamp = time.gmtime(max(epoch, 315532800))  # 1980-01-01, the first date a zip can hold
    info = zipfile.ZipInfo(name, date_time=stamp[:6])
    info.create_system = 3  # Unix: the upper half of the attributes is the file's mode
    info.external_attr = mode << 16
    if name.endswith("/"):
        info.external_attr |= 0x10  # the MS-DOS attribute of a folder
    else:
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main(argv: list[str]) -> int:
    if len(argv) < 5 or not argv[2].isdigit():
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    output, epoch, folder = Path(argv[1]), int(argv[2]), argv[3]
    files = sorted((Path(f) for f in argv[4:]), key=lambda p: p.name)
    partial = output.with_name(output.name + ".part")
    with zipfile.ZipFile(partial, "w") as archive:
        archive.writestr(entry(folder + "/", epoch, 0o40755), b"")
        for path in files:
            mode = 0o100755 if path.suffix.lower() == ".exe" else 0o100644
            archive.writestr(entry(f"{folder}/{path.name}", epoch, mode), path.read_bytes(),
                             compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    partial.replace(output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
