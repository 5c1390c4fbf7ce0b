#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/ from the tests' vectors. Key replies are made
with OpenSSL's Blowfish, as tests/stats/gen_vectors.py does, never with the code under test;
zip archives with Python's zipfile and PNG files with Python's zlib, likewise. Files it does
not name (the found-* inputs kept from long runs) are left as they are."""
import base64
import io
import json
import pathlib
import struct
import subprocess
import xml.etree.ElementTree as ET
import zipfile
import zlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"
SKIN = pathlib.Path(__file__).resolve().parent.parent / "src" / "skin"
DEFAULT_KEY = b"zandor-stats-key"


# OpenSSL's block words are big-endian, the server's little-endian.
def swap_words(data):
    return b"".join(data[i:i + 4][::-1] for i in range(0, len(data), 4))


def bf_ecb(key, plain):
    padded = plain + b"\0" * (-len(plain) % 8)
    if not padded:
        return b""
    out = subprocess.run(
        ["openssl", "enc", "-bf-ecb", "-nopad", "-K", key.hex(),
         "-provider", "legacy", "-provider", "default"],
        input=swap_words(padded), capture_output=True, check=True).stdout
    return swap_words(out)


def reply(doc):
    return base64.b64encode(bf_ecb(DEFAULT_KEY, doc))


def bound(n):  # the Base64 target's first two bytes
    return bytes([n & 0xFF, n >> 8])


def wide(unit):  # one UTF-16 unit in the targets' byte form
    return b"\xff" + unit.to_bytes(2, "little")


STAT_DOCS = {
    "string": b'{"stat_key":"abc123"}',
    "integer": b'{"stat_key":12345}',
    "real": b'{"stat_key":0.1}',
    "boolean": b'{"stat_key":true}',
    "empty": b'{"stat_key":""}',
    "null": b'{"stat_key":null}',
    "array": b'{"stat_key":[1]}',
    "comment": b'/*c*/ {"stat_key":"k"}',
    "longest": b'{"stat_key":"' + b"x" * 81 + b'"}',
}

SEEDS = {
    "number_rule": {
        "hex": b"0x1F", "octal": b"0778", "decimal-08": b"08", "negative": b"-12",
        "wraps": b"4294967297", "min": b"-2147483648", "hex-wraps": b"0x100000001",
        "fullwidth-digit": wide(0xFF11) + b"2",
    },
    "text": {
        "cjk-and-astral": "Zandor安装程序 \U0001F600 卸载".encode(),
        "overlong": b"\xc0\xaf", "surrogate": b"\xed\xa0\x80", "truncated": b"\xe4\xb8",
        "past-max": b"\xf4\x90\x80\x80",
        "boundaries": b"\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
        "utf16-lone-surrogate": "a".encode("utf-16-le") + b"\x00\xd8" + "b".encode("utf-16-le"),
        "utf16-pair": "\U0001F600".encode("utf-16-le"),
    },
    "base64": {
        "rfc": bound(100) + b"Zm9vYmFy", "padded": bound(100) + b"Zm9vYg==",
        "line-end": bound(100) + b"Zm9v\r\n", "unpadded": bound(100) + b"Zm8",
        "stray-bits": bound(100) + b"Zh==", "misplaced-pad": bound(100) + b"Zm9=v",
        "at-bound": bound(96) + b"A" * 128, "unbounded": bound(0xFFFF) + b"+/+/",
    },
    "reply_text": {
        "escapes": rb"\u0041\U00e9\u4E2D", "escaped-backslash": rb"\\u0041",
        "bad-digit": rb"\u12G4", "cut": rb"ab\u12", "zero": rb"\u0000",
        "surrogates": rb"\ud83d\ude00", "wide-units": wide(0x4E2D) + rb"\u" + wide(0xFF10) + b"041",
        "reply": reply(STAT_DOCS["string"]),
    },
    "key_reply": {name: reply(doc) for name, doc in STAT_DOCS.items()},
    "key_reply_plain": {
        **{name: doc for name, doc in STAT_DOCS.items() if name != "longest"},
        "escapes": b'{"stat_key":"\\u4e2d\\ud83d\\ude00\\"\\/"}',
        "big-number": b'{"stat_key":18446744073709551616}',
        "nested": b'{"a":[{"b":[1,2]}],"stat_key":"s-1"}\r\n',
    },
    "envelope": {
        "handshake": b"\x00action=getkey",
        "stat-request": b"\x01action=getkey\x1fhttp://stats.test\x1fK\x1fa&b=c\x1f20240102030405"
                        b"\x1f20200101080000\x1f00-11-22-AA-BB-CC\x1fWD-123",
        "test-key": b"\x82k3y-for-tests-16action=getkey",
        "zero-byte": b"\x00ab\x00cd\x1f\x1fver\x00ify",
        "whole-blocks": b"\x0016 bytes exactly",
        "long-soft": b"\x00x\x1fhttp://s\x1fk\x1f" + b"s" * 900,
    },
}

# --- zip: archives from another writer ---------------------------------------------------

class Unseekable(io.RawIOBase):  # makes zipfile write data descriptors after each entry
    def __init__(self):
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.data += b
        return len(b)


def python_zip(entries, comment=b"", unseekable=False, zip64=False):
    out = Unseekable() if unseekable else io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.comment = comment
        for name, data, method in entries:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = method
            with z.open(info, "w", force_zip64=zip64) as f:
                f.write(data)
    return bytes(out.data if unseekable else out.getvalue())


STORED, DEFLATED = zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED
LAYOUT = b'<Window size="10,20"><VerticalLayout/></Window>'
ZIP_SEEDS = {
    "stored-deflated-empty": python_zip(
        [("a.txt", b"hello", STORED), ("b.xml", LAYOUT * 3, DEFLATED), ("empty", b"", DEFLATED)]),
    "comment": python_zip([("a.png", b"\x89PNG" * 8, DEFLATED)], comment=b"skin 1.0"),
    "descriptors": python_zip(
        [("a.txt", b"hello hello hello", DEFLATED), ("b", b"x", STORED)], unseekable=True),
    "folder-name": python_zip([("skin/a.png", b"x", STORED)]),
    "zip64-extra": python_zip([("a", b"abc", DEFLATED)], zip64=True),
    "junk-before": b"MZ" + b"\0" * 30 + python_zip([("a", b"abc", STORED)]),
}

# --- zip_roundtrip: plans in the format ZipRoundtripFuzzer.cpp reads ------------------------

def plan_entry(name, content, control=0, fault=None, deflate=(6, 55), repeat=None,
               extras=None, comment=None):
    out = bytes([control])
    if control & 0x10:
        out += bytes([fault])
    if control & 0x01:
        out += bytes(deflate)
    if not control & 0x40:
        out += bytes([len(name)]) + name
    out += struct.pack("<H", len(content)) + content
    if control & 0x80:
        out += bytes([repeat])
    if control & 0x08:
        local, central = extras
        out += bytes([len(local) | len(central) << 4]) + local + central
    if control & 0x20:
        out += bytes([len(comment)]) + comment
    return out


def plan(entries, junk=None, comment=None):
    mode = len(entries) | (0x08 if junk is not None else 0) | (0x10 if comment is not None else 0)
    out = bytes([mode])
    if junk is not None:
        out += bytes([len(junk)]) + junk
    out += b"".join(entries)
    if comment is not None:
        out += bytes([len(comment)]) + comment
    return out


ZIP_ROUNDTRIP_SEEDS = {
    "stored-and-deflated": plan([plan_entry(b"a.txt", b"hello"),
                                 plan_entry(b"b.xml", LAYOUT, control=0x01, deflate=(9, 55))]),
    "descriptor-extras-comments": plan(
        [plan_entry(b"x.png", b"\x89PNG\r\n", control=0x01 | 0x02 | 0x04 | 0x08 | 0x20,
                    extras=(b"UT\x05\x00\x01", b"UT\x01\x00"), comment=b"entry")],
        junk=b"MZ\x90\x00", comment=b"archive"),
    "repeated-huffman-only": plan([plan_entry(b"r", b"abcab", control=0x81, deflate=(29, 0),
                                              repeat=63)]),
    "duplicate-name": plan([plan_entry(b"same", b"1"), plan_entry(b"", b"2", control=0x40)]),
    "faults": plan([plan_entry(b"crc", b"data", control=0x11, fault=0),
                    plan_entry(b"size", b"data", control=0x11, fault=1),
                    plan_entry(b"local", b"data", control=0x10, fault=7),
                    plan_entry(b"bad/name", b"")]),
    "entry-limit": b"\xff\x04",
    "entry-limit-plus-one": b"\xff\x05",
}

# --- layout: the skin's layouts, trimmed below 4 KiB, and small ones of our own -------------

def trimmed_layout(path, budget=3900):
    """The layout with its last elements dropped until it fits: still well-formed, still the
    skin's vocabulary and values. Comments and formatting may change."""
    raw = path.read_bytes()
    bom = raw.startswith(b"\xef\xbb\xbf")
    root = ET.fromstring(raw[3:] if bom else raw)
    head = (b"\xef\xbb\xbf" if bom else b"") + b'<?xml version="1.0" encoding="utf-8"?>\n'

    def text():
        return head + ET.tostring(root, encoding="unicode").encode() + b"\n"

    while len(text()) > budget:
        parents = {c: p for p in root.iter() for c in p}
        leaves = [e for e in root.iter() if len(e) == 0 and e in parents]
        parents[leaves[-1]].remove(leaves[-1])
    return text()


