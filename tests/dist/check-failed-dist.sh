#!/usr/bin/env bash
# ./build.sh dist with a skin folder that is not there, into a build and a dist folder of its
# own: the build fails, says so in one line of the skin packer, and the DLL and release zip an
# earlier dist left are gone rather than looking like the result.
# usage: check-failed-dist.sh WORK_DIR
set -euo pipefail
work=$1
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rm -rf "$work" && mkdir -p "$work/dist/x86-unicode"
fail() {
    echo "FAILED: $*"
    exit 1
}
echo "an earlier build" >"$work/dist/x86-unicode/ZandorSetup.dll"
mkdir -p "$work/build/release"
echo "an earlier build" >"$work/build/release/ZandorSetup-1.0.0.zip"
echo "an earlier build" >"$work/build/release/ZandorSetup-1.0.0.zip.sha256"
skin="$work/no-such-skin"
if ZANDOR_JOBS=2 ZANDOR_BUILD_DIR="$work/build" ZANDOR_DIST_DIR="$work/dist" \
    "$root/build.sh" dist -DZANDOR_SKIN_DIR="$skin" >"$work/dist.log" 2>&1; then
    fail "the build with a missing skin folder succeeded"
fi
[[ ! -e $work/dist/x86-unicode/ZandorSetup.dll ]] || fail "the failed build left the earlier DLL in dist/"
left=$(cd "$work/build/release" && ls)
[[ -z $left ]] || fail "the failed build left the earlier release files: $left"
grep -qxF "pack_skin: the skin folder $skin does not exist" "$work/dist.log" ||
    { cat "$work/dist.log"; fail "no line saying the skin folder does not exist"; }
lines=$(grep -c '^pack_skin:\|missing from' "$work/dist.log" || true)
((lines == 1)) || { cat "$work/dist.log"; fail "$lines lines about the skin folder, one wanted"; }
echo "failed dist: one line, no stale DLL or zip"
