#!/usr/bin/env python3
"""Fails when an include under src/ runs against the layers.

Each area (a folder of src/) may include its own headers and those of the areas below it in
LAYERS; an include of any other area, a path that climbs out with "..", or a folder missing
from the table is reported.

usage: check_layers.py [SRC_DIR]
"""
import pathlib
import re
import sys

# area: the areas it may include. frame is the bottom; the wizards' areas are the top.
LAYERS = {
    "frame": set(),
    "net": {"frame"},
    "ui": {"frame"},
    "shell": {"frame"},
    "stats": {"frame", "net"},
    "offers": {"frame", "net"},
    "install": {"frame", "ui", "shell", "offers"},
    "uninstall": {"frame", "ui", "shell", "offers"},
    "skin": set(),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCES = {".h", ".hpp", ".c", ".cpp", ".in", ".rc"}


def violations(src):
    src = pathlib.Path(src)
    found = []
    for area_dir in sorted(p for p in src.iterdir() if p.is_dir()):
        area = area_dir.name
        if area not in LAYERS:
            found.append("src/%s: an area the layer table does not list" % area)
            continue
        for path in sorted(area_dir.rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                line = text.count("\n", 0, match.start()) + 1
                where = "%s:%d" % (path.relative_to(src.parent), line)
                if ".." in pathlib.PurePosixPath(target).parts:
                    found.append('%s: "%s" climbs out of its folder' % (where, target))
                    continue
                if "/" not in target:
                    continue  # a file of the build folder or beside this one
                other = target.split("/", 1)[0]
                if other != area and other not in LAYERS.get(area, set()):
                    found.append('%s: %s includes "%s", against the layers' % (where, area, target))
    return found


def main(argv):
    src = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src"
    found = violations(src)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
