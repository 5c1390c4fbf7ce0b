#!/usr/bin/env bash
# Builds IncludeWizardTest.nsi against the built plug-in and drives its wizard under Wine with
# real clicks (positions from InputSettingInst.xml): tick the second offer, install, finish.
# Checks from Linux what the worker's macros wrote and the progress the window received.
# usage: run-include-wizard-test.sh PLUGIN_DIR WORK_DIR
set -euo pipefail
plugin_dir=$1 work=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
prefix="${ZANDOR_WINEPREFIX:-$root/build/wine}"
rm -rf "$work" && mkdir -p "$work"
: "${DISPLAY:?the driven run needs a display}"

makensis -V2 -DPLUGIN_DIR="$plugin_dir" -DOUTFILE="$work/IncludeWizardTest.exe" \
    "$here/IncludeWizardTest.nsi" >"$work/makensis.log" 2>&1 || {
    cat "$work/makensis.log"
    exit 1
}
md5a=$(printf 'a%.0s' {1..32}) md5b=$(printf 'b%.0s' {1..32})
cat >"$work/offers.json" <<JSON
{"offers":[
 {"name":"First","fileName":"First.exe","url":"https://o.example.com/First.exe","md5":"$md5a","needCalculateMd5":false},
 {"name":"Second","fileName":"Second.exe","url":"https://o.example.com/Second.exe","md5":"$md5b","needCalculateMd5":true}]}
JSON

install="$prefix/drive_c/Program Files (x86)/RozidUri/2.0"
programs="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vesko软件/Zandor"
desktop="$prefix/drive_c/users/Public/Desktop"
clean() { rm -rf "$install" "$programs" "$desktop/Zandor.lnk"; }
wait_for() {  # SECONDS COMMAND...
    local i
    for ((i = 0; i < $1 * 10; i++)); do
        "${@:2}" && return 0
        sleep 0.1
    done
    return 1
}
wizard_id() { xdotool search --onlyvisible --name '^Zandor安装程序$' 2>/dev/null | head -n 1 || true; }
has_wizard() { [[ -n $(wizard_id) ]]; }
click() {  # X Y in window coordinates
    xdotool mousemove --sync $((wx + $1)) $((wy + $2)) click 1
    sleep 0.3
}

clean
trap clean EXIT
WINEDEBUG=warn+seh "$root/scripts/wine-run.sh" "$work/IncludeWizardTest.exe" >"$work/run.log" 2>&1 &
installer=$!
wait_for 60 has_wizard || { kill $installer; echo "FAILED: no wizard window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$(wizard_id)")"
wx=$X wy=$Y
sleep 1
click 190 294   # ckRecSoft2, 180,287 120x15
click 293 239   # btnInstallNow, 220,215 147x48
wait_for 30 test -f "$install/wizard-result.txt" || { kill $installer; echo "FAILED: the worker wrote nothing"; exit 1; }
sleep 2         # the finish tick
click 523 362   # btnInstallFinish, 483,348 80x28
wait_for 20 bash -c "! kill -0 $installer 2>/dev/null" || { kill $installer; echo "FAILED: the wizard did not close"; exit 1; }
wait $installer || { echo "FAILED: the installer ended with status $?"; exit 1; }

iconv -f UTF-16LE -t UTF-8 "$install/wizard-result.txt" | tr -d '\r' >"$work/result.utf8"
printf 'progress:\noffer: https://o.example.com/Second.exe Second.exe %s 1\n' "$md5b" |
    diff -u - "$work/result.utf8"
# 1 of 4 and 3 of 4, as the window computed them from the posted messages.
for line in '"25@@@@@@@@"' '"75@@@@@@@@"'; do
    grep -qF "$line" "$work/run.log" || { echo "FAILED: the window did not get $line"; exit 1; }
done
echo "include wizard test passed"
