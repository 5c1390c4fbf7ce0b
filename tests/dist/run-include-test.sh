#!/usr/bin/env bash
# Builds IncludeTest.nsi (every macro of include/ZandorSetup.nsh) against the test build of the
# plug-in, runs it silently under Wine against the reference server of the fixture, and checks
# what it wrote and the three events the upload macro reported.
# usage: run-include-test.sh PLUGIN_DIR WORK_DIR FIXTURE_DIR
set -euo pipefail
plugin_dir=$1 work=$2 fixture=$3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
rm -rf "$work" && mkdir -p "$work"
port="$(cat "$fixture/reference.port")"
soft="nsis-include-$$-$RANDOM"

makensis -V2 -DPLUGIN_DIR="$plugin_dir" -DZANDOR_PLUGIN=ZandorSetupStatsTest -DSOFT="$soft" \
    -DOUTFILE="$work/IncludeTest.exe" "$here/IncludeTest.nsi" >"$work/makensis.log" 2>&1 || {
    cat "$work/makensis.log"
    exit 1
}

ZANDOR_TEST_STATS_URL="http://127.0.0.1:$port" timeout 120 "$root/scripts/wine-run.sh" \
    "$work/IncludeTest.exe" /S >"$work/run.log" 2>&1 || {
    echo "installer failed ($?)"
    tail -20 "$work/run.log"
    exit 1
}

[[ -f $work/include-result.txt ]] || { echo "no result file"; ls "$work"; exit 1; }
iconv -f UTF-16LE -t UTF-8 "$work/include-result.txt" | tr -d '\r' >"$work/result.utf8"
diff -u "$here/IncludeTest.expected" "$work/result.utf8"

python3 - "$port" "$soft" <<'PY'
import json, sys, urllib.parse, urllib.request
port, soft = sys.argv[1:]
url = "http://127.0.0.1:%s/report.json?soft=%s" % (port, urllib.parse.quote(soft))
events = json.load(urllib.request.urlopen(url, timeout=20))["events"]
checks = sorted((e["type"], e["md5_ok"], e["key_ok"], e["fields_ok"]) for e in events)
if checks != [(1, 1, 1, 1), (2, 1, 1, 1), (3, 1, 1, 1)]:
    sys.exit("stored events for %s: %s" % (soft, checks))
PY
# A mistyped upload kind stops the build with a message that names it.
cat >"$work/BadKind.nsi" <<NSI
Unicode true
!include "$root/include/ZandorSetup.nsh"
OutFile "$work/bad.exe"
Section
    \${ZandorUpload} installed "x"
SectionEnd
NSI
if makensis -V2 -DZANDOR_PLUGIN_DIR="$plugin_dir" "$work/BadKind.nsi" >"$work/bad.log" 2>&1; then
    echo "an unknown upload kind was accepted"
    exit 1
fi
grep -qF "the kind is install, update or uninstall, not 'installed'" "$work/bad.log" || {
    cat "$work/bad.log"
    exit 1
}
echo "include test passed"
