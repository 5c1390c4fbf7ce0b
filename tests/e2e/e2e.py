#!/usr/bin/env python3
"""Helpers of the end-to-end driver, standard library only.

  e2e.py pos LAYOUT CONTROL          centre of a floating control, in window coordinates
  e2e.py lnk FILE                    the local target path a shell link holds
  e2e.py pixels PNG X,Y,CLASS ...    checks pixel colour classes; prints each miss
  e2e.py art PNG LAYOUT CONTROL SHOWN OTHER
                                     the control's place in the screenshot shows a frame of
                                     image SHOWN, not of OTHER (the same entry of another
                                     language)
"""
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET


def control_centre(layout, name):
    # Pages float at the window's origin and the controls the driver clicks float inside
    # them, so a control's own pos and size place it.
    for element in ET.parse(layout).iter():
        if element.get("name") != name:
            continue
        if element.get("float") != "true" or not element.get("width") or not element.get("height"):
            sys.exit("%s: %s is not a floating control with a size" % (layout, name))
        x, y = (int(v) for v in element.get("pos").split(",")[:2])
        return x + int(element.get("width")) // 2, y + int(element.get("height")) // 2
    sys.exit("%s: no control named %s" % (layout, name))


def control_rect(layout, name):
    for element in ET.parse(layout).iter():
        if element.get("name") == name:
            x, y = (int(v) for v in element.get("pos").split(",")[:2])
            return x, y, int(element.get("width")), int(element.get("height"))
    sys.exit("%s: no control named %s" % (layout, name))


def rgba(png, x, y, w, h):
    """Rows of (r, g, b, a) of a part of a picture, read through ImageMagick."""
    raw = subprocess.run(["convert", png, "+repage", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                          "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    if len(raw) != w * h * 4:
        sys.exit("%s: %d bytes for a %dx%d part" % (png, len(raw), w, h))
    return [raw[i:i + 4] for i in range(0, len(raw), 4)]


def page_image(layout, name):
    """The background entry of the page that holds the control."""
    tree = ET.parse(layout)
    parents = {child: parent for parent in tree.iter() for child in parent}
    element = next((e for e in tree.iter() if e.get("name") == name), None)
    while element is not None:
        if element.get("bkimage"):
            return element.get("bkimage")
        element = parents.get(element)
    sys.exit("%s: %s lies on no page with a background" % (layout, name))


def check_art(png, layout, control, shown, other):
    x, y, w, h = control_rect(layout, control)
    screen = rgba(png, x, y, w, h)
    # The art as the window composes it over its page (whose pixels there are opaque).
    behind = rgba(os.path.join(os.path.dirname(layout), page_image(layout, control)), x, y, w, h)

    def distance(art_png):
        width = int(subprocess.run(["identify", "-format", "%w", art_png], check=True,
                                   capture_output=True, text=True).stdout)
        best = None
        for frame in range(max(width // w, 1)):  # the strip's state frames: the nearest counts
            art = rgba(art_png, frame * w, 0, w, h)
            total = 0
            for s, a, b in zip(screen, art, behind):
                for i in range(3):
                    total += abs(s[i] - (a[i] * a[3] + b[i] * (255 - a[3])) / 255)
            mean = total / len(screen)
            best = mean if best is None else min(best, mean)
        return best

    near, far = distance(shown), distance(other)
    if not (near < 3 and far > 2 * near + 3):
        print("%s: %s differs from %s by %.1f and from %s by %.1f per pixel"
              % (png, control, shown, near, other, far))
        return 1
    return 0


def link_target(path):
    data = open(path, "rb").read()
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        sys.exit("%s: not a shell link" % path)
    flags = struct.unpack_from("<I", data, 0x14)[0]
    offset = 0x4C
    if flags & 0x01:  # HasLinkTargetIDList
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    if not flags & 0x02:  # HasLinkInfo
        sys.exit("%s: the link holds no local path" % path)
    header_size = struct.unpack_from("<I", data, offset + 4)[0]
    if header_size >= 0x24:  # the Unicode path is there
        start = offset + struct.unpack_from("<I", data, offset + 0x1C)[0]
        end = start
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[start:end].decode("utf-16-le")
    start = offset + struct.unpack_from("<I", data, offset + 0x10)[0]
    return data[start:data.index(b"\0", start)].decode("mbcs" if sys.platform == "win32" else "gbk")


CLASSES = {
    "blue": lambda r, g, b: b > 180 and b > r + 100,
    "dark": lambda r, g, b: max(r, g, b) < 110,
    "light": lambda r, g, b: min(r, g, b) > 200,
    "orange": lambda r, g, b: r > 200 and b < 120,
    "green": lambda r, g, b: g > 150 and r < 100 and b < 150,
}


def check_pixels(png, specs):
    points = [spec.split(",") for spec in specs]
    # One decode of the picture for all the points.
    fmt = "".join("%%[pixel:p{%s,%s}]\n" % (x, y) for x, y, _ in points)
    colours = subprocess.run(["convert", png, "-format", fmt, "info:"],
                             check=True, capture_output=True, text=True).stdout.split()
    if len(colours) != len(points):
        sys.exit("%s: read %d colours for %d points" % (png, len(colours), len(points)))
    misses = 0
    for (x, y, cls), out in zip(points, colours):
        inner = out[out.index("(") + 1:out.index(")")]
        r, g, b = (round(float(v.rstrip("%")) * (2.55 if v.endswith("%") else 1))
                   for v in inner.split(",")[:3])
        if not CLASSES[cls](r, g, b):
            print("%s: pixel %s,%s is %s, not %s" % (png, x, y, out, cls))
            misses += 1
    return misses


def main(argv):
    if len(argv) == 4 and argv[1] == "pos":
        print("%d %d" % control_centre(argv[2], argv[3]))
    elif len(argv) == 3 and argv[1] == "lnk":
        print(link_target(argv[2]))
    elif len(argv) == 7 and argv[1] == "art":
        return check_art(*argv[2:])
    elif len(argv) >= 4 and argv[1] == "pixels":
        return 1 if check_pixels(argv[2], argv[3:]) else 0
    else:
        sys.exit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