WRAP = b'<Window size="100,50"><Font name="F" size="12"/>\n<VerticalLayout>%s</VerticalLayout></Window>'
LAYOUT_SEEDS = {
    name: trimmed_layout(SKIN / (name + ".xml"))
    for name in ("ComboxInputSettingInst", "InputSettingInst", "InputSettingUninst")
}
LAYOUT_SEEDS.update({
    "minimal": b'<Window size="1,1"><VerticalLayout/></Window>',
    "showhtml": WRAP % b'<Button showhtml="true" text="&lt;u&gt;&lt;c #95cefe&gt;x&lt;/c&gt;&lt;/u&gt;" font="0"/>',
    "every-control": WRAP % (b'<Container inset="1,2,3,4"><Label align="center vcenter"/>'
                             b'<Option selected="true" selectedimage="file=\'o.png\' source=\'0,0,1,1\'"/>'
                             b'<Edit textcolor="#FF000000"/><Combo dropboxsize="0,0"/>'
                             b'<Progress hor="true" min="0" max="100" value="-1"/></Container>'),
    # Repeated regions (see LayoutFuzzer.cpp): 32 levels, then 33; 4096 labels and beyond.
    "depth-32": b'<Window size="1,1">\x01\x1f<Container>\x02\x01\x1f</Container>\x02</Window>',
    "depth-33": b'<Window size="1,1">\x01\x20<Container>\x02\x01\x20</Container>\x02</Window>',
    "elements-4096": b'<Window size="1,1"><VerticalLayout>\x01\xbe<Label/>\x02\x01\x3d<Label/>\x02'
                     b'</VerticalLayout></Window>',
})

