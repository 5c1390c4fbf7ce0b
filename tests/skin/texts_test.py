#!/usr/bin/env python3
"""The language tables' check as the build runs it: the shipped tables pass and give the C++
tables; a table spoilt one way per case stops the build with a line naming table and id.

usage: texts_test.py --tool TEXTS_PY --ids IDS --dir TABLES
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None


def run(folder, ids=None, product="Zandor", out=None):
    cmd = [sys.executable, ARGS.tool, "--ids", ids or ARGS.ids, "--dir", folder,
           "--product", product]
    if out:
        cmd += ["--header", os.path.join(out, "T.h"), "--source", os.path.join(out, "T.cpp"),
                "--json", os.path.join(out, "t.json"), "--cmake", os.path.join(out, "t.cmake")]
    return subprocess.run(cmd, capture_output=True, text=True)


class ShippedTablesTest(unittest.TestCase):
    def test_they_pass_and_fill_in_the_product(self):
        with tempfile.TemporaryDirectory() as out:
            result = run(ARGS.dir, product="Kestrel", out=out)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(out, "T.cpp"), encoding="utf-8") as f:
                source = f.read()
            self.assertIn('u"Kestrel Setup"', source)
            self.assertNotIn("{product}", source)
            self.assertIn("{offer}", source, "names filled in when shown stay for the plug-in")
            with open(os.path.join(out, "t.cmake"), encoding="utf-8") as f:
                self.assertIn("set(ZANDOR_LANGID_en-US 1033)", f.read())


class SpoiltTablesTest(unittest.TestCase):
    IDS = "a.title\na.offer {offer}\n"
    GOOD = {"zh-CN": "langid = 2052\na.title = {product}安装\na.offer = {offer}正在安装\n",
            "en-US": "langid = 1033\na.title = {product} Setup\na.offer = Installing {offer}\n"}

    def check(self, tables, message, product="Zandor"):
        with tempfile.TemporaryDirectory() as tmp:
            ids = os.path.join(tmp, "ids.txt")
            with open(ids, "w", encoding="utf-8") as f:
                f.write(self.IDS)
            folder = os.path.join(tmp, "lang")
            os.mkdir(folder)
            for tag, text in tables.items():
                with open(os.path.join(folder, tag + ".txt"), "w", encoding="utf-8") as f:
                    f.write(text)
            result = run(folder, ids=ids, product=product)
            if message is None:
                self.assertEqual(result.returncode, 0, result.stderr)
            else:
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)

    def spoil(self, tag, old, new):
        tables = dict(self.GOOD)
        self.assertIn(old, tables[tag])
        tables[tag] = tables[tag].replace(old, new)
        return tables

    def test_cases(self):
        cases = [
            ("the good pair", dict(self.GOOD), None),
            ("missing id", self.spoil("en-US", "a.title = {product} Setup\n", ""),
             "en-US: a.title is missing"),
            ("unknown id", self.spoil("en-US", "a.title", "a.tilte"), "en-US: a.tilte is no text id"),
            ("unknown placeholder", self.spoil("en-US", "{product} Setup", "{produkt} Setup"),
             "en-US: a.title uses {produkt}, which nothing fills in"),
            ("another id's placeholder", self.spoil("zh-CN", "{product}安装", "{offer}安装"),
             "zh-CN: a.title uses {offer}"),
            ("a shown name left out", self.spoil("en-US", "Installing {offer}", "Installing"),
             "en-US: a.offer must use {offer} once"),
            ("a shown name twice", self.spoil("en-US", "Installing {offer}", "{offer} {offer}"),
             "en-US: a.offer must use {offer} once"),
            ("an id twice", self.spoil("en-US", "langid = 1033\n", "langid = 1033\na.title = x\n"),
             "a.title appears twice"),
            ("no langid", self.spoil("en-US", "langid = 1033\n", ""), "no 'langid = N' line"),
            ("a LANGID twice", self.spoil("en-US", "1033", "2052"), "langid 2052"),
            ("no default table", {"en-US": self.GOOD["en-US"]}, "no zh-CN.txt"),
            ("a file not named by a tag", dict(self.GOOD, english=self.GOOD["en-US"]),
             "english.txt: a table is named by its language tag"),
            ("an empty text", self.spoil("en-US", "{product} Setup", ""), "a.title is empty"),
        ]
        for label, tables, message in cases:
            with self.subTest(label):
                self.check(tables, message)

    def test_product_names_that_would_break_a_text(self):
        for product, message in [("", "ZANDOR_PRODUCT_NAME"), ("Kes{trel}", "braces"),
                                 ("x" * 41, "at most 40")]:
            with self.subTest(product):
                self.check(dict(self.GOOD), message, product=product)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--tool", "--ids", "--dir"):
        parser.add_argument(name, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
