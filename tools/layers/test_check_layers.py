"""The layer check passes on the tree as it is and fails on what runs against the layers."""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SRC = HERE.parents[1] / "src"
CHECKER = HERE / "check_layers.py"


def run(src):
    return subprocess.run([sys.executable, str(CHECKER), str(src)], capture_output=True, text=True)


class LayerCheck(unittest.TestCase):
    def test_build_links_the_same_layers(self):
        sys.path.insert(0, str(HERE))
        import check_layers

        text = (SRC / "CMakeLists.txt").read_text(encoding="utf-8")
        linked = {m.group(1): set(m.group(2).replace('"', "").split())
                  for m in re.finditer(r"^set\(ZANDOR_LAYER_(\w+)\s*(.*)\)$", text, re.MULTILINE)}
        self.assertEqual(linked, check_layers.LAYERS)

    def test_tree_keeps_its_layers(self):
        result = run(SRC)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_planted_includes_fail(self):
        cases = [
            # (file, the include planted at its top, what the report names)
            ("frame/PluginState.h", '#include "install/InputSetting.h"', 'frame includes "install/InputSetting.h"'),
            ("ui/Wizard.h", '#include "shell/Viewer.h"', 'ui includes "shell/Viewer.h"'),
            ("offers/OfferExports.cpp", '#include "install/InputSetting.h"', 'offers includes "install/InputSetting.h"'),
            ("uninstall/InputSettingUnist.cpp", '#include "install/LinkFolder.h"', 'uninstall includes "install/LinkFolder.h"'),
            ("stats/TCurl.h", '#include "offers/OfferFetch.h"', 'stats includes "offers/OfferFetch.h"'),
            ("shell/Viewer.h", '#include "../install/InputSetting.h"', "climbs out"),
        ]
        for file, include, named in cases:
            with self.subTest(file=file, include=include), tempfile.TemporaryDirectory() as temp:
                copy = pathlib.Path(temp) / "src"
                shutil.copytree(SRC, copy, ignore=shutil.ignore_patterns("*.png", "*.ico", "*.xml"))
                planted = copy / file
                planted.write_text(include + "\n" + planted.read_text(encoding="utf-8"), encoding="utf-8")
                result = run(copy)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(named, result.stdout)
                self.assertIn("src/%s:1:" % file, result.stdout)
                self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)

    def test_an_area_missing_from_the_table_fails(self):
        with tempfile.TemporaryDirectory() as temp:
            copy = pathlib.Path(temp) / "src"
            (copy / "frame").mkdir(parents=True)
            (copy / "extra").mkdir()
            (copy / "extra" / "Thing.h").write_text('#include "frame/Text.h"\n')
            result = run(copy)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("src/extra: an area the layer table does not list", result.stdout)


if __name__ == "__main__":
    unittest.main()