# --- png: the skin's smallest images and hand-made ones --------------------------------------

def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, colour, rows, interlace=0, extra=b""):
    """`rows` are the scanlines without filter bytes, in file order (for Adam7, pass by pass)."""
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra +
            png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


RGBA_2X2 = png(2, 2, 8, 6, [b"\xff\0\0\xff\0\xff\0\x80", b"\0\0\xff\0\x0a\x14\x1e\xff"])
PNG_SEEDS = {
    name: (SKIN / name).read_bytes()
    for name in ("progress_for.png", "progress_bk.png", "btn_close_norm.png", "btn_close_hove.png")
}
PNG_SEEDS.update({
    "rgb-1x1": png(1, 1, 8, 2, [b"\x01\x02\x03"]),
    "rgba-1x1": png(1, 1, 8, 6, [b"\x10\x20\x30\x80"]),
    "rgba-2x2-truncated": RGBA_2X2[:50],
    "palette-trns": png(2, 1, 8, 3, [b"\x00\x01"],
                        extra=png_chunk(b"PLTE", b"\xff\0\0\0\0\xff") + png_chunk(b"tRNS", b"\x80")),
    "grey-alpha-16bit": png(2, 2, 16, 4, [b"\x12\x34\xff\xff\x00\x00\x80\x00"] * 2),
    # Adam7 on 3 x 3 RGB: passes 1, 4, 5, 6, 7 hold 1, 1, 2 (one row), 1 (two rows), 3 pixels.
    "rgb-3x3-interlaced": png(3, 3, 8, 2, [b"\x10\x20\x30", b"\x40\x50\x60", b"\x70\x80\x90" * 2,
                                           b"\xa0\xb0\xc0", b"\xd0\xe0\xf0", b"\x01\x02\x03" * 3],
                              interlace=1),
    "grey-1bit-wide": png(4096, 2, 1, 0, [b"\xaa" * 512, b"\x55" * 512]),
})

