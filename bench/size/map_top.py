#!/usr/bin/env python3
"""Sums a GNU ld map of the DLL per output section and per archive or object file.

usage: map_top.py MAP [TOP]
Counts only sections that take room in the file (no .bss, no debug sections).
"""
import collections
import os
import re
import sys

SECTION = re.compile(r"^(\.[\w$.]+)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)")
INPUT = re.compile(r"^ (\S+)\s+0x[0-9a-f]+\s+0x([0-9a-f]+) (.+)$")
CONTINUED = re.compile(r"^\s+0x[0-9a-f]+\s+0x([0-9a-f]+) (.+)$")
NOT_IN_FILE = re.compile(r"^\.(bss|debug|stab|zdebug)|^/")
STREAMS = re.compile(r"^libstdc\+\+\.a\(.*(locale|stream|ios|facet|codecvt|messages|monetary|"
                     r"time_members|numeric_members|collate|ctype|demangle).*\)$")


def owner(path):
    """`libfoo.a(member.o)` as ("libfoo.a", "libfoo.a(member.o)"); an object as itself twice."""
    m = re.match(r"^(.*?\.a)\((.*)\)$", path)
    if m:
        lib = os.path.basename(m.group(1))
        return lib, f"{lib}({m.group(2)})"
    name = os.path.basename(path)
    return name, name


def parse(lines):
    sections = collections.OrderedDict()
    by_lib = collections.Counter()
    by_obj = collections.Counter()
    by_lib_section = collections.Counter()
    current = None
    pending = None  # an input section whose name filled its line
    started = False
    for line in lines:
        line = line.rstrip("\n")
        if line.startswith("Linker script and memory map"):
            started = True
            continue
        if not started:
            continue
        m = SECTION.match(line)
        if m:
            current = m.group(1)
            if not NOT_IN_FILE.match(current):
                sections[current] = int(m.group(2), 16)
            pending = None
            continue
        if current is None or NOT_IN_FILE.match(current):
            continue
        size = path = None
        m = INPUT.match(line)
        if m and not m.group(1).startswith("0x"):
            size, path = int(m.group(2), 16), m.group(3)
        elif pending:
            m = CONTINUED.match(line)
            if m:
                size, path = int(m.group(1), 16), m.group(2)
        pending = None
        if size is None:
            if re.match(r"^ [.\w*$]\S*$", line) and not line.startswith(" *"):
                pending = line.strip()
            continue
        if path.startswith("*fill*") or size == 0:
            continue
        lib, obj = owner(path.strip())
        by_lib[lib] += size
        by_obj[obj] += size
        by_lib_section[(lib, current)] += size
    return sections, by_lib, by_obj, by_lib_section


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        sections, by_lib, by_obj, by_lib_section = parse(f)
    print("section sizes (bytes, as the map lays them out, padded):")
    for name, size in sections.items():
        print(f"  {name:<12} {size:>10}")
    print(f"top {top} archives/objects (bytes, all sections but .bss):")
    for lib, size in by_lib.most_common(top):
        parts = sorted(((s, n) for (l, n), s in by_lib_section.items() if l == lib), reverse=True)
        detail = ", ".join(f"{n} {s}" for s, n in parts[:3])
        print(f"  {size:>10}  {lib}  ({detail})")
    print(f"top {top} archive members:")
    for obj, size in by_obj.most_common(top):
        print(f"  {size:>10}  {obj}")
    # Anything of iostreams or std::locale drags in every facet: this should stay at zero.
    streams = [(o, s) for o, s in by_obj.items() if STREAMS.match(o)]
    print(f"iostream/locale members of libstdc++: {len(streams)}, {sum(s for _, s in streams)} bytes")


if __name__ == "__main__":
    main()
