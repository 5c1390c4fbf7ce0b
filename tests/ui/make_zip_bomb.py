#!/usr/bin/env python3
"""make_zip_bomb.py SKIN_ZIP LAYOUT OUT: the skin package with its entry LAYOUT made a zip
bomb. That entry's deflate stream expands to 32 MiB (twice the reader's entry limit) from
about 32 KiB: the layout and then blanks. Its headers claim the layout's own size and CRC, so
a reader that stops at the claimed size without noticing the rest would build the window.
Written by hand, since zipfile records true sizes."""
import struct
import sys
import zipfile
import zlib

EXPANDED = 32 << 20

skin_path, bomb_name, out_path = sys.argv[1:4]
out, central = b"", b""
with zipfile.ZipFile(skin_path) as skin:
    names = skin.namelist()
    for name in names:
        data = skin.read(name)
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        body = packer.compress(data)
        if name == bomb_name:
            body += packer.compress(b" " * (EXPANDED - len(data)))
        body += packer.flush()
        raw_name = name.encode()
        common = struct.pack("<HHHHHIII", 20, 0, 8, 0, 0x2100, zlib.crc32(data), len(body),
                             len(data))
        central += (b"PK\x01\x02" + struct.pack("<H", 20) + common +
                    struct.pack("<HHHHHII", len(raw_name), 0, 0, 0, 0, 0, len(out)) + raw_name)
        out += b"PK\x03\x04" + common + struct.pack("<HH", len(raw_name), 0) + raw_name + body
assert bomb_name in names, bomb_name
end = b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, len(names), len(names), len(central),
                                  len(out), 0)
with open(out_path, "wb") as f:
    f.write(out + central + end)
