#!/usr/bin/env python3
"""Checks a skin folder and packs it into the zip that the plug-in embeds.

usage: pack_skin.py [--entries FILE] [--texts TEXTS.json] SKIN_DIR [OUT.zip]

The entries file lists every package entry the plug-in looks up: "name" for a layout,
"name width height alpha" (alpha yes/no) for an image. The folder passes when each entry is
there, each image is an 8-bit PNG of the listed size with or without alpha as listed, each
layout is well-formed XML, and every image a layout names is a listed entry whose size holds
the parts the layout cuts from it. Without OUT only the check runs. Other files in the folder
are not packed. Standard library only, so any Python 3 can run the build.

With TEXTS (the language tables as tools/lang/texts.py writes them) every text of a layout
must carry a textid that the tables hold. A folder named by a language tag (en-US) holds that
language's own art: images under their entry names, checked as the entries are, packed into
OUT-<tag>.zip beside OUT (skin-en-US.zip); the plug-in shows the entry itself where it has none.

An image may come with art for denser screens beside it: "<stem>@1.5x.png" and
"<stem>@2x.png". Each is optional; when there, it is checked like its 1x entry, at the 1x size
times its scale (halves rounded up, as the plug-in scales) and with the same alpha, and packed.

The zip is byte-for-byte reproducible: entries in sorted order, deflated at level 9, with a
fixed time stamp and fixed attributes, no folders and no comment.
"""
import argparse
import json
import os
import re
import struct
import sys
import xml.parsers.expat
import zipfile
import zlib

DEFAULT_ENTRIES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src",
                               "skin", "entries.txt")
FIXED_TIME = (1980, 1, 1, 0, 0, 0)
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
COLOR_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
IMAGE_KEY = re.compile(r"(\w+)='([^']*)'")
LANGUAGE_TAG = re.compile(r"^[a-z]{2}-[A-Z]{2}$")
# Name suffix of scaled art and its scale as a fraction.
SCALES = (("@1.5x", 3, 2), ("@2x", 2, 1))


class SkinError(Exception):
    pass


class Entry:
    def __init__(self, name, size=None, alpha=None):
        self.name, self.size, self.alpha = name, size, alpha

    @property
    def is_image(self):
        return self.size is not None


def scaled_name(name, suffix):
    stem, ext = os.path.splitext(name)
    return stem + suffix + ext


def scaled_side(value, num, den):
    return (2 * value * num + den) // (2 * den)


def scaled_entries(skin_dir, entries):
    """The optional scaled art present in the folder, as entries with their wanted sizes."""
    found = []
    for e in entries:
        if not e.is_image:
            continue
        for suffix, num, den in SCALES:
            name = scaled_name(e.name, suffix)
            if os.path.isfile(os.path.join(skin_dir, name)):
                size = tuple(scaled_side(v, num, den) for v in e.size)
                found.append(Entry(name, size, e.alpha))
    return found


def read_entries(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            name = fields[0]
            where = f"{path}:{number}"
            if "/" in name or "\\" in name or name in (".", ".."):
                raise SkinError(f"{where}: entry names are bare file names: {name}")
            if any(e.name == name for e in entries):
                raise SkinError(f"{where}: {name} is listed twice")
            if any(os.path.splitext(name)[0].endswith(suffix) for suffix, _, _ in SCALES):
                raise SkinError(f"{where}: {name} is named like scaled art; list its 1x image")
            if len(fields) == 1:
                entries.append(Entry(name))
            elif len(fields) == 4 and fields[1].isdigit() and fields[2].isdigit() \
                    and fields[3] in ("yes", "no"):
                entries.append(Entry(name, (int(fields[1]), int(fields[2])), fields[3] == "yes"))
            else:
                raise SkinError(f"{where}: expected 'name' or 'name width height yes|no'")
    return entries


def _adam7_bytes(width, height, channels):
    """Filtered data length of an interlaced 8-bit image: one filter byte per row per pass."""
    total = 0
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4),
                           (1, 0, 2, 2), (0, 1, 1, 2)):
        w = (width - x0 + dx - 1) // dx
        h = (height - y0 + dy - 1) // dy
        if w > 0 and h > 0:
            total += h * (1 + w * channels)
    return total


