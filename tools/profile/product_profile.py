#!/usr/bin/env python3
"""Reads and checks a product profile, and writes what the build makes of it.

usage: product_profile.py PROFILE_DIR [--cmake OUT] [--header OUT] [--nsh OUT]

A profile is a folder holding profile.json: one JSON object whose members are the names the
plug-in gives the product (folders, links, executables, registry key, messages). Every key of
KEYS must be there with a text value that suits its kind; a key the table does not know is
refused too, so a misspelt key never falls back to another product's name. Each problem is one
line "profile.json: KEY: what is wrong" on stderr, and the exit status is 1.

Without an output option only the check runs. --cmake writes set() lines for the build,
--header the C++ constants (frame/ProductProfile.h), --nsh !define lines for install scripts.
A file whose content would not change is left alone, so an unchanged profile rebuilds nothing.
Standard library only.
"""
import argparse
import json
import os
import re
import sys

PROFILE_FILE = "profile.json"

# Characters the shell refuses in a file or folder name, and names it keeps for devices.
NAME_FORBIDDEN = set('\\/:*?"<>|')
DEVICE_NAMES = {"CON", "PRN", "AUX", "NUL"} | {f"COM{i}" for i in range(1, 10)} | \
    {f"LPT{i}" for i in range(1, 10)}


class ProfileError(Exception):
    def __init__(self, problems):
        super().__init__("\n".join(problems))
        self.problems = problems


def utf16_units(text):
    return len(text.encode("utf-16-le")) // 2


def _plain_text(value):
    if any(ord(c) < 0x20 or 0x7F <= ord(c) < 0xA0 for c in value):
        return "holds a control character"
    if value != value.strip():
        return "starts or ends with a blank"
    return None


def check_text(value):
    return _plain_text(value)


def check_name(value):
    """One file or folder name: no separators, nothing the shell refuses."""
    problem = _plain_text(value)
    if problem:
        return problem
    bad = sorted(set(value) & NAME_FORBIDDEN)
    if bad:
        return "is one file or folder name, without " + " ".join(f'"{c}"' for c in bad)
    if value in (".", "..") or value.endswith("."):
        return "is a file or folder name and may not end with a dot"
    if value.split(".", 1)[0].upper() in DEVICE_NAMES:
        return "is a device name of the system"
    return None


def check_exe(value):
    problem = check_name(value)
    if problem:
        return problem
    if not value.lower().endswith(".exe") or len(value) == 4:
        return 'is a program file name ending with ".exe"'
    return None


def check_registry_key(value):
    problem = _plain_text(value)
    if problem:
        return problem
    parts = value.split("\\")
    if any(not p for p in parts):
        return 'is a key path like "SOFTWARE\\Company\\Product": no empty part, no leading or trailing "\\"'
    if parts[0].upper() != "SOFTWARE" or len(parts) < 2:
        return 'lies under "SOFTWARE\\" of HKEY_LOCAL_MACHINE'
    if "/" in value:
        return 'separates its parts with "\\", not "/"'
    return None


def check_ascii_word(value):
    if not re.fullmatch(r"[A-Za-z0-9_.-]+", value):
        return 'holds only ASCII letters, digits, "_", "." and "-"'
    return None


def check_url_segment(value):
    if not re.fullmatch(r"[A-Za-z0-9_-]+", value):
        return 'is one URL path segment of ASCII letters, digits, "_" and "-"'
    return None


def check_url_path(value):
    if not value.startswith("/"):
        return 'is a URL path starting with "/"'
    if not re.fullmatch(r"[A-Za-z0-9/._~%!$&'()*+,;=:@-]+", value):
        return "is a URL path of printable ASCII without blanks, quotes, \"?\" or \"#\""
    if "//" in value or "/../" in value + "/" or "/./" in value + "/":
        return 'is a URL path without empty, "." or ".." segments'
    return None


def check_ini_section(value):
    problem = _plain_text(value)
    if problem:
        return problem
    if set(value) & set("[]=;"):
        return 'is an INI section name, without "[", "]", "=" or ";"'
    return None


