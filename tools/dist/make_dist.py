#!/usr/bin/env python3
"""Lays out the drop-in distribution and packs it into a reproducible zip.

usage: make_dist.py --dll ZandorSetup.dll --viewer Viewdesk.exe --out DIST_DIR --zip-dir DIR
                    [--profile-nsh ZandorProfile.nsh] [--root REPO]

DIST_DIR is emptied first (only an empty folder or an earlier distribution is emptied). The zip,
ZandorSetup-<version>.zip with the version of CMakeLists.txt's project(), holds the files of
DIST_DIR sorted by name, with one fixed time and fixed permissions, so the same inputs give the
same bytes; <zip>.sha256 is written beside it in sha256sum's format.
"""
import argparse
import hashlib
import pathlib
import re
import shutil
import sys
import zipfile

FIXED_TIME = (2020, 1, 1, 0, 0, 0)
FILE_MODE = 0o100644

# Components linked into the DLL, with the Debian copyright file that carries their notice.
THIRD_PARTY = [
    ("libcurl", "libcurl4"),
    ("JsonCpp", "libjsoncpp-dev"),
    ("pugixml", "libpugixml-dev"),
    ("zlib", "libz-mingw-w64-dev"),
    ("stb_image", "libstb-dev"),
    ("mingw-w64 runtime", "mingw-w64-i686-dev"),
]
STATSERVER_FILES = ["README.md", "statserver.py", "protocol.py", "store.py", "blowfish.py",
                    "test_statserver.py"]


def project_version(root):
    text = (root / "CMakeLists.txt").read_text(encoding="utf-8")
    m = re.search(r"project\(\s*ZandorSetup\s+VERSION\s+([0-9]+(?:\.[0-9]+){0,3})", text)
    if not m:
        raise SystemExit("CMakeLists.txt: no project(ZandorSetup VERSION x.y.z)")
    return m.group(1)


LAYOUT = {"x86-unicode", "include", "examples", "docs", "statserver", "README.txt", "LICENSE.txt"}


def empty_out(out):
    """Removes an earlier distribution; refuses a folder that holds anything else."""
    if out.exists():
        entries = {p.name for p in out.iterdir()}
        if entries and not (entries <= LAYOUT and "x86-unicode" in entries):
            raise SystemExit("%s is neither empty nor an earlier distribution: not emptied" % out)
        shutil.rmtree(out)
    out.mkdir(parents=True)


def license_text(version):
    parts = [
        "ZandorSetup %s\n" % version,
        "Copyright the ZandorSetup authors. No licence for ZandorSetup itself is granted by this\n"
        "file. ZandorSetup.dll contains the third-party components below, each under the terms\n"
        "quoted from its Debian copyright file. The C++ runtime (libstdc++, libgcc) is covered by\n"
        "the GCC Runtime Library Exception.\n",
    ]
    for name, package in THIRD_PARTY:
        path = pathlib.Path("/usr/share/doc") / package / "copyright"
        if not path.is_file():
            raise SystemExit("%s: no %s (install the %s package)" % (name, path, package))
        parts.append("\n" + "=" * 78 + "\n%s (from %s)\n" % (name, path) + "=" * 78 + "\n")
        parts.append(path.read_text(encoding="utf-8", errors="replace"))
    return "".join(parts)


def copy_examples(root, target, viewer):
    """The example folder as it is now, without built installers, plus the stand-in viewer."""
    source = root / "examples"
    for path in sorted(source.rglob("*")):
        if path.is_file() and path.suffix.lower() != ".exe":
            dest = target / path.relative_to(source)
            dest.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(path, dest)
    shutil.copyfile(viewer, target / "Viewdesk.exe")


def readme_text(root, version):
    template = (root / "tools" / "dist" / "README.txt").read_text(encoding="utf-8")
    return template.replace("@VERSION@", version)


def lay_out(root, dll, viewer, out, version, profile_nsh=None):
    empty_out(out)
    (out / "x86-unicode").mkdir()
    shutil.copyfile(dll, out / "x86-unicode" / "ZandorSetup.dll")
    (out / "include").mkdir()
    shutil.copyfile(root / "include" / "ZandorSetup.nsh", out / "include" / "ZandorSetup.nsh")
    if profile_nsh:
        # The product's names as the plug-in was built with them, for the author's own script.
        shutil.copyfile(profile_nsh, out / "include" / "ZandorProfile.nsh")
    copy_examples(root, out / "examples", viewer)
    (out / "docs").mkdir()
    shutil.copyfile(root / "docs" / "Exports.md", out / "docs" / "Exports.md")
    (out / "statserver").mkdir()
    for name in STATSERVER_FILES:
        shutil.copyfile(root / "tools" / "statserver" / name, out / "statserver" / name)
    (out / "README.txt").write_text(readme_text(root, version), encoding="utf-8", newline="\r\n")
    (out / "LICENSE.txt").write_text(license_text(version), encoding="utf-8", newline="\r\n")


def pack(out, zip_path):
    files = sorted(p for p in out.rglob("*") if p.is_file())
    with zipfile.ZipFile(zip_path, "w") as archive:
        for path in files:
            info = zipfile.ZipInfo(path.relative_to(out).as_posix(), FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # so that external_attr reads as Unix permissions
            info.external_attr = FILE_MODE << 16
            archive.writestr(info, path.read_bytes(), compresslevel=9)
    digest = hashlib.sha256(zip_path.read_bytes()).hexdigest()
    sha_path = zip_path.with_name(zip_path.name + ".sha256")
    sha_path.write_text("%s  %s\n" % (digest, zip_path.name), encoding="ascii")
    return digest


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parents[2])
    parser.add_argument("--dll", type=pathlib.Path, required=True)
    parser.add_argument("--viewer", type=pathlib.Path, required=True)
    parser.add_argument("--out", type=pathlib.Path, required=True)
    parser.add_argument("--zip-dir", type=pathlib.Path, required=True)
    parser.add_argument("--profile-nsh", type=pathlib.Path)
    args = parser.parse_args()
    root, out = args.root.resolve(), args.out.resolve()
    if out == root or root.is_relative_to(out):
        raise SystemExit("%s holds the sources: not a distribution folder" % out)
    version = project_version(root)
    lay_out(root, args.dll, args.viewer, out, version, args.profile_nsh)
    args.zip_dir.mkdir(parents=True, exist_ok=True)
    zip_path = args.zip_dir.resolve() / ("ZandorSetup-%s.zip" % version)
    digest = pack(out, zip_path)
    print("%s  %s" % (digest, zip_path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
