#!/usr/bin/env bash
# Builds StatsUpload.nsi against the test build of the plug-in, runs it silently under Wine
# against the reference server of the fixture, and checks what it left and what was stored.
# usage: run-upload-installer.sh SCRIPT.nsi PLUGIN_DIR WORK_DIR FIXTURE_DIR
set -euo pipefail
script=$1 plugin_dir=$2 work=$3 fixture=$4
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rm -rf "$work" && mkdir -p "$work"
port="$(cat "$fixture/reference.port")"
soft="nsis-upload-$$-$RANDOM"

makensis -V2 -DPLUGIN_DIR="$plugin_dir" -DOUTFILE="$work/StatsUpload.exe" -DSOFT="$soft" "$script" \
    >"$work/makensis.log" 2>&1 || {
    cat "$work/makensis.log"
    exit 1
}

# A crash or hang at unload shows as a failed or timed-out run.
ZANDOR_TEST_STATS_URL="http://127.0.0.1:$port" timeout 120 "$root/scripts/wine-run.sh" \
    "$work/StatsUpload.exe" /S >"$work/run.log" 2>&1 || {
    echo "installer failed ($?)"
    tail -20 "$work/run.log"
    exit 1
}

iconv -f UTF-16LE -t UTF-8 "$work/upload-result.txt" | tr -d '\r' >"$work/result.utf8"
printf 'below=sentinel\ninstall time length=14\n' | diff -u - "$work/result.utf8"

python3 - "$port" "$soft" <<'PY'
import json, sys, urllib.parse, urllib.request
port, soft = sys.argv[1:]
url = "http://127.0.0.1:%s/report.json?soft=%s" % (port, urllib.parse.quote(soft))
events = json.load(urllib.request.urlopen(url, timeout=20))["events"]
checks = [(e["type"], e["md5_ok"], e["key_ok"], e["fields_ok"]) for e in events]
if checks != [(1, 1, 1, 1)]:
    sys.exit("stored events for %s: %s" % (soft, checks))
PY
echo "installer upload test passed"
