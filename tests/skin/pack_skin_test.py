#!/usr/bin/env python3
"""The skin packer as the build runs it: reproducible output, a check that stops a broken skin
folder, and a built package that holds exactly the listed entries.

usage: pack_skin_test.py --packer PACK_SKIN_PY --entries ENTRIES --skin SKIN_DIR --zip BUILT_ZIP
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
import zlib

ARGS = None


def run_packer(skin_dir, out=None, entries=None):
    cmd = [sys.executable, ARGS.packer, "--entries", entries or ARGS.entries, skin_dir]
    if out:
        cmd.append(out)
    return subprocess.run(cmd, capture_output=True, text=True)


def listed_names(entries):
    names = []
    with open(entries, encoding="utf-8") as f:
        for line in f:
            fields = line.split("#", 1)[0].split()
            if fields:
                names.append(fields[0])
    return names


def with_scaled_art(skin_dir, names):
    """The names and the optional denser art beside them that the folder holds."""
    out = list(names)
    for name in names:
        stem, ext = os.path.splitext(name)
        if ext == ".png":
            out += [stem + s + ext for s in ("@1.5x", "@2x")
                    if os.path.isfile(os.path.join(skin_dir, stem + s + ext))]
    return out


def png(width, height, alpha):
    """A minimal 8-bit PNG written without any imaging library."""
    channels = 4 if alpha else 3
    raw = b"".join(b"\0" + bytes([200, 100, 50, 255][:channels]) * width for _ in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


GOOD_LAYOUT = ('<?xml version="1.0" encoding="utf-8"?>\n<Window size="4,4">\n'
               '  <Button normalimage="file=\'b.png\' source=\'2,0,4,2\'" hotimage="c.png" />\n'
               '</Window>\n')


class ReproducibleTest(unittest.TestCase):
    def test_same_bytes_whatever_the_file_times_and_modes(self):
        with tempfile.TemporaryDirectory() as tmp:
            first, second, third = (os.path.join(tmp, n) for n in ("1.zip", "2.zip", "3.zip"))
            self.assertEqual(run_packer(ARGS.skin, first).returncode, 0)
            self.assertEqual(run_packer(ARGS.skin, second).returncode, 0)
            # A fresh checkout has other file times and modes than the author's folder.
            copy = os.path.join(tmp, "skin")
            os.mkdir(copy)
            for i, name in enumerate(reversed(with_scaled_art(ARGS.skin,
                                                              listed_names(ARGS.entries)))):
                target = os.path.join(copy, name)
                shutil.copyfile(os.path.join(ARGS.skin, name), target)
                os.chmod(target, 0o600 if i % 2 else 0o755)
                os.utime(target, (1_500_000_000 + i * 7777, 1_700_000_000 + i * 3333))
            self.assertEqual(run_packer(copy, third).returncode, 0)
            with open(first, "rb") as a, open(second, "rb") as b, open(third, "rb") as c:
                data = a.read()
                self.assertEqual(data, b.read())
                self.assertEqual(data, c.read())


class CheckTest(unittest.TestCase):
    """A tiny skin of one layout and two images, spoilt one way per case."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = os.path.join(self.tmp.name, "skin")
        os.mkdir(self.dir)
        self.entries = os.path.join(self.tmp.name, "entries.txt")
        with open(self.entries, "w") as f:
            f.write("a.xml\nb.png 4 2 yes\nc.png 3 3 no\n")
        self.write("a.xml", GOOD_LAYOUT.encode())
        self.write("b.png", png(4, 2, True))
        self.write("c.png", png(3, 3, False))

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def test_good_folder_packs(self):
        out = os.path.join(self.tmp.name, "out.zip")
        result = run_packer(self.dir, out, self.entries)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(zipfile.ZipFile(out).namelist()), ["a.xml", "b.png", "c.png"])

    def test_denser_art_is_optional_and_packed_when_it_fits(self):
        # 3 x 3 at 1.5x is 5 x 5: halves round up, as the plug-in scales.
        self.write("b@2x.png", png(8, 4, True))
        self.write("c@1.5x.png", png(5, 5, False))
        self.write("c@3x.png", png(9, 9, False))  # no scale the plug-in knows: left out
        out = os.path.join(self.tmp.name, "out.zip")
        result = run_packer(self.dir, out, self.entries)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(zipfile.ZipFile(out).namelist()),
                         ["a.xml", "b.png", "b@2x.png", "c.png", "c@1.5x.png"])

    def test_spoilt_folders_are_rejected_by_entry_and_reason(self):
        corrupt = bytearray(png(4, 2, True))
        corrupt[-20] ^= 0xFF  # inside the IDAT data, so its CRC no longer matches
        cases = [
            ("missing image", lambda: os.remove(os.path.join(self.dir, "c.png")),
             "c.png: missing"),
            ("missing layout", lambda: os.remove(os.path.join(self.dir, "a.xml")),
             "a.xml: missing"),
            ("wrong width", lambda: self.write("b.png", png(5, 2, True)),
             "b.png: 5 x 2 pixels, 4 x 2 wanted"),
            ("wrong height", lambda: self.write("c.png", png(3, 4, False)),
             "c.png: 3 x 4 pixels, 3 x 3 wanted"),
            ("alpha where none is wanted", lambda: self.write("c.png", png(3, 3, True)),
             "c.png: has an alpha channel"),
            ("no alpha where it is wanted", lambda: self.write("b.png", png(4, 2, False)),
             "b.png: lacks an alpha channel"),
            ("damaged PNG", lambda: self.write("b.png", bytes(corrupt)), "b.png: PNG chunk IDAT"),
            ("not a PNG", lambda: self.write("b.png", b"GIF89a"), "b.png: not a PNG"),
            ("unclosed element", lambda: self.write("a.xml", GOOD_LAYOUT[:-10].encode()),
             "a.xml: not well-formed XML"),
            ("no declaration", lambda: self.write("a.xml", GOOD_LAYOUT.split("\n", 1)[1].encode()),
             "a.xml: does not open with"),
            ("unlisted image", lambda: self.write("a.xml", GOOD_LAYOUT.replace("c.png", "d.png").encode()),
             "names d.png, which is not an image entry"),
            ("denser art of the wrong size", lambda: self.write("c@1.5x.png", png(4, 4, False)),
             "c@1.5x.png: 4 x 4 pixels, 5 x 5 wanted"),
            ("denser art without the alpha of its 1x image",
             lambda: self.write("b@2x.png", png(8, 4, False)), "b@2x.png: lacks an alpha channel"),
            ("damaged denser art", lambda: self.write("b@1.5x.png", b"GIF89a"),
             "b@1.5x.png: not a PNG"),
            ("strip frame beyond the image",
             lambda: self.write("a.xml", GOOD_LAYOUT.replace("2,0,4,2", "2,0,6,2").encode()),
             "source 2,0,6,2 lies outside b.png (4 x 2)"),
        ]
        for label, spoil, message in cases:
            with self.subTest(label):
                self.tearDown()
                self.setUp()
                spoil()
                out = os.path.join(self.tmp.name, "out.zip")
                result = run_packer(self.dir, out, self.entries)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(out), "a rejected folder must leave no package")

    def test_a_folder_that_is_not_there_is_one_line(self):
        for label, path in (("no such folder", os.path.join(self.tmp.name, "skni")),
                            ("a file, not a folder", self.entries)):
            with self.subTest(label):
                out = os.path.join(self.tmp.name, "out.zip")
                result = run_packer(path, out, self.entries)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr.splitlines(),
                                 [f"pack_skin: the skin folder {path} does not exist"])
                self.assertFalse(os.path.exists(out))


class BuiltPackageTest(unittest.TestCase):
    def test_exactly_the_listed_entries_deflated_and_bare(self):
        names = with_scaled_art(ARGS.skin, listed_names(ARGS.entries))
        with zipfile.ZipFile(ARGS.zip) as z:
            infos = z.infolist()
            self.assertEqual([i.filename for i in infos], sorted(names))
            self.assertEqual(z.comment, b"")
            self.assertIsNone(z.testzip())
            for info in infos:
                with self.subTest(info.filename):
                    self.assertEqual(info.compress_type, zipfile.ZIP_DEFLATED)
                    self.assertFalse(info.is_dir())
                    self.assertNotIn("/", info.filename)
                    self.assertEqual(info.flag_bits & 1, 0, "encrypted")
                    self.assertEqual(info.date_time, (1980, 1, 1, 0, 0, 0))
                    # the package carries the skin folder as it is now, not an older pack
                    with open(os.path.join(ARGS.skin, info.filename), "rb") as f:
                        self.assertEqual(z.read(info), f.read())


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--packer", "--entries", "--skin", "--zip"):
        parser.add_argument(name, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
