"""The generator's check catches a stale README or Exports.md and an export list that differs
from the .def fragments, each in a copy of the tree with one fault put in."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "docs" / "gen_exports.py"


def check(root):
    run = subprocess.run([sys.executable, str(TOOL), "--check", "--root", str(root)],
                         capture_output=True, text=True)
    return run.returncode, run.stderr


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.fresh_tree()

    def fresh_tree(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.root = pathlib.Path(tmp.name)
        shutil.copytree(ROOT / "docs", self.root / "docs")
        shutil.copy(ROOT / "README.md", self.root / "README.md")
        for fragment in ROOT.glob("src/*/Exports.def"):
            target = self.root / fragment.relative_to(ROOT)
            target.parent.mkdir(parents=True)
            shutil.copy(fragment, target)

    def edit(self, relative, old, new):
        path = self.root / relative
        text = path.read_text(encoding="utf-8")
        self.assertIn(old, text)
        path.write_text(text.replace(old, new, 1), encoding="utf-8")

    def test_committed_tree_is_up_to_date(self):
        self.assertEqual(check(self.root), (0, ""))

    def test_each_fault_is_named(self):
        cases = [
            ("README.md", "| `GetSrcSoftID` | nothing | \"8\"", "| `GetSrcSoftID` | nothing | \"9\"",
             "README.md is out of date"),
            ("docs/Exports.md", "| Thread | script |", "| Thread | any |", "docs/Exports.md is out of date"),
            ("src/shell/Exports.def", "    RenameFile\n", "    RenameFile\n    RenameFiles\n",
             "src/shell/Exports.def exports RenameFiles"),
            ("src/stats/Exports.def", "    GetMacId\n", "", "describes GetMacId (area stats)"),
            ("docs/exports.json", '"thread": "worker"', '"thread": "main"', "thread 'main'"),
        ]
        for relative, old, new, message in cases:
            with self.subTest(relative=relative, message=message):
                self.fresh_tree()
                self.edit(relative, old, new)
                code, err = check(self.root)
                self.assertEqual(code, 1)
                self.assertIn(message, err)


if __name__ == "__main__":
    unittest.main()
