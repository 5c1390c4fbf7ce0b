#!/usr/bin/env bash
# README's installer, taken from README.md as it stands, saved into a freshly packed
# distribution's examples folder and built there with a plain makensis; then run under /S into a
# private folder and once more through its wizard with real clicks. Both runs must end with
# exit code 0 and leave the payload where they were told.
# usage: run-readme-test.sh DLL VIEWER_EXE WORK_DIR
set -euo pipefail
dll=$1 viewer=$2 work=$3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
rm -rf "$work" && mkdir -p "$work"
source "$here/driven.sh"
fail() {
    echo "FAILED: $*"
    exit 1
}

python3 "$root/tools/dist/make_dist.py" --dll "$dll" --viewer "$viewer" --out "$work/dist" \
    --zip-dir "$work/zip" >"$work/pack.log"
examples="$work/dist/examples"
# The first nsis block after the marker line.
awk '/^<!-- installer: MyApp.nsi -->$/ { marked = 1; next }
     marked && /^```nsis$/ { inside = 1; next }
     inside && /^```$/ { exit }
     inside { print }' "$root/README.md" >"$examples/MyApp.nsi"
grep -q '^Section' "$examples/MyApp.nsi" || fail "README.md holds no installer after its marker"
(cd "$examples" && makensis -V2 MyApp.nsi >"$work/makensis.log" 2>&1) || {
    cat "$work/makensis.log"
    fail "README's installer does not build"
}
exe="$examples/MyAppSetup.exe"

installed() {  # FOLDER: the payload is there, byte for byte
    local f
    for f in readme.txt license.txt; do
        cmp -s "$examples/payload/$f" "$1/$f" || return 1
    done
}

silent="$work/silent"
status=0
timeout 120 "$root/scripts/wine-run.sh" "$exe" /S "/D=Z:${silent//\//\\}" >"$work/silent.log" 2>&1 ||
    status=$?
((status == 0)) || fail "the silent run ended with status $status"
installed "$silent" || fail "the silent run did not install the payload into /D's folder"

layout=InputSettingInst.xml
clean
"$root/scripts/wine-run.sh" "$exe" >"$work/run.log" 2>&1 &
installer=$!
trap 'kill $installer 2>/dev/null || true; clean' EXIT
wait_for 60 has_wizard || fail "no wizard window"
place "$(wizard_id)"
sleep 1
click btnInstallNow
wait_for 30 test -f "$install/license.txt" || fail "the wizard's run installed nothing"
sleep 2         # the finish tick
click btnInstallFinish
wait_for 20 not kill -0 $installer 2>/dev/null || fail "the wizard did not close"
status=0
wait $installer || status=$?
((status == 0)) || fail "the driven run ended with status $status"
installed "$install" || fail "the driven run did not install the payload into the wizard's folder"
echo "README installer test passed"