def png_info(data):
    """(width, height, has_alpha) of an 8-bit PNG whose chunks and pixel data are intact."""
    if not data.startswith(PNG_SIGNATURE):
        raise SkinError("not a PNG file")
    pos, ihdr, idat, has_trns = len(PNG_SIGNATURE), None, [], False
    while True:
        if pos + 8 > len(data):
            raise SkinError("PNG ends before its IEND chunk")
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length or pos + 12 + length > len(data):
            raise SkinError(f"PNG chunk {kind!r} is cut short")
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise SkinError(f"PNG chunk {kind.decode('latin-1')} has a wrong CRC")
        if ihdr is None and kind != b"IHDR":
            raise SkinError("PNG does not start with IHDR")
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"tRNS":
            has_trns = True
        elif kind == b"IEND":
            break
        pos += 12 + length
    width, height, depth, color, _, _, interlace = ihdr
    if depth != 8:
        raise SkinError(f"{depth} bits per channel, 8 wanted")
    if color not in (2, 6):
        raise SkinError(f"PNG colour type {color}; RGB (2) or RGBA (6) wanted")
    if has_trns:
        raise SkinError("transparency must be an alpha channel, not a tRNS chunk")
    channels = COLOR_CHANNELS[color]
    try:
        pixels = zlib.decompress(b"".join(idat))
    except zlib.error as e:
        raise SkinError(f"PNG pixel data does not inflate: {e}") from None
    want = _adam7_bytes(width, height, channels) if interlace else height * (1 + width * channels)
    if len(pixels) != want:
        raise SkinError(f"PNG pixel data holds {len(pixels)} bytes, {want} expected")
    return width, height, color == 6


def image_value(value):
    """(entry name, source rectangle or None) of a layout image attribute."""
    if "=" not in value:
        return value.strip(), None
    keys = dict(IMAGE_KEY.findall(value))
    if "file" not in keys:
        raise SkinError(f"image value without file='...': {value}")
    source = None
    if "source" in keys:
        parts = keys["source"].split(",")
        if len(parts) != 4 or not all(p.strip().lstrip("-").isdigit() for p in parts):
            raise SkinError(f"source must be four integers: {keys['source']}")
        source = tuple(int(p) for p in parts)
    return keys["file"], source


def layout_images(data):
    """[(line, element, attribute, entry, source)] for every image a layout names."""
    found, declaration = [], []
    parser = xml.parsers.expat.ParserCreate()

    def on_decl(version, encoding, standalone):
        declaration.append((version, (encoding or "").lower()))

    def on_start(tag, attrs):
        line = parser.CurrentLineNumber
        for key, value in attrs.items():
            if key.lower().endswith("image") and value.strip():
                try:
                    name, source = image_value(value)
                except SkinError as e:
                    raise SkinError(f"line {line}, {tag} {key}: {e}") from None
                found.append((line, tag, key, name, source))

    parser.XmlDeclHandler = on_decl
    parser.StartElementHandler = on_start
    try:
        parser.Parse(data, True)
    except xml.parsers.expat.ExpatError as e:
        raise SkinError(f"not well-formed XML: {e}") from None
    if declaration != [("1.0", "utf-8")]:
        raise SkinError('does not open with <?xml version="1.0" encoding="utf-8"?>')
    return found


def layout_text_ids(data):
    """[(line, element, textid or None)] for every element with a text."""
    found = []
    parser = xml.parsers.expat.ParserCreate()

    def on_start(tag, attrs):
        if "text" in attrs or "textid" in attrs:
            found.append((parser.CurrentLineNumber, tag, attrs.get("textid")))

    parser.StartElementHandler = on_start
    parser.Parse(data, True)
    return found


def read_texts(path):
    """{tag: {id: text}}, the default language first."""
    try:
        with open(path, encoding="utf-8") as f:
            texts = json.load(f)
    except (OSError, ValueError) as e:
        raise SkinError(f"{path}: no language texts: {e}") from None
    if not isinstance(texts, dict) or not texts or not all(LANGUAGE_TAG.match(t) for t in texts):
        raise SkinError(f"{path}: no language texts by language tag")
    return texts


def language_folders(skin_dir):
    if not os.path.isdir(skin_dir):
        return []
    return sorted(n for n in os.listdir(skin_dir)
                  if LANGUAGE_TAG.match(n) and os.path.isdir(os.path.join(skin_dir, n)))


def check_image(data, e, label):
    """(problems, size) of one image against its entry."""
    try:
        w, h, alpha = png_info(data)
    except SkinError as err:
        return [f"{label}: {err}"], None
    problems = []
    if (w, h) != e.size:
        problems.append(f"{label}: {w} x {h} pixels, {e.size[0]} x {e.size[1]} wanted")
    if alpha != e.alpha:
        problems.append(f"{label}: {'has' if alpha else 'lacks'} an alpha channel, "
                        f"{'RGBA' if e.alpha else 'RGB'} wanted")
    return problems, (w, h)


