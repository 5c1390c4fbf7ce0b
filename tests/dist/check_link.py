#!/usr/bin/env python3
"""Checks that a file is a shell link whose target names the given file.

usage: check_link.py LINK TARGET_NAME
"""
import struct
import sys

LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")


def main(path, target):
    with open(path, "rb") as f:
        data = f.read()
    size, = struct.unpack_from("<I", data, 0) if len(data) >= 4 else (0,)
    if size != 0x4C or data[4:20] != LINK_CLSID:
        sys.exit("%s: not a shell link (%d bytes)" % (path, len(data)))
    name = target.lower()
    text = data.lower()
    if name.encode("ascii") not in text and name.encode("utf-16-le") not in text:
        sys.exit("%s: the link does not name %s" % (path, target))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
