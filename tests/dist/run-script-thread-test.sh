#!/usr/bin/env bash
# Builds ScriptThreadTest.nsi against the built plug-in, drives its wizard under Wine with real
# clicks, and checks from Linux that the COM-using instructions of OnSetup worked: the result
# lines, and a readable shell link where the script made it.
# usage: run-script-thread-test.sh PLUGIN_DIR WORK_DIR
set -euo pipefail
plugin_dir=$1 work=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
rm -rf "$work" && mkdir -p "$work"
source "$here/driven.sh"
build_installer ScriptThreadTest
layout=InputSettingInst.xml

clean
trap clean EXIT
WINEDEBUG=-all "$root/scripts/wine-run.sh" "$work/ScriptThreadTest.exe" >"$work/run.log" 2>&1 &
installer=$!
wait_for 60 has_wizard || { kill $installer; echo "FAILED: no wizard window"; exit 1; }
place "$(wizard_id)"
sleep 1
click btnInstallNow
wait_for 30 test -s "$install/thread-result.txt" || { kill $installer; echo "FAILED: the worker wrote nothing"; exit 1; }
sleep 2         # the finish tick
click btnInstallFinish
wait_for 20 not kill -0 $installer 2>/dev/null || { kill $installer; echo "FAILED: the wizard did not close"; exit 1; }
wait $installer || { echo "FAILED: the installer ended with status $?"; exit 1; }

iconv -f UTF-16LE -t UTF-8 "$install/thread-result.txt" | tr -d '\r' >"$work/result.utf8"
printf 'shortcut: ok\nobject: ok\n' | diff -u - "$work/result.utf8"
python3 "$here/check_link.py" "$install/notepad.lnk" notepad.exe
echo "script thread test passed"