def check_folder(value):
    """A folder inside the profile folder, named relative to it with "/"."""
    if value.startswith("/") or "\\" in value or re.match(r"^[A-Za-z]:", value):
        return 'is a folder of the profile, relative to it and separated with "/"'
    if ".." in value.split("/"):
        return 'stays inside the profile folder (no "..")'
    return None


# key: (check, most UTF-16 units, required, what it names)
KEYS = {
    "product_name": (check_text, 32, True, "the product's name in window texts and images"),
    "company_name": (check_text, 32, True, "the house that makes the product"),
    "install_folder": (check_name, 64, True, "folder under the program folder the wizard proposes"),
    "version_folder": (check_name, 32, True, "sub-folder the install script passes to ShowInstall"),
    "menu_group": (check_name, 64, True, "the house's folder in the all-users Programs menu"),
    "menu_folder": (check_name, 64, True, "the product's folder inside the menu group"),
    "product_link": (check_name, 60, True, "name of the product links (.lnk is added)"),
    "uninstall_link": (check_name, 60, True, "name of the uninstall link (.lnk is added)"),
    "viewer": (check_exe, 64, True, "the product's program: run button and running-instance check"),
    "launcher": (check_exe, 64, True, "target of the product links, beside the install folder"),
    "uninstaller": (check_exe, 64, True, "target of the uninstall link, in the install folder"),
    "exit_message": (check_ascii_word, 64, True, "registered window message that asks the program to quit"),
    "install_time_key": (check_registry_key, 200, True, "HKLM key of the InstallTime value"),
    "user_data_folder": (check_name, 64, True, "folder under %appdata% (user data, GetUserTempPath)"),
    "user_data_section": (check_ini_section, 64, True, "section of userdata.ini that holds UserId"),
    "program_data_folder": (check_name, 64, True, "folder under the all-users data folder (GetProgramDataDir)"),
    "license_path": (check_url_path, 128, True, "path of the licence page on ZANDOR_LICENSE_HOST"),
    "stats_product_code": (check_url_segment, 16, True, "first path segment of the statistics URLs"),
    "stats_soft": (check_text, 64, True, "the soft text install scripts report to the statistics"),
    "skin": (check_folder, 200, False, "folder of skin files that replace the default skin's"),
}


def read_profile(folder):
    """The checked profile of FOLDER as a dict; ProfileError lists every problem."""
    path = os.path.join(folder, PROFILE_FILE)
    if not os.path.isdir(folder):
        raise ProfileError([f"no profile folder {folder}"])
    if not os.path.isfile(path):
        raise ProfileError([f"no {PROFILE_FILE} in the profile folder {folder}"])
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except UnicodeDecodeError:
        raise ProfileError([f"{PROFILE_FILE}: not UTF-8 text"])
    except json.JSONDecodeError as e:
        raise ProfileError([f"{PROFILE_FILE}:{e.lineno}: not JSON: {e.msg}"])
    if not isinstance(data, dict):
        raise ProfileError([f"{PROFILE_FILE}: holds one JSON object of keys and texts"])

    problems = []
    for key in data:
        if key not in KEYS:
            problems.append(f"{PROFILE_FILE}: {key}: not a profile key")
    profile = {}
    for key, (check, most, required, _) in KEYS.items():
        if key not in data:
            if required:
                problems.append(f"{PROFILE_FILE}: {key}: missing")
            continue
        value = data[key]
        if not isinstance(value, str):
            kind = {bool: "true/false", int: "a number", float: "a number", list: "a list",
                    dict: "an object", type(None): "null"}[type(value)]
            problems.append(f"{PROFILE_FILE}: {key}: must be a text, not {kind}")
            continue
        if not value:
            problems.append(f"{PROFILE_FILE}: {key}: is empty")
            continue
        units = utf16_units(value)
        if units > most:
            problems.append(f"{PROFILE_FILE}: {key}: may have at most {most} characters (has {units})")
            continue
        problem = check(value)
        if problem:
            problems.append(f"{PROFILE_FILE}: {key}: {problem} (got \"{value}\")")
            continue
        profile[key] = value
    if "skin" in profile and not problems:
        skin = os.path.normpath(os.path.join(folder, profile["skin"]))
        if not os.path.isdir(skin):
            problems.append(f"{PROFILE_FILE}: skin: no folder {skin}")
        profile["skin"] = skin
    if problems:
        raise ProfileError(problems)
    return profile


