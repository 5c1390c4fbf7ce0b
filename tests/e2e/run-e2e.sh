#!/usr/bin/env bash
# The end-to-end run of the example: builds examples/Example.nsi with makensis against the
# given plug-in, then under Wine on the current display, as a person would (xdotool clicks on
# control positions read from the layouts, keys, typed text):
#   1. installs through the wizard: custom settings, an offer ticked, the test viewer running
#      (the viewer question is answered yes and the viewer quits);
#   2. uninstalls through the uninstall wizard: two reasons ticked, a comment typed;
#   3. installs silently (the name holds _SILENT and a user id), installs again (an update),
#      and uninstalls silently (/S).
# Every page is saved as a screenshot and a few of its pixels are checked. From Linux it checks
# the files, the .lnk targets, userdata.ini, the registry (wine reg query), the survey the
# uninstaller wrote, what the utility exports answered, that each uninstall leaves nothing,
# and the events the reference statistics server stored.
# usage: run-e2e.sh PLUGIN_DIR VIEWER_EXE WORK_DIR [SHOT_DIR]
#   WORK_DIR keeps the installers, logs and (unless SHOT_DIR is given) the screenshots.
set -euo pipefail
plugin_dir=$1 viewer=$2 work=$3 shots=${4:-$3/shots}
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
prefix="${ZANDOR_WINEPREFIX:-$root/build/wine}"
helper="$root/tests/e2e/e2e.py"
rm -rf "$work" && mkdir -p "$work" "$shots"
: "${DISPLAY:?the driven run needs a display}"

# --- the installers -----------------------------------------------------------------------
# The offer file, as a script author would ship one beside the installer.
cat >"$work/offers.json" <<'JSON'
{"offers": [
  {"name": "看图助手", "fileName": "helper_setup.exe", "url": "https://example.invalid/helper_setup.exe",
   "md5": "0123456789abcdef0123456789abcdef", "needCalculateMd5": true},
  {"name": "Zandor Toolbar", "fileName": "toolbar_setup.exe", "url": "https://example.invalid/toolbar_setup.exe",
   "md5": "fedcba9876543210fedcba9876543210", "needCalculateMd5": false}
]}
JSON
# The events of this run, told apart from any other installer reporting to the same port.
soft="e2e-$$-$RANDOM"
makensis -V2 -DPLUGIN_DIR="$plugin_dir" -DVIEWER_EXE="$viewer" -DSTEP_MS=700 -DSTATS_SOFT="$soft" \
    -DOFFER_FILE="Z:${work//\//\\}\\offers.json" \
    -DOUTFILE="$work/ZandorExample.exe" "$root/examples/Example.nsi" >"$work/makensis.log" 2>&1 || {
    cat "$work/makensis.log"
    exit 1
}
cp "$work/ZandorExample.exe" "$work/ZandorExample_SILENT_1025.exe"

