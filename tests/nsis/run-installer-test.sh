#!/usr/bin/env bash
# Builds an NSIS script against the built plug-in, runs the installer silently under Wine,
# and compares what it wrote with the expected lines (and, if given, a debugger line).
# usage: run-installer-test.sh SCRIPT.nsi EXPECTED PLUGIN_DIR WORK_DIR [DEBUG_LINE]
set -euo pipefail
script=$1 expected=$2 plugin_dir=$3 work=$4 debug_line=${5:-}
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
name=$(basename "$script" .nsi)
rm -rf "$work" && mkdir -p "$work"

makensis -V2 -DPLUGIN_DIR="$plugin_dir" -DOUTFILE="$work/$name.exe" "$script" > "$work/makensis.log" 2>&1 || {
    cat "$work/makensis.log"; exit 1; }

# warn+seh shows the debugger lines on stderr.
WINEDEBUG=warn+seh timeout 120 "$root/scripts/wine-run.sh" "$work/$name.exe" /S > "$work/run.log" 2>&1 || {
    echo "installer failed ($?)"; tail -20 "$work/run.log"; exit 1; }


result="$work/$(echo "$name" | sed 's/Test$//' | tr 'A-Z' 'a-z')-result.txt"
[[ -f $result ]] || { echo "no result file $result"; ls "$work"; exit 1; }
iconv -f UTF-16LE -t UTF-8 "$result" | tr -d '\r' > "$work/result.utf8"
if ! diff -u "$expected" "$work/result.utf8"; then exit 1; fi

if [[ -n $debug_line ]] && ! grep -qF "$debug_line" "$work/run.log"; then
    echo "debugger line not seen: $debug_line"
    grep -i 'OutputDebugString' "$work/run.log" | head -5
    exit 1
fi
echo "installer test $name passed"