# --- what the build gets ---------------------------------------------------------------------


def c_literal(value):
    return value.replace("\\", "\\\\").replace('"', '\\"')


def cmake_literal(value):
    return value.replace("\\", "\\\\").replace('"', '\\"').replace("$", "\\$")


def nsis_literal(value):
    return value.replace("$", "$$").replace('"', '$\\"')


# C++ name: profile key
HEADER_NAMES = {
    "PRODUCT_NAME": "product_name",
    "COMPANY_NAME": "company_name",
    "INSTALL_FOLDER": "install_folder",
    "MENU_GROUP": "menu_group",
    "MENU_FOLDER": "menu_folder",
    "PRODUCT_LINK": "product_link",
    "UNINSTALL_LINK": "uninstall_link",
    "VIEWER": "viewer",
    "LAUNCHER": "launcher",
    "UNINSTALLER": "uninstaller",
    "EXIT_MESSAGE": "exit_message",
    "INSTALL_TIME_KEY": "install_time_key",
    "USER_DATA_FOLDER": "user_data_folder",
    "USER_DATA_SECTION": "user_data_section",
    "PROGRAM_DATA_FOLDER": "program_data_folder",
    "STATS_PRODUCT_CODE": "stats_product_code",
}


def header_text(profile, name):
    lines = [
        f"// Written by the build from the product profile {name}.",
        "#pragma once",
        "",
        "// Bare literals: each joins the literal beside it at compile time and takes its prefix",
        '// (u"" or L""), so the plug-in\'s names stay whole literals.',
    ]
    for constant, key in HEADER_NAMES.items():
        lines.append(f'#define ZANDOR_PROFILE_{constant} "{c_literal(profile[key])}"')
    return "\n".join(lines) + "\n"


def cmake_text(profile, folder):
    values = {
        "ZANDOR_PROFILE_FOLDER": os.path.abspath(folder),
        "ZANDOR_PROFILE_PRODUCT_NAME": profile["product_name"],
        "ZANDOR_PROFILE_COMPANY_NAME": profile["company_name"],
        "ZANDOR_PROFILE_LICENSE_PATH": profile["license_path"],
        "ZANDOR_PROFILE_SKIN": profile.get("skin", ""),
    }
    return "".join(f'set({k} "{cmake_literal(v)}")\n' for k, v in values.items())


def nsh_text(profile, name):
    lines = [f"; Written by the build from the product profile {name}: the names its plug-in uses."]
    for key in KEYS:
        if key in profile and key != "skin":
            lines.append(f'!define ZANDOR_PROFILE_{key.upper()} "{nsis_literal(profile[key])}"')
    return "\n".join(lines) + "\n"


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main(argv):
    parser = argparse.ArgumentParser(description="Checks a product profile and writes its build files.")
    parser.add_argument("folder")
    parser.add_argument("--cmake")
    parser.add_argument("--header")
    parser.add_argument("--nsh")
    args = parser.parse_args(argv)
    try:
        profile = read_profile(args.folder)
    except ProfileError as e:
        for problem in e.problems:
            print(f"product profile: {problem}", file=sys.stderr)
        return 1
    name = os.path.basename(os.path.normpath(os.path.abspath(args.folder)))
    if args.cmake:
        write_if_changed(args.cmake, cmake_text(profile, args.folder))
    if args.header:
        write_if_changed(args.header, header_text(profile, name))
    if args.nsh:
        write_if_changed(args.nsh, nsh_text(profile, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