# --- where things land --------------------------------------------------------------------
install="$prefix/drive_c/Program Files (x86)/RozidUri/2.0"
programs="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vesko软件/Zandor"
desktop="$prefix/drive_c/users/Public/Desktop"
roaming() { echo "$prefix"/drive_c/users/*/AppData/Roaming/RozidUri; }
reasons_file() { echo "$(roaming)/UninstallLog/reasons.txt"; }
userdata_file() { echo "$(roaming)/userdata/userdata.ini"; }
viewer_record="$prefix/drive_c/e2e-viewer.txt"
clean() {
    rm -rf "$install" "$(dirname "$install")/Viewboot.exe" "$programs" "$desktop/Zandor.lnk"
    rm -f "$(reasons_file)" "$(userdata_file)" "$viewer_record"
    "$root/scripts/wine-run.sh" reg delete 'HKLM\SOFTWARE\Harrowfield\Roziduri' /f /reg:32 >/dev/null 2>&1 || true
}
utf16() { iconv -f UTF-16 -t UTF-8 "$1" 2>/dev/null | tr -d '\r'; }
utf16le() { iconv -f UTF-16LE -t UTF-8 "$1" 2>/dev/null | tr -d '\r'; }
# The 32-bit view of HKLM, where a 32-bit installer writes.
install_time() {
    "$root/scripts/wine-run.sh" reg query 'HKLM\SOFTWARE\Harrowfield\Roziduri' /v InstallTime /reg:32 2>/dev/null |
        tr -d '\r' | sed -nE 's/.*InstallTime +REG_SZ +//p'
}
link_target() { python3 "$helper" lnk "$1" 2>&1; }

check_install() {  # LABEL
    local f
    for f in readme.txt license.txt Zandor.ini Viewdesk.exe Uninstall.exe offers.txt setup-post.txt upload.txt; do
        [[ -f $install/$f ]] || fail "$1: no $f in the install folder"
    done
    cmp -s "$root/examples/payload/readme.txt" "$install/readme.txt" || fail "$1: readme.txt differs"
    cmp -s "$viewer" "$install/Viewdesk.exe" || fail "$1: Viewdesk.exe differs"
    [[ -f $(dirname "$install")/Viewboot.exe ]] || fail "$1: no launcher beside the install folder"
    local want='C:\Program Files (x86)\RozidUri'
    [[ $(link_target "$programs/Zandor.lnk") == "$want\\Viewboot.exe" ]] ||
        fail "$1: Zandor.lnk starts '$(link_target "$programs/Zandor.lnk")'"
    [[ $(link_target "$programs/卸载Zandor.lnk") == "$want\\2.0\\Uninstall.exe" ]] ||
        fail "$1: 卸载Zandor.lnk starts '$(link_target "$programs/卸载Zandor.lnk")'"
    [[ $(link_target "$desktop/Zandor.lnk") == "$want\\Viewboot.exe" ]] ||
        fail "$1: the desktop link starts '$(link_target "$desktop/Zandor.lnk")'"
    [[ $(install_time) =~ ^[\ 0-9]{4}[0-9]{10}$ ]] || fail "$1: no install time in the registry ('$(install_time)')"
}

check_uninstalled() {  # LABEL
    [[ ! -e $install ]] || fail "$1: the install folder is left: $(ls "$install" | tr '\n' ' ')"
    [[ ! -e $(dirname "$install")/Viewboot.exe ]] || fail "$1: the launcher is left"
    [[ ! -e $programs ]] || fail "$1: the start-menu folder is left"
    [[ ! -e $desktop/Zandor.lnk ]] || fail "$1: the desktop link is left"
    [[ -z $(install_time) ]] || fail "$1: the install time is left in the registry"
}

# --- driving ------------------------------------------------------------------------------
source "$root/tests/e2e/drive.sh"
layout=""
shot() {  # NAME WIDTHxHEIGHT PIXEL-CHECK...
    local name=$1 size=$2
    shift 2
    sleep 0.5
    import -window root -crop "$size+$wx+$wy" "$shots/$name.png"
    python3 "$helper" pixels "$shots/$name.png" "$@" || fail "$name: the page does not look as expected"
}

# Whatever this run started ends with it, also when a check fails half-way: a viewer or a
# wizard left open would meet the next test.
started=()
stop_started() {
    local pid
    for pid in "${started[@]}" $(uninstaller_pids); do
        kill "$pid" 2>/dev/null || true
    done
}

# --- the reference statistics server, on the address the plug-in was built with ----------
stats_port=8765
claim_stats_port "$stats_port"
fixture="$root/tests/stats/server-fixture.sh"
"$fixture" start "$work" statserver python3 "$root/tools/statserver/statserver.py" \
    --port "$stats_port" --db "$work/stats.sqlite3" >/dev/null
trap 'stop_started; "$fixture" stop "$work" statserver' EXIT

# --- 1. driven install with the viewer running --------------------------------------------
clean
"$root/scripts/wine-run.sh" "$viewer" 'C:\e2e-viewer.txt' >"$work/viewer.log" 2>&1 &
viewer_pid=$!
started+=($viewer_pid)
wait_for 30 test -s "$viewer_record" || fail "the test viewer did not start"
"$root/scripts/wine-run.sh" "$work/ZandorExample.exe" >"$work/install.log" 2>&1 &
installer=$!
started+=($installer)
wait_for 60 has_wizard || { kill $installer; echo "FAILED: no wizard window"; exit 1; }
win=$(wizard_id)
place "$win"
layout=InputSettingInst.xml
sleep 1
shot 01-start 590x355 293,239,blue 295,125,blue
click btnChangeCustom
click ckRecSoft1                    # the first offer; offers are shown unticked
shot 02-custom-settings 590x467 293,239,blue
click btnInstallNow
# The viewer question: yes asks the viewer to quit and the install goes on.
wait_for 20 has_other_window "$installer" "$win" || fail "the running viewer was not asked about"
box=$(other_window "$installer" "$win")
if [[ -n $box ]]; then
    saved_x=$wx saved_y=$wy
    place "$box"
    layout=ComboxInputSettingInst.xml
    shot 03-viewer-question 352x180 200,144,light 56,72,orange
    click btnOk
    wx=$saved_x wy=$saved_y layout=InputSettingInst.xml
fi
wait_for 20 not kill -0 $viewer_pid 2>/dev/null || fail "the viewer did not quit"
grep -q '^ZOZ_AVER_IZOZURE$' "$viewer_record" 2>/dev/null || fail "the viewer got no exit request"
sleep 1.6                           # about half of the payload's steps
shot 04-installing 590x405 60,356,blue 540,356,dark
wait_for 30 test -f "$install/setup-post.txt" || fail "the install did not run"
sleep 1.5                           # the finish tick
shot 05-install-finish 590x405 421,362,blue
click btnInstallFinish
wait_for 30 not kill -0 $installer 2>/dev/null || { fail "the wizard did not close"; kill $installer; }
wait $installer || fail "the driven installer ended with status $?"
check_install driven
[[ $(utf16le "$install/setup-post.txt") == "desktop link chosen: 1" ]] ||
    fail "OnSetupPost did not read ckCreateLink as chosen"
[[ $(utf16le "$install/offers.txt") == "helper_setup.exe https://example.invalid/helper_setup.exe 0123456789abcdef0123456789abcdef check-md5=1" ]] ||
    fail "the offer walk wrote '$(utf16le "$install/offers.txt")'"

# --- 2. driven uninstall: ask, reasons, progress, finish ----------------------------------
# The uninstaller copies itself to the temporary folder and runs from there, so the process
# started here ends at once; the wizard's window tells when the run is over.
"$root/scripts/wine-run.sh" "$install/Uninstall.exe" >"$work/uninstall.log" 2>&1 &
started+=($!)
wait_for 60 has_uninstall || fail "no uninstall wizard"
if has_uninstall; then
    place "$(uninstall_id)"
    layout=InputSettingUninst.xml
    sleep 1
    shot 06-uninstall-ask 494x266 325,219,blue 110,111,orange
    click btnYes
    click ckDonotUse01
    click ckOther02
    click edtSetInstallPath
    # The placeholder goes key by key: select-all does not reach the native edit here.
    xdotool key --clearmodifiers End $(printf 'BackSpace %.0s' $(seq 1 11))
    xdotool type --delay 60 "slow start, see 看图"
    shot 07-uninstall-reasons 494x369 52,108,light 197,235,blue 52,235,dark 325,326,blue
    click btnUnInstallStart
    sleep 1.2                       # a few of the payload's steps
    shot 08-uninstalling 494x266 30,234,blue
    wait_for 30 test ! -e "$install/readme.txt" || fail "the uninstall did not run"
    wait_for 30 test -n "$(utf16 "$(reasons_file)")" || fail "the uninstaller wrote no survey"
    sleep 6                         # the viewer wait, the last steps and the finish tick
    shot 09-uninstall-finish 494x266 122,113,green 415,219,blue
    click btnUnInstallFinish
    wait_for 20 not has_uninstall || fail "the uninstall wizard did not close"
    wait_for 60 not uninstaller_running || fail "the uninstaller did not end"
    check_uninstalled driven
    # ckDonotUse01 (2) + ckOther02 (1024) + a comment (1).
    expected=$'mask=1027\ncomment=slow start, see 看图'
    [[ $(utf16 "$(reasons_file)") == "$expected" ]] ||
        fail "the survey reads '$(utf16 "$(reasons_file)")', not '$expected'"
fi

# --- 3. silent install, silent update, silent uninstall -----------------------------------
silent_install() {  # LABEL
    "$root/scripts/wine-run.sh" "$work/ZandorExample_SILENT_1025.exe" >"$work/$1.log" 2>&1 &
    local installer=$! seen=0
    started+=($installer)
    while kill -0 $installer 2>/dev/null; do
        [[ -n $(wizard_id) ]] && seen=1
        sleep 0.1
    done
    wait $installer || fail "$1: the silent installer ended with status $?"
    ((seen == 0)) || fail "$1: the silent install showed the wizard"
    check_install "$1"
}
silent_install silent-install
first_time=$(install_time)
[[ $(tr -d '\r' <"$(userdata_file)" | sed -n 's/^UserId=//p') == 1025 ]] ||
    fail "userdata.ini holds '$(cat "$(userdata_file)")', not UserId=1025"
[[ $(utf16le "$install/upload.txt" | head -n 1) == "update: " ]] || fail "the first install counted as an update"
# What the utility exports answered (exports.txt), against what this prefix holds.
appdata_win='C:\users\'"$(basename "$(dirname "$(dirname "$(dirname "$(roaming)")")")")"'\AppData\Roaming\RozidUri'
expected_exports="GetSrcSoftID=8
GetCallbackMsg=2026
GetCallbackWnd=0
GetUserTempPath=$appdata_win
GetProgramDataDir=C:\\ProgramData\\Roziduri
GetSytemDir=C:\\windows\\system32
GetSytemX86Dir=C:\\windows\\syswow64
GetParentFolder=C:\\Program Files (x86)\\RozidUri
PushInt=1025
PushString=from C
PopInt=32
PopString=0 popped"
diff -u <(echo "$expected_exports") <(utf16le "$install/exports.txt") >"$work/exports.diff" ||
    fail "the utility exports answered otherwise: $(cat "$work/exports.diff")"
cmp -s "$install/readme.txt" "$install/readme-copy.txt" || fail "CopyFileTo made no copy"
[[ ! -e $install/core.dll && -f $install/core1.tmp ]] || fail "RenameFile did not move core.dll aside"

sleep 1  # a new install time: the stamp has whole seconds
silent_install silent-update
[[ $(utf16le "$install/upload.txt" | head -n 1) == "update: $first_time" ]] ||
    fail "the second install did not count as an update of '$first_time'"

"$root/scripts/wine-run.sh" "$install/Uninstall.exe" /S >"$work/silent-uninstall.log" 2>&1 &
started+=($!)
seen=0
sleep 1
for _ in $(seq 1 600); do
    [[ -n $(uninstall_id) ]] && seen=1
    uninstaller_running || break
    sleep 0.1
done
((seen == 0)) || fail "the silent uninstall showed the wizard"
check_uninstalled silent-uninstall
[[ $(utf16 "$(reasons_file)") == $'mask=0\ncomment=' ]] || fail "the silent survey reads '$(utf16 "$(reasons_file)")'"

# --- the statistics the server stored: install, uninstall, install, update, uninstall ----
python3 - "$stats_port" "$soft" <<'PY' || fail "the statistics server did not store the expected events"
import json, sys, urllib.request
url = "http://127.0.0.1:%s/report.json?soft=%s" % tuple(sys.argv[1:])
events = json.load(urllib.request.urlopen(url, timeout=20))["events"]
events.sort(key=lambda e: e["id"])
got = [(e["type"], e["md5_ok"], e["key_ok"], e["fields_ok"]) for e in events]
want = [(t, 1, 1, 1) for t in (1, 3, 1, 2, 3)]
if got != want:
    sys.exit("events: %s, not %s" % (got, want))
PY

((status == 0)) && echo "end-to-end run passed; screenshots in $shots"
exit $status
