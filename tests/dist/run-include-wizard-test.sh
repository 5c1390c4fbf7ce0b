#!/usr/bin/env bash
# Builds IncludeWizardTest.nsi against the built plug-in and drives its wizard under Wine with
# real clicks (positions read from InputSettingInst.xml): tick the second offer, install, finish.
# Checks from Linux what the worker's macros wrote and the progress the window received.
# usage: run-include-wizard-test.sh PLUGIN_DIR WORK_DIR
set -euo pipefail
plugin_dir=$1 work=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
rm -rf "$work" && mkdir -p "$work"
source "$here/driven.sh"
build_installer IncludeWizardTest
md5a=$(printf 'a%.0s' {1..32}) md5b=$(printf 'b%.0s' {1..32})
cat >"$work/offers.json" <<JSON
{"offers":[
 {"name":"First","fileName":"First.exe","url":"https://o.example.com/First.exe","md5":"$md5a","needCalculateMd5":false},
 {"name":"Second","fileName":"Second.exe","url":"https://o.example.com/Second.exe","md5":"$md5b","needCalculateMd5":true}]}
JSON

layout=InputSettingInst.xml

clean
trap clean EXIT
WINEDEBUG=warn+seh "$root/scripts/wine-run.sh" "$work/IncludeWizardTest.exe" >"$work/run.log" 2>&1 &
installer=$!
wait_for 60 has_wizard || { kill $installer; echo "FAILED: no wizard window"; exit 1; }
place "$(wizard_id)"
sleep 1
click ckRecSoft2
click btnInstallNow
wait_for 30 test -f "$install/wizard-result.txt" || { kill $installer; echo "FAILED: the worker wrote nothing"; exit 1; }
sleep 2         # the finish tick
click btnInstallFinish
wait_for 20 not kill -0 $installer 2>/dev/null || { kill $installer; echo "FAILED: the wizard did not close"; exit 1; }
wait $installer || { echo "FAILED: the installer ended with status $?"; exit 1; }

iconv -f UTF-16LE -t UTF-8 "$install/wizard-result.txt" | tr -d '\r' >"$work/result.utf8"
printf 'progress:\noffer: https://o.example.com/Second.exe Second.exe %s 1\n' "$md5b" |
    diff -u - "$work/result.utf8"
# 1 of 4 and 3 of 4, as the window computed them from the posted messages.
for line in '"25@@@@@@@@"' '"75@@@@@@@@"'; do
    grep -qF "$line" "$work/run.log" || { echo "FAILED: the window did not get $line"; exit 1; }
done
echo "include wizard test passed"
