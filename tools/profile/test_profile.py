import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import product_profile as reader  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
DEFAULT = ROOT / "profiles" / "zandor"


def default_values():
    return json.loads((DEFAULT / "profile.json").read_text(encoding="utf-8"))


class ProfileTest(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.dir)

    def problems(self, values):
        (self.dir / "profile.json").write_text(json.dumps(values, ensure_ascii=False), encoding="utf-8")
        try:
            reader.read_profile(str(self.dir))
        except reader.ProfileError as e:
            return e.problems
        return []

    def test_each_fault_is_named_with_its_key(self):
        cases = [
            # (key, value or None for "left out", what the message says)
            ("launcher", None, "launcher: missing"),
            ("product_name", 7, "product_name: must be a text, not a number"),
            ("menu_group", ["Vesko软件"], "menu_group: must be a text, not a list"),
            ("exit_message", "", "exit_message: is empty"),
            ("product_name", "Z" * 33, "product_name: may have at most 32 characters (has 33)"),
            # a character outside the BMP takes two UTF-16 units
            ("version_folder", "\U0001F5BC" * 17, "version_folder: may have at most 32 characters (has 34)"),
            ("install_folder", "Apps\\RozidUri", 'install_folder: is one file or folder name, without "\\"'),
            ("menu_folder", "Vesko/Zandor", 'menu_folder: is one file or folder name, without "/"'),
            ("product_link", "Zandor:2", 'product_link: is one file or folder name, without ":"'),
            ("user_data_folder", "..", "user_data_folder: is a file or folder name and may not end with a dot"),
            ("uninstall_link", "NUL", "uninstall_link: is a device name"),
            ("menu_folder", " Zandor", "menu_folder: starts or ends with a blank"),
            ("viewer", "Viewdesk", 'viewer: is a program file name ending with ".exe"'),
            ("uninstaller", "bin\\Uninstall.exe", 'uninstaller: is one file or folder name, without "\\"'),
            ("install_time_key", "SOFTWARE\\Harrowfield\\", "install_time_key: is a key path"),
            ("install_time_key", "SYSTEM\\Roziduri", 'install_time_key: lies under "SOFTWARE\\"'),
            ("exit_message", "ZOZ AVER", "exit_message: holds only ASCII letters"),
            ("license_path", "License.html", 'license_path: is a URL path starting with "/"'),
            ("license_path", "/a?b=1", "license_path: is a URL path of printable ASCII"),
            ("stats_product_code", "p/c", "stats_product_code: is one URL path segment"),
            ("user_data_section", "Orvane]x", 'user_data_section: is an INI section name'),
            ("skin", "../zandor", 'skin: stays inside the profile folder'),
            ("skin", "nothing-here", "skin: no folder"),
            ("product_nmae", "Zandor", "product_nmae: not a profile key"),
        ]
        for key, value, expected in cases:
            with self.subTest(key=key, value=value):
                values = default_values()
                if value is None:
                    del values[key]
                else:
                    values[key] = value
                problems = self.problems(values)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn("profile.json: " + expected, problems[0])

    def test_every_problem_is_reported_at_once(self):
        values = default_values()
        del values["viewer"]
        values["launcher"] = 3
        self.assertEqual(self.problems(values), ["profile.json: viewer: missing",
                                                 "profile.json: launcher: must be a text, not a number"])

    def test_a_missing_folder_or_file_is_one_line(self):
        missing = self.dir / "nothing"
        for folder, expected in ((missing, f"no profile folder {missing}"),
                                 (self.dir, f"no profile.json in the profile folder {self.dir}")):
            with self.subTest(folder=folder):
                with self.assertRaises(reader.ProfileError) as caught:
                    reader.read_profile(str(folder))
                self.assertEqual(caught.exception.problems, [expected])

    def test_header_escapes_backslashes(self):
        profile = reader.read_profile(str(DEFAULT))
        header = reader.header_text(profile, "zandor")
        self.assertIn('#define ZANDOR_PROFILE_INSTALL_TIME_KEY "SOFTWARE\\\\Harrowfield\\\\Roziduri"\n', header)
        self.assertIn('#define ZANDOR_PROFILE_UNINSTALL_LINK "卸载Zandor"\n', header)

    def test_the_house_profiles_pass(self):
        for folder in sorted((ROOT / "profiles").iterdir()):
            with self.subTest(profile=folder.name):
                reader.read_profile(str(folder))


@unittest.skipUnless(shutil.which("cmake"), "needs cmake")
class ConfigureTest(unittest.TestCase):
    """The build stops with the reader's line, and a missing profile gives that one line only."""

    def test_missing_profile_folder_stops_the_configure(self):
        with tempfile.TemporaryDirectory() as build:
            missing = os.path.join(build, "no-such-profile")
            result = subprocess.run(
                ["cmake", "-S", str(ROOT), "-B", build, "-DZANDOR_PROFILE=" + missing, "-DZANDOR_TESTS=OFF"],
                capture_output=True, text=True, timeout=120)
            self.assertNotEqual(result.returncode, 0)
            said = [line.strip() for line in result.stderr.splitlines() if "product profile" in line]
            self.assertEqual(said, [f"product profile: no profile folder {missing}"], result.stderr)


if __name__ == "__main__":
    unittest.main()