def check_language_art(skin_dir, by_name, texts):
    problems = []
    for tag in language_folders(skin_dir):
        if texts is not None and tag == next(iter(texts)):
            problems.append(f"{tag}/: the default language's art is the entries themselves")
        elif texts is not None and tag not in texts:
            problems.append(f"{tag}/: no language table of {tag}")
        for name in sorted(os.listdir(os.path.join(skin_dir, tag))):
            label = f"{tag}/{name}"
            e = by_name.get(name)
            if e is None or not e.is_image:
                problems.append(f"{label}: not an image entry; a language's folder holds only "
                                "its own art")
                continue
            with open(os.path.join(skin_dir, tag, name), "rb") as f:
                problems += check_image(f.read(), e, label)[0]
    return problems


def check(skin_dir, entries, texts=None):
    """Every problem of the folder, as 'entry: reason' lines."""
    problems, images = [], {}
    by_name = {e.name: e for e in entries}
    for e in entries + scaled_entries(skin_dir, entries):
        path = os.path.join(skin_dir, e.name)
        if not os.path.isfile(path):
            problems.append(f"{e.name}: missing from {skin_dir}")
            continue
        if not e.is_image:
            continue
        with open(path, "rb") as f:
            found, size = check_image(f.read(), e, e.name)
        problems += found
        if size:
            images[e.name] = size
    problems += check_language_art(skin_dir, by_name, texts)
    known_ids = set(next(iter(texts.values()))) if texts else set()
    for e in entries:
        if e.is_image or not os.path.isfile(os.path.join(skin_dir, e.name)):
            continue
        with open(os.path.join(skin_dir, e.name), "rb") as f:
            data = f.read()
        try:
            named = layout_images(data)
        except SkinError as err:
            problems.append(f"{e.name}: {err}")
            continue
        for line, tag, text_id in layout_text_ids(data) if texts else []:
            if text_id is None:
                problems.append(f"{e.name}: line {line}, {tag} has a text without a textid")
            elif text_id not in known_ids:
                problems.append(f"{e.name}: line {line}, {tag} textid {text_id} is in no "
                                "language table")
        for line, tag, key, name, source in named:
            where = f"{e.name}: line {line}, {tag} {key}"
            target = by_name.get(name)
            if target is None or not target.is_image:
                problems.append(f"{where} names {name}, which is not an image entry of the package")
            elif name in images and source is not None:
                l, t, r, b = source
                w, h = images[name]
                if not (0 <= l < r <= w and 0 <= t < b <= h):
                    problems.append(f"{where}: source {l},{t},{r},{b} lies outside "
                                    f"{name} ({w} x {h})")
    return problems


def write_zip(folder, names, out):
    tmp = out + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for name in sorted(names):
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0
            info.external_attr = 0
            with open(os.path.join(folder, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    os.replace(tmp, out)


def art_zip_path(out, tag):
    stem, ext = os.path.splitext(out)
    return f"{stem}-{tag}{ext}"


def pack(skin_dir, entries, out):
    write_zip(skin_dir, [e.name for e in entries + scaled_entries(skin_dir, entries)], out)
    for tag in language_folders(skin_dir):
        folder = os.path.join(skin_dir, tag)
        write_zip(folder, os.listdir(folder), art_zip_path(out, tag))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--entries", default=DEFAULT_ENTRIES)
    parser.add_argument("--texts")
    parser.add_argument("skin_dir")
    parser.add_argument("out", nargs="?")
    args = parser.parse_args(argv)
    try:
        entries = read_entries(args.entries)
        texts = read_texts(args.texts) if args.texts else None
    except (OSError, SkinError) as e:
        print(f"pack_skin: {e}", file=sys.stderr)
        return 2
    if not os.path.isdir(args.skin_dir):
        # One line, not one "missing" line per entry: a mistyped folder is the usual cause.
        print(f"pack_skin: the skin folder {args.skin_dir} does not exist", file=sys.stderr)
        return 1
    problems = check(args.skin_dir, entries, texts)
    if problems:
        print(f"pack_skin: the skin folder {args.skin_dir} is not usable:", file=sys.stderr)
        for p in problems:
            print(f"  {p}", file=sys.stderr)
        return 1
    if args.out:
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        pack(args.skin_dir, entries, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