# --- values: one of each syntax --------------------------------------------------------------

VALUES_SEEDS = {
    "integer-min": b"-2147483648", "integer-over": b" 2147483648", "length-zeros": b"-000",
    "size": b"590, 467", "rect": b"-32767,0,32767 , 5", "colour": b"#FF80a0c0", "tag-colour": b"#95cefe",
    "align": b"center\tvcenter", "bool": b" true\r\n",
    "image": b"file='a.png' source='0,0,11,12' dest='2,2,13,14' corner='1,1,1,1' fade='9'",
    "image-bare": b"bk_ins_01a.png",
    "html": b"<u><c #95cefe>\xff\x28\x75\xff\x37\x62</c></u> tail",
    "html-nested": b"<u>" * 16 + b"x" + b"</u>" * 16,
    "html-nested-past-limit": b"<u>" * 17 + b"x" + b"</u>" * 17,
}

# --- offer_file: a good file, each rule broken once, and shapes around the records -----------

MD5 = "0123456789abcdef0123456789ABCDEF"


def offer(name="Pic Tool", file_name="pictool.exe", url="https://offers.example.com/p.exe",
          md5=MD5, **extra):
    record = {"name": name, "fileName": file_name, "url": url, "md5": md5, **extra}
    return record


def offer_file(*records, ascii_only=False):
    return json.dumps({"offers": list(records)}, ensure_ascii=ascii_only).encode()


OFFER_SEEDS = {
    "two-good": offer_file(offer(needCalculateMd5=True),
                           offer("图片助手", "helper_1.2.exe", "http://127.0.0.1:8080/h.exe")),
    "escaped": offer_file(offer("A\u00e9\"q", "a.exe", "https://o.example.com/a?x=\"1\""),
                          ascii_only=True),
    "parent-folder": offer_file(offer(file_name="..\\x.exe"), offer()),
    "absolute": offer_file(offer(file_name="C:\\Windows\\x.exe")),
    "sub-folder": offer_file(offer(file_name="a/b.exe")),
    "device": offer_file(offer(file_name="nul.exe"), offer(file_name="COM9")),
    "ftp-url": offer_file(offer(url="ftp://o.example.com/a.exe")),
    "short-md5": offer_file(offer(md5=MD5[:31])),
    "flag-text": offer_file(offer(needCalculateMd5="yes")),
    "nested": b'{"offers":[' + b"[" * 20 + b"]" * 20 + b"]}",
    "duplicate-key": b'{"offers":[],"offers":[]}',
    "not-object": b'{"offers":["a.exe",7,null,{}]}',
}

SEEDS.update({"offer_file": OFFER_SEEDS, "zip": ZIP_SEEDS, "zip_roundtrip": ZIP_ROUNDTRIP_SEEDS, "layout": LAYOUT_SEEDS,
              "png": PNG_SEEDS, "values": VALUES_SEEDS})

# The reply of 104 ciphertext bytes, one block past what a key reply may carry.
SEEDS["key_reply"]["too-long"] = reply(b'{"stat_key":"' + b"x" * 82 + b'"}')
SEEDS["key_reply"]["line-end"] = reply(STAT_DOCS["string"]) + b"\r\n"

for target, seeds in SEEDS.items():
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        assert len(data) < 4096, (target, name)
        (folder / name).write_bytes(data)
