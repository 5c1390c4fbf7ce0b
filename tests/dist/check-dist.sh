#!/usr/bin/env bash
# The distribution as build.sh dist makes it: two packs of the same inputs are the same bytes;
# the zip lists exactly the laid-out files with fixed times and permissions; a stale file does
# not survive a repack; a foreign folder is never emptied; and a copy of the distribution alone
# builds both examples, the small one installing silently under Wine.
# usage: check-dist.sh DLL VIEWER_EXE PROFILE_NSH WORK_DIR
set -euo pipefail
dll=$1 viewer=$2 profile_nsh=$3 work=$4
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rm -rf "$work" && mkdir -p "$work"
pack() {  # NAME
    python3 "$root/tools/dist/make_dist.py" --dll "$dll" --viewer "$viewer" \
        --profile-nsh "$profile_nsh" --out "$work/$1/dist" --zip-dir "$work/$1/zip" >"$work/$1.log"
}
fail() {
    echo "FAILED: $*"
    exit 1
}

pack a
pack b
zip_a="$(ls "$work"/a/zip/ZandorSetup-*.zip)"
name="$(basename "$zip_a")"
version="$(sed -nE 's/^project\(ZandorSetup VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")"
[[ $name == "ZandorSetup-$version.zip" ]] || fail "zip named $name, version is $version"
cmp -s "$zip_a" "$work/b/zip/$name" || fail "two packs of the same inputs differ"
(cd "$work/a/zip" && sha256sum -c --quiet "$name.sha256") || fail "the .sha256 file does not match"
cmp -s "$profile_nsh" "$work/a/dist/include/ZandorProfile.nsh" ||
    fail "include/ZandorProfile.nsh is not the profile names the plug-in was built with"

python3 - "$zip_a" "$work/a/dist" <<'PY'
import pathlib, sys, zipfile
zip_path, dist = sys.argv[1], pathlib.Path(sys.argv[2])
wanted = ["x86-unicode/ZandorSetup.dll", "include/ZandorSetup.nsh", "include/ZandorProfile.nsh",
          "examples/Example.nsi",
          "examples/Minimal.nsi", "examples/payload/readme.txt", "examples/Viewdesk.exe",
          "docs/Exports.md", "statserver/statserver.py", "statserver/README.md", "README.txt",
          "LICENSE.txt"]
with zipfile.ZipFile(zip_path) as z:
    infos = z.infolist()
    names = [i.filename for i in infos]
    problems = ["missing " + n for n in wanted if n not in names]
    on_disk = sorted(p.relative_to(dist).as_posix() for p in dist.rglob("*") if p.is_file())
    if names != on_disk:
        problems.append("zip entries %s differ from the folder %s" % (names, on_disk))
    for i in infos:
        if i.date_time != infos[0].date_time or i.external_attr >> 16 != 0o100644 or i.extra:
            problems.append("%s: time %s, mode %o, extra %r" % (i.filename, i.date_time,
                                                               i.external_attr >> 16, i.extra))
        if z.read(i) != (dist / i.filename).read_bytes():
            problems.append("%s: content differs from the folder" % i.filename)
if problems:
    sys.exit("\n".join(problems))
PY
cmp -s "$dll" "$work/a/dist/x86-unicode/ZandorSetup.dll" || fail "the packed DLL is not the built one"

# An earlier distribution is emptied: a stale file goes, and the zip is the same as before.
touch "$work/a/dist/x86-unicode/Stale.dll"
pack a
[[ ! -e $work/a/dist/x86-unicode/Stale.dll ]] || fail "a stale file survived the repack"
cmp -s "$zip_a" "$work/b/zip/$name" || fail "the repack differs from the first pack"
mkdir -p "$work/foreign/dist" && echo keep >"$work/foreign/dist/notes.txt"
if pack foreign 2>"$work/foreign.err"; then fail "a foreign folder was used as the distribution"; fi
[[ -f $work/foreign/dist/notes.txt ]] || fail "a foreign folder was emptied"

# The distribution alone: a copy, with no path back into the source tree.
copy="$work/copy/ZandorSetup"
mkdir -p "$work/copy" && cp -r "$work/a/dist" "$copy"
(cd "$copy/examples" && makensis -V2 Minimal.nsi >"$work/minimal.log" 2>&1) || {
    cat "$work/minimal.log"
    fail "Minimal.nsi does not build from the distribution"
}
(cd "$copy/examples" && makensis -V2 \
    -DOUTFILE="$work/ZandorExample.exe" Example.nsi >"$work/example.log" 2>&1) || {
    cat "$work/example.log"
    fail "Example.nsi does not build from the distribution"
}

target="$work/installed"
windows_target="Z:$(sed 's|/|\\|g' <<<"$target")"
timeout 120 "$root/scripts/wine-run.sh" "$copy/examples/ZandorMinimal.exe" /S "/D=$windows_target" \
    >"$work/minimal-run.log" 2>&1 || {
    tail -20 "$work/minimal-run.log"
    fail "the small example did not install silently"
}
for f in readme.txt license.txt; do
    cmp -s "$copy/examples/payload/$f" "$target/$f" || fail "the small example did not install $f"
done
echo "dist: $name $(cut -d' ' -f1 "$work/a/zip/$name.sha256")"
