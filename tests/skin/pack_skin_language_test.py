#!/usr/bin/env python3
"""The packer's language checks on a tiny skin: layout texts carry textids of the tables, and a
language's folder of art packs into a zip of its own, checked like the entries it replaces.

usage: pack_skin_language_test.py --packer PACK_SKIN_PY
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pack_skin_test import png  # noqa: E402  the same minimal PNG writer

ARGS = None
LAYOUT = ('<?xml version="1.0" encoding="utf-8"?>\n<Window size="4,4">\n'
          '  <Button textid="a.ok" text="确认" normalimage="b.png" />\n'
          '  <Label text="{label}" {attrs}/>\n'
          '</Window>\n')
TEXTS = {"zh-CN": {"a.ok": "确认", "a.title": "标题"}, "en-US": {"a.ok": "OK", "a.title": "Title"}}


class LanguageTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = os.path.join(self.tmp.name, "skin")
        os.makedirs(os.path.join(self.dir, "en-US"))
        self.entries = os.path.join(self.tmp.name, "entries.txt")
        with open(self.entries, "w") as f:
            f.write("a.xml\nb.png 4 2 yes\nc.png 3 3 no\n")
        self.texts = os.path.join(self.tmp.name, "texts.json")
        with open(self.texts, "w", encoding="utf-8") as f:
            json.dump(TEXTS, f, ensure_ascii=False)
        self.layout('textid="a.title"')
        self.write("b.png", png(4, 2, True))
        self.write("c.png", png(3, 3, False))
        self.write("en-US/b.png", png(4, 2, True))
        self.out = os.path.join(self.tmp.name, "skin.zip")

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def layout(self, attrs):
        self.write("a.xml", LAYOUT.format(label="标题", attrs=attrs).encode())

    def pack(self, texts=True):
        cmd = [sys.executable, ARGS.packer, "--entries", self.entries]
        if texts:
            cmd += ["--texts", self.texts]
        return subprocess.run(cmd + [self.dir, self.out], capture_output=True, text=True)

    def test_art_packs_beside_an_unchanged_package(self):
        result = self.pack()
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(self.out) as z:
            self.assertEqual(z.namelist(), ["a.xml", "b.png", "c.png"])
        with zipfile.ZipFile(os.path.join(self.tmp.name, "skin-en-US.zip")) as z:
            self.assertEqual(z.namelist(), ["b.png"])
            self.assertEqual(z.read("b.png"), png(4, 2, True))

    def test_spoilt_cases(self):
        cases = [
            ("a text without a textid", lambda: self.layout(""),
             "a.xml: line 4, Label has a text without a textid"),
            ("a textid the tables lack", lambda: self.layout('textid="a.titel"'),
             "textid a.titel is in no language table"),
            ("art of another size", lambda: self.write("en-US/b.png", png(5, 2, True)),
             "en-US/b.png: 5 x 2 pixels, 4 x 2 wanted"),
            ("art without its alpha", lambda: self.write("en-US/b.png", png(4, 2, False)),
             "en-US/b.png: lacks an alpha channel"),
            ("art of no entry", lambda: self.write("en-US/d.png", png(4, 2, True)),
             "en-US/d.png: not an image entry"),
            ("a layout in a language folder", lambda: self.write("en-US/a.xml", b"<Window/>"),
             "en-US/a.xml: not an image entry"),
            ("art of a language without a table",
             lambda: (os.mkdir(os.path.join(self.dir, "fr-FR")),
                      self.write("fr-FR/b.png", png(4, 2, True))),
             "fr-FR/: no language table of fr-FR"),
        ]
        for label, spoil, message in cases:
            with self.subTest(label):
                self.tearDown()
                self.setUp()
                spoil()
                result = self.pack()
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(self.out), "a rejected folder leaves no package")

    def test_without_tables_texts_are_not_checked(self):
        self.layout("")
        result = self.pack(texts=False)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--packer", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
